#include "scenes/main_scene.h"

#include <string>

#include "aquarium/esa_gage.h"
#include "aquarium/fin_hani.h"
#include "aquarium/haichi.h"
#include "aquarium/score_label.h"
#include "art/looks.h"
#include "art/meshes.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/ad_buttons.h"
#include "scenes/aquarium_templates.h"
#include "scenes/common_objects.h"
#include "scenes/main_menu.h"
#include "scenes/tutorial_panels.h"
#include "shop/push_ui.h"
#include "state/catalogue.h"
#include "state/language.h"
#include "timers_ads/tes_timer2.h"

namespace nl {

namespace {

// The walls hold the water that the tank's model draws: the stocking's spawn volume (haichi)
// with room for the biggest jellyfish, and above it the drop-in height under the lid.
constexpr float kInnerX = art::kTankInner.high.x;
constexpr float kFloorY = art::kTankInner.low.y;
constexpr float kLidY = art::kTankInner.high.y;
constexpr float kGlassZ = art::kTankInner.low.z;
constexpr float kBackZ = art::kTankInner.high.z;
static_assert(art::kTankInner.low.x == -kInnerX, "the walls stand symmetric about x = 0");
constexpr float kWall = 0.25f;

// The camera looks through the glass at the water from a little above its middle: at this
// distance and angle the whole water, lid to floor, lies under the points label, and no
// jellyfish sinks behind the buttons, with the floor in view.
constexpr Vec3 kCameraPosition{0.0f, 6.0f, -43.0f};
constexpr Vec3 kCameraAim{0.0f, 2.5f, (kGlassZ + kBackZ) * 0.5f};
constexpr float kCameraFov = 35.0f;

Object& wall(Engine& e, const char* name, Object& tank, Vec3 centre, Vec3 half) {
    Object& o = e.create(name, &tank);
    o.transform().set_local_position(centre);
    o.add<Collider>(Collider::box(half));
    return o;
}

void build_tank(Engine& e) {
    Object& tank = e.create("tank");
    tank.add<Model>().mesh = art::kTankMesh;
    const float mid_y = (kFloorY + kLidY) * 0.5f;
    const float half_y = (kLidY - kFloorY) * 0.5f + kWall * 2.0f;
    const float mid_z = (kGlassZ + kBackZ) * 0.5f;
    const float half_z = (kBackZ - kGlassZ) * 0.5f + kWall * 2.0f;
    const float half_x = kInnerX + kWall * 2.0f;
    wall(e, "tank_floor", tank, {0.0f, kFloorY - kWall, mid_z}, {half_x, kWall, half_z});
    wall(e, "tank_lid", tank, {0.0f, kLidY + kWall, mid_z}, {half_x, kWall, half_z});
    wall(e, "tank_back", tank, {0.0f, mid_y, kBackZ + kWall}, {half_x, half_y, kWall});
    wall(e, "tank_left", tank, {-kInnerX - kWall, mid_y, mid_z}, {kWall, half_y, half_z});
    wall(e, "tank_right", tank, {kInnerX + kWall, mid_y, mid_z}, {kWall, half_y, half_z});
    // Thin, so that a tap ray stepping past it lands in the water.
    wall(e, haichi::kGlassName, tank, {0.0f, mid_y, kGlassZ - 0.05f}, {half_x, half_y, 0.05f});
}

Object& ui(Engine& e, const std::string& name, Rect r, Object* parent = nullptr, bool hit = false) {
    Object& o = e.create(name, parent);
    o.add<UiRect>(r, hit);
    return o;
}

Object& push_button(Engine& e, const std::string& name, Rect r, Object* parent, IconId icon) {
    Object& b = ui(e, name, r, parent, true);
    b.add<Button>();
    auto& img = b.add<Image>(ImageStyle::round_button, Color::rgba(0xb9dcffff));
    img.icon = icon;
    return b;
}

}  // namespace

void build_main_scene(Engine& e) {
    const Template water_se = sound_template(e, "water_se", "water");

    // --- the 3D scene
    Object& cam = add_main_camera(e);
    cam.transform().set_position(kCameraPosition);
    cam.transform().set_rotation(look_rotation(kCameraAim - kCameraPosition));
    cam.get<Camera>()->fov_y_degrees = kCameraFov;
    auto& h = cam.add<haichi>();
    h.water = haichi::Water{art::kTankInner.low, art::kTankInner.high};

    build_tank(e);

    // One object per background of the catalogue, "bg01" .. "bg08", drawn by the look of the
    // same number.
    static_assert(art::kBackgrounds == catalogue::kBackgrounds);
    for (const catalogue::Background& b : catalogue::kBackgroundTable) {
        Object& bg = e.create("bg0" + std::to_string(b.number + 1));
        bg.transform().set_position(Vec3(0.0f, 3.0f, kBackZ + 2.0f * kWall + 0.1f));
        bg.add<Model>().mesh = art::background_mesh(b.number);
        h.bg0[static_cast<std::size_t>(b.number)] = &bg;
        if (b.number != 0) bg.set_active(false);
    }

    // Each zone covers its half of the water, floor to lid, glass to back.
    const float zone_mid_y = (kFloorY + kLidY) * 0.5f;
    const float zone_mid_z = (kGlassZ + kBackZ) * 0.5f;
    const Vec3 zone_half{kInnerX * 0.5f, (kLidY - kFloorY) * 0.5f, (kBackZ - kGlassZ) * 0.5f};
    Object& c_push1 = e.create("c_push1");
    c_push1.transform().set_position(Vec3(-kInnerX * 0.5f, zone_mid_y, zone_mid_z));
    c_push1.add<Collider>(Collider::box(zone_half, true));
    c_push1.set_active(false);
    Object& c_push2 = e.create("c_push2");
    c_push2.transform().set_position(Vec3(kInnerX * 0.5f, zone_mid_y, zone_mid_z));
    c_push2.add<Collider>(Collider::box(zone_half, true));
    c_push2.set_active(false);

    Object& eff_pos_l = e.create("eff_pos_l");
    eff_pos_l.transform().set_position(Vec3(-1.8f, kFloorY + 0.2f, -6.0f));
    Object& eff_pos_r = e.create("eff_pos_r");
    eff_pos_r.transform().set_position(Vec3(1.8f, kFloorY + 0.2f, -6.0f));

    // --- the interface, drawn in creation order: the tank area first, under everything
    Object& area = ui(e, "fin_hani", Rect{0, 0, kScreenWidth, kScreenHeight}, nullptr, true);
    h.fin_hani_ = &area.add<fin_hani>();

    Object& top = ui(e, "ui_top", Rect{0, 0, kScreenWidth, kScreenHeight});

    // Points, top centre, with the income labels rising just under them.
    Object& plate = ui(e, "score_plate", Rect{140, 44, 440, 96}, &top);
    plate.add<Image>(ImageStyle::panel, Color::rgba(0x1a2446cc));
    Object& points = ui(e, "score_label", Rect{0, 0, 440, 96}, &plate);
    points.add<Label>("0", 60.0f, Color::rgba(0xfff6d8ff)).bold = true;
    points.add<score_label>();
    Object& heart = ui(e, "heart", Rect{260, 146, 200, 56}, &top);

    // Bottom row, above the ad banner: push buttons left and right, feed in the middle with its
    // gauge and count above it; the cooldown display takes the feed button's place, with the
    // ad button that ends the cooldown over it.
    Object& off = ui(e, "timmer_off", Rect{266, 1002, 188, 172}, &top);
    off.add<Image>(ImageStyle::dot, Color::rgba(0x9fd8ff40));

    Object& esa = ui(e, "esa", Rect{280, 1012, 160, 160}, &top);
    Object& bust = push_button(e, "bust", Rect{0, 0, 160, 160}, &esa, art::icons::feed);
    auto& bust_ui = bust.add<push_ui>();
    bust_ui.haichi_ = &h;
    bust_ui.water_se = water_se;

    Object& esa2 = ui(e, "esa2", Rect{280, 1012, 160, 160}, &top);
    esa2.add<Image>(ImageStyle::round_button, Color::rgba(0xffe7a8ff)).icon = art::icons::feed;
    esa2.set_active(false);

    Object& gagi = ui(e, "gagi", Rect{200, 960, 320, 28}, &top);
    gagi.add<Image>(ImageStyle::gauge, Color::rgba(0xffd98aff));
    gagi.add<esa_gage>();
    Object& count = ui(e, "count", Rect{0, -54, 320, 48}, &gagi);
    auto& count_label = count.add<Label>("", 40.0f, Color::rgba(0xfff2c4ff));
    count_label.bold = true;
    gagi.set_active(false);

    Object& timmer = ui(e, "timmer", Rect{236, 1022, 248, 140}, &top);
    timmer.add<Image>(ImageStyle::panel, Color::rgba(0x1a2446dd));
    Object& caption = ui(e, "timmer_caption", Rect{0, 14, 248, 40}, &timmer);
    caption.add<Label>(by_language(e.device(), "つぎのエサまで", "Next feed in"), 26.0f,
                       Color::rgba(0xc8dcffff));
    Object& clock = ui(e, "tes_timer2", Rect{0, 60, 248, 64}, &timmer);
    clock.add<Label>("", 48.0f, Color::rgba(0xfff6d8ff)).bold = true;
    auto& timer = clock.add<tes_timer2>();
    timer.haichi_ = &h;
    add_bust2_button(e, timmer, Rect{24, -76, 200, 64});
    timmer.set_active(false);

    // The video button, under the menu button.
    add_video_button(e, top, Rect{20, 160, 100, 100});

    Object& push1 = push_button(e, "push1", Rect{40, 1038, 136, 136}, &top, art::icons::push_left);
    auto& p1 = push1.add<push_ui>();
    Object& push2 = push_button(e, "push2", Rect{544, 1038, 136, 136}, &top, art::icons::push_right);
    auto& p2 = push2.add<push_ui>();
    for (push_ui* p : {&p1, &p2}) {
        p->c_push1 = &c_push1;
        p->c_push2 = &c_push2;
        p->eff_rl_awa = eff_rl_awa_template();
        p->eff_pos_l = &eff_pos_l;
        p->eff_pos_r = &eff_pos_r;
        p->water_se = water_se;
        p->haichi_ = &h;
    }

    build_main_menu(e, h, top);
    build_main_tutorial(e, h);

    add_tushin_notice(e, h);

    // --- wiring of the controller
    for (int k = 1; k <= 8; ++k)
        h.k_[static_cast<std::size_t>(k)] = jellyfish_template(k);
    h.tuch_eff = tuch_eff_template();
    h.tap_se = sound_template(e, "tap_se", "tap");
    h.heart = &heart;
    h.score_ti = score_ti_template();
    h.count = &count_label;
    h.gagi = &gagi;
    h.esa = &esa;
    h.esa2 = &esa2;
    h.esa_r = esa_r_template();
    h.esa_l = esa_l_template();
    h.timmer = &timmer;
    h.timmer_off = &off;
    h.tes_timer2_ = &timer;
}

}  // namespace nl
