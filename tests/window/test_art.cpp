// The procedural art: models the renderer can draw as they are, backgrounds and icons by name,
// their registration by id, and what makes a jellyfish look alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art/jelly_animation.h"
#include "art/looks.h"
#include "art/meshes.h"
#include "art/shapes.h"
#include "art/sounds.h"
#include "platform/device.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace nl::art {
namespace {

void expect_well_formed(const Mesh& m, const std::string& name) {
    ASSERT_FALSE(m.vertices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    EXPECT_LE(m.opaque_indices + m.under_indices + m.late_indices, m.indices.size()) << name;
    EXPECT_EQ(m.under_indices % 3, 0u) << name;
    for (std::uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size()) << name;
    for (const MeshVertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                    std::isfinite(v.position.z))
            << name;
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
        ASSERT_GE(v.color.a, 0.0f) << name;
        ASSERT_LE(v.color.a, 1.0f) << name;
        // Everything lies inside the radius the renderer culls with.
        ASSERT_LE(glm::length(v.position), m.radius * 1.01f) << name;
    }
}

TEST(Meshes, EveryJellyfishIsAWellFormedSeeThroughModelThatLeadsWithItsBell) {
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "jelly_" + std::to_string(k);
        const Mesh* m = find_mesh(name);
        ASSERT_NE(m, nullptr) << name;
        expect_well_formed(*m, name);
        EXPECT_EQ(m->opaque_indices, 0u) << name;
        EXPECT_TRUE(m->pulses) << name;
        // Bell first along +z: the bell's top is the model's foremost point and the rest
        // trails behind it.
        float bell_front = -1e9f, rest_back = 1e9f;
        for (const MeshVertex& v : m->vertices) {
            if (static_cast<Part>(v.part) == Part::bell)
                bell_front = std::max(bell_front, v.position.z);
            else
                rest_back = std::min(rest_back, v.position.z);
        }
        EXPECT_GT(bell_front, 0.0f) << name;
        EXPECT_LT(rest_back, bell_front) << name;
    }
    // The two kinds that take a whole tank are the big ones.
    for (int k : {1, 2, 4, 5, 6, 7}) {
        EXPECT_GT(jelly_look(3).size, jelly_look(k).size);
        EXPECT_GT(jelly_look(8).size, jelly_look(k).size);
    }
}

// What makes each kind recognisable: its marks, its bell's colour and how far it trails.
TEST(Meshes, EachKindCarriesTheMarksOfItsSpecies) {
    struct Case {
        int kind;
        bool rings_or_spots;  // markings on the bell
        bool tentacles;
        bool combs;
        bool lights;  // glowing dots (rim organs, tentacle tips, the comb jelly's top)
        float reach;  // tail length behind the bell, in bell widths, at least
        Vec3 hue;     // the bell's average colour points this way
    };
    const Case cases[] = {
        {1, true, true, false, true, 0.0f, {0, 0, 1}},     // clear blue-white, pink rings
        {2, false, false, false, false, 1.5f, {0, 0, 1}},  // violet, long frilled arms
        {3, false, true, false, false, 1.8f, {1, 0, 0}},   // red-orange nettle
        {4, true, true, false, false, 0.5f, {1, 0, 0}},    // brown, white spots, stubby arms
        {5, true, true, false, false, 1.4f, {1, 0, 0}},    // orange-pink, long threads
        {6, false, false, true, true, 0.0f, {0, 0, 1}},    // clear comb jelly
        {7, true, true, false, true, 0.0f, {0, 1, 0}},     // clear green, bright tips
        {8, true, true, false, false, 2.5f, {1, 0, 1}},    // mauve, spotted, long threads
    };
    for (const Case& c : cases) {
        const std::string name = "jelly_" + std::to_string(c.kind);
        const Mesh& m = *find_mesh(name);
        int marks = 0, tentacles = 0, combs = 0, lights = 0;
        Vec3 bell(0.0f);
        float back = 0.0f;
        for (const MeshVertex& v : m.vertices) {
            const int code = static_cast<int>(v.part + 0.5f);
            if (code >= 8) ++lights;
            const Part p = static_cast<Part>(code % 8);
            marks += p == Part::pattern && code < 8;
            tentacles += p == Part::tentacle;
            combs += p == Part::comb;
            if (p == Part::bell) bell += Vec3(v.color);
            back = std::min(back, v.position.z);
        }
        EXPECT_EQ(marks > 0, c.rings_or_spots) << name;
        EXPECT_EQ(tentacles > 0, c.tentacles) << name;
        EXPECT_EQ(combs > 0, c.combs) << name;
        EXPECT_EQ(lights > 0, c.lights) << name;
        EXPECT_GE(-back / jelly_look(c.kind).size, c.reach) << name;
        // The named channel leads: its share of the colour is above the average.
        const Vec3 share = bell / (bell.r + bell.g + bell.b);
        EXPECT_GT(glm::dot(share, c.hue) / (c.hue.r + c.hue.g + c.hue.b), 1.0f / 3.0f) << name;
    }
}

TEST(Meshes, FarJellyfishCostFarLessAndKeepTheirShape) {
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "jelly_" + std::to_string(k);
        const Mesh* near = find_mesh(name);
        const Mesh* far = find_mesh(name, Detail::far);
        ASSERT_NE(far, nullptr) << name;
        ASSERT_NE(far, near) << name;
        expect_well_formed(*far, name + " far");
        EXPECT_LT(far->indices.size(), near->indices.size() * 6 / 10) << name;
        EXPECT_NEAR(far->radius, near->radius, near->radius * 0.1f) << name;
        EXPECT_LE(far->shell_indices, far->indices.size()) << name;
    }
    EXPECT_EQ(find_mesh("tank", Detail::far), find_mesh("tank"));
    EXPECT_EQ(find_mesh("bg_1", Detail::far), nullptr);
}

TEST(Meshes, TankFillsTheAquariumsWaterWithAnOpaqueFloorAndItsFrontEdgesLast) {
    const Mesh* m = find_mesh("tank");
    ASSERT_NE(m, nullptr);
    expect_well_formed(*m, "tank");
    EXPECT_GT(m->opaque_indices, 0u);
    EXPECT_GT(m->late_indices, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR(lo.x, kTankInner.low.x, 0.1f);
    EXPECT_NEAR(hi.x, kTankInner.high.x, 0.1f);
    EXPECT_NEAR(lo.y, kTankInner.low.y, 0.1f);
    EXPECT_NEAR(hi.z, kTankInner.high.z, 0.1f);
    // The late part is the front pane's edges, nearest the camera.
    for (std::size_t i = m->indices.size() - m->late_indices; i < m->indices.size(); ++i)
        EXPECT_NEAR(m->vertices[m->indices[i]].position.z, kTankInner.low.z, 0.1f);
    // Nothing hides anything by depth: what of the other edges is below the floor is drawn
    // before it (for it to cover), and what is drawn after it is all above it.
    const float floor_y = m->vertices[m->indices[0]].position.y;
    const std::size_t under_end = m->opaque_indices + m->under_indices;
    ASSERT_GT(m->under_indices, 0u);
    for (std::size_t i = 0; i < m->opaque_indices; ++i)
        EXPECT_FLOAT_EQ(m->vertices[m->indices[i]].position.y, floor_y);
    for (std::size_t i = m->opaque_indices; i < under_end; ++i)
        EXPECT_LE(m->vertices[m->indices[i]].position.y, floor_y) << i;
    for (std::size_t i = under_end; i < m->indices.size() - m->late_indices; ++i)
        EXPECT_GE(m->vertices[m->indices[i]].position.y, floor_y) << i;
}

TEST(Meshes, NamesResolveOnceAndUnknownOnesGiveNothing) {
    EXPECT_EQ(find_mesh("jelly_3"), find_mesh("jelly_3"));
    EXPECT_NE(find_mesh("floor"), nullptr);
    for (const char* name : {"", "jelly_0", "jelly_9", "bg_0", "kurage", "Tank"})
        EXPECT_EQ(find_mesh(name), nullptr) << name;
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case c : {Case{"jelly_1", 1},
                         {"jelly_8", 8},
                         {"jelly_0", 0},
                         {"jelly_9", 0},
                         {"jelly_", 0},
                         {"jelly_1x", 0},
                         {"jelly_-1", 0},
                         {"jelly_11", 0},
                         {"bg_1", 0}})
        EXPECT_EQ(jelly_kind(c.name), c.kind) << c.name;
}

TEST(Backgrounds, EightDistinctMoodsByNameAndNoOthers) {
    Gradient g[kBackgrounds];
    for (int i = 0; i < kBackgrounds; ++i)
        ASSERT_TRUE(find_background("bg_" + std::to_string(i), g[i])) << i;
    for (int i = 0; i < kBackgrounds; ++i)
        for (int j = i + 1; j < kBackgrounds; ++j)
            EXPECT_GT(glm::length(g[i].top - g[j].top) + glm::length(g[i].middle - g[j].middle),
                      0.1f)
                << i << " and " << j << " look alike";
    Gradient unused;
    for (const char* name : {"bg_8", "bg_", "bg_10", "bg_a", "bg0", "jelly_1", ""})
        EXPECT_FALSE(find_background(name, unused)) << name;
}

TEST(Icons, TheNamedIconsExistAndStayInTheirSquare) {
    for (const char* name :
         {"push_left", "push_right", "feed",  "camera", "menu",  "close", "back",     "shop",
          "sound_on",  "sound_off",  "music", "plus",   "minus", "check", "star",     "heart",
          "info",      "home",       "video", "share",  "gear",  "lock",  "question", "tank",
          "jelly",     "picture",    "up",    "down",   "coin",  "point_up", "point_down",
          "point_left", "point_right"}) {
        const auto* shapes = find_icon(name);
        ASSERT_NE(shapes, nullptr) << name;
        ASSERT_FALSE(shapes->empty()) << name;
        for (const IconShape& s : *shapes) {
            const float reach = std::max(s.r, 0.0f) + s.width * 0.5f;
            EXPECT_LE(std::abs(s.a.x) + (s.kind == IconShape::box ? s.b.x : reach), 1.05f) << name;
            EXPECT_LE(std::abs(s.a.y) + (s.kind == IconShape::box ? s.b.y : reach), 1.05f) << name;
        }
    }
    EXPECT_EQ(find_icon("no_such_icon"), nullptr);
}

TEST(Looks, EveryModelBackdropAndIconTheGameShowsIsRegisteredUnderItsOwnId) {
    LookLibrary lib;
    std::string error;
    ASSERT_TRUE(register_looks(lib, error)) << error;
    EXPECT_NE(lib.model_program.vertex, nullptr);
    EXPECT_NE(lib.backdrop_program.fragment, nullptr);
    std::vector<MeshId> ids{kTankMesh, kFloorMesh};
    for (int k = 1; k <= 8; ++k) {
        ids.push_back(jelly_mesh(k));
        ids.push_back(jelly_mesh(k, Detail::far));
    }
    for (MeshId id : ids) {
        const auto* entry = lib.mesh(id);
        ASSERT_NE(entry, nullptr) << id.value;
        const nl::Mesh* m = entry->build();
        ASSERT_NE(m, nullptr) << id.value;
        EXPECT_FALSE(m->indices.empty()) << id.value;
    }
    EXPECT_NE(lib.mesh(jelly_mesh(3))->build(), lib.mesh(jelly_mesh(3, Detail::far))->build());
    for (int b = 0; b < kBackgrounds; ++b)
        EXPECT_NE(lib.backdrop(background_mesh(b)), nullptr) << b;
    for (IconId icon :
         {icons::push_left, icons::feed, icons::jelly, icons::coin, icons::point_right})
        EXPECT_NE(lib.icon(icon), nullptr) << icon.value;
    // Registering twice is refused, not silently replaced.
    EXPECT_FALSE(register_looks(lib, error));
}

class JellyAlive : public ::testing::Test {
protected:
    JellyAlive() {
        device.clock = &clock;
        device.log = &log;
        Object& cam = engine.create("cam");
        auto& c = cam.add<Camera>();
        c.main = true;
        c.fov_y_degrees = 40.0f;
        engine.set_renderer(&screen);
    }
    Model& jelly(int kind, Vec3 at) {
        Object& o = engine.create("jelly");
        o.transform().set_position(at);
        // Bell first along +z: facing away from the camera, as it swims off.
        Model& m = add_jellyfish_look(o, kind);
        o.add<Animator>();
        return m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0 / 60.0);
    }
    // Frames that are drawn, as in a window.
    struct Screen : Renderer {
        void render() override {}
    } screen;
    std::unique_ptr<Prefs> prefs = make_memory_prefs();
    ManualClock clock;
    Log log;
    Device device;
    Engine engine{*prefs, device};
};

TEST_F(JellyAlive, SmallOnTheScreenItShowsItsFarModel) {
    Model& near = jelly(1, Vec3(0.0f, 0.0f, 6.0f));
    Model& far = jelly(1, Vec3(0.0f, 0.0f, 120.0f));
    frames(1);
    EXPECT_EQ(near.mesh, jelly_mesh(1));
    EXPECT_EQ(far.mesh, jelly_mesh(1, Detail::far));
    far.object().transform().set_position(Vec3(0.0f, 0.0f, 6.0f));
    frames(1);
    EXPECT_EQ(far.mesh, jelly_mesh(1));
}

TEST_F(JellyAlive, ItsThreadsTrailBehindItsMotionAndItsHaloPulsesWithTheBell) {
    Model& m = jelly(5, Vec3(0.0f, 0.0f, 10.0f));
    frames(1);
    EXPECT_EQ(Vec3(m.motion.y, m.motion.z, m.motion.w), Vec3(0.0f)) << "at rest on its first frame";
    const JellyLook& look = jelly_look(5);
    EXPECT_NEAR(m.halo.size, look.size * 2.4f, 1e-5f);
    EXPECT_GT(m.halo.color.a, 0.0f);

    // Rising: the threads hang back below it, and the lag grows but stays bounded.
    float lag = 0.0f;
    float dimmest = 1.0f, brightest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        m.object().transform().translate_world(Vec3(0.0f, 0.05f, 0.0f));
        frames(1);
        EXPECT_LT(m.motion.z, 0.0f) << "frame " << i;
        EXPECT_GE(-m.motion.z, lag - 1e-5f) << "frame " << i;
        lag = -m.motion.z;
        dimmest = std::min(dimmest, m.halo.color.a);
        brightest = std::max(brightest, m.halo.color.a);
    }
    EXPECT_LE(lag, look.size * 0.9f + 1e-4f);
    EXPECT_GT(brightest, dimmest * 1.1f) << "the halo brightens as the bell closes";
    // The pulse follows the animation's phase at the kind's rate.
    const Animator* a = m.object().get<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(m.motion.x, a->phase() * look.pulse_rate);

    // Back at rest after a frame it was not drawn (inactive): no leftover swing.
    m.object().set_active(false);
    frames(3);
    m.object().set_active(true);
    frames(1);
    EXPECT_EQ(Vec3(m.motion.y, m.motion.z, m.motion.w), Vec3(0.0f));
}

TEST_F(JellyAlive, WithNothingDrawingTheFramesItsLookIsLeftAlone) {
    engine.set_renderer(nullptr);
    Model& m = jelly(1, Vec3(0.0f, 0.0f, 120.0f));
    // Far off, a drawn frame would give it its far model and a halo.
    frames(3);
    EXPECT_EQ(m.mesh, jelly_mesh(1));
    EXPECT_EQ(m.motion, Vec4(0.0f));
    EXPECT_EQ(m.halo.size, 0.0f);
}

}  // namespace
}  // namespace nl::art
