// The window on a display (ctest runs it under Xvfb): what is captured, how window events
// become the game's pointer and text, and that the renderer draws what the scene holds.
//
// Sections: the picture and window fixtures; Capture; Pointer and keyboard; What is drawn;
// Without a window (letterbox, UTF-8, fonts, audio).
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "art/looks.h"
#include "demo_scene.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/sdl/pcm.h"
#include "platform/effects.h"
#include "platform/prefs.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/text.h"
#include "platform/ui.h"

namespace nl {
namespace {

constexpr int kW = 720, kH = 1280;

struct Pixel {
    int r, g, b;
    float luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    // By more than a step in a channel.
    bool unlike(const Pixel& o) const {
        return std::abs(r - o.r) > 1 || std::abs(g - o.g) > 1 || std::abs(b - o.b) > 1;
    }
};

class Picture {
public:
    std::vector<std::uint8_t> rgba;
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    float mean_luma(int x, int y, int w, int h) const {
        double sum = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                sum += at(xx, yy).luma();
        return static_cast<float>(sum / (static_cast<double>(w) * h));
    }
    // How many pixels are unlike the same pixels of `other`.
    int unlike(const Picture& other) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                n += at(x, y).unlike(other.at(x, y)) ? 1 : 0;
        return n;
    }
    // How much the region differs from the same region of `other`, pixel by pixel.
    float mean_difference(const Picture& other, int x, int y, int w, int h) const {
        double sum = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                sum += std::abs(static_cast<double>(at(xx, yy).luma()) - other.at(xx, yy).luma());
        return static_cast<float>(sum / (static_cast<double>(w) * h));
    }
    // The box around the pixels brighter than `threshold` inside the region.
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    };
    Box bright(Rect r, float threshold) const {
        Box b;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (at(x, y).luma() > threshold) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                    ++b.count;
                }
        return b;
    }
};

class Window : public ::testing::Test {
protected:
    void open(int w = kW, int h = kH) {
        device.clock = &clock;
        device.log = &log;
        device.audio = &audio;
        prefs = make_memory_prefs();
        engine = std::make_unique<Engine>(*prefs, device);
        ui = std::make_unique<UiSystem>(*engine);
        engine->set_input_system(ui.get());
        DisplayOptions o;
        o.width = w;
        o.height = h;
        o.vsync = false;
        o.cache_dir = cache_dir;
        std::string error;
        if (!looks) {
            looks = std::make_unique<LookLibrary>();
            ASSERT_TRUE(art::register_looks(*looks, error)) << error;
        }
        o.looks = looks.get();
        display = open_sdl_display(*engine, *ui, o, error);
        ASSERT_NE(display, nullptr) << error;
        engine->set_renderer(display.get());
        // The window manager-less Xvfb gives exactly the size asked for; let it settle.
        for (int i = 0; i < 3; ++i)
            display->poll_events();
    }
    void TearDown() override { close(); }
    void close() {
        if (engine) engine->shutdown();
        if (engine) engine->set_renderer(nullptr);
        display.reset();
        ui.reset();
        engine.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            display->poll_events();
            clock.advance(kTicksPerSecond / 60);
            engine->frame(1.0 / 60.0);
            display->present();
        }
    }
    // A scene of the main camera and backdrop `bg`, loaded.
    void show_backdrop(int bg) {
        const std::string scene = "bg" + std::to_string(bg);
        engine->register_scene(scene, [bg](Engine& e) {
            e.create("Main Camera").add<Camera>().main = true;
            e.create("bg").add<Model>().mesh = art::background_mesh(bg);
        });
        engine->load_scene_now(scene);
    }
    // The screen as it stands: drawn again, since the window shows the last frame by now.
    Picture picture() {
        Picture p;
        EXPECT_TRUE(display->read_pixels(p.rgba));
        EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(kW) * kH * 4);
        return p;
    }
    // One more frame, `seconds` on, read back from the window before it is shown.
    Picture frame_picture(double seconds = 1.0 / 60.0) {
        display->poll_events();
        clock.advance(static_cast<Ticks>(seconds * kTicksPerSecond));
        engine->frame(seconds);
        const Picture p = picture();
        display->present();
        return p;
    }
    Object& plate(const char* name, Rect r, Color c) {
        Engine::BuildScope scope(*engine);
        Object& o = engine->create(name);
        o.add<UiRect>(r);
        o.add<Image>(ImageStyle::plain, c);
        return o;
    }
    Object& label(const char* name, Rect r, std::string text, Align align, float size = 48.0f) {
        Engine::BuildScope scope(*engine);
        Object& o = engine->create(name);
        o.add<UiRect>(r);
        auto& l = o.add<Label>(std::move(text), size, Color{1, 1, 1, 1}, align);
        l.shadow = false;
        return o;
    }
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        push(e);
    }
    void text(Uint32 type, const char* s) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT)
            std::strncpy(e.text.text, s, sizeof e.text.text - 1);
        else
            std::strncpy(e.edit.text, s, sizeof e.edit.text - 1);
        push(e);
    }

    ManualClock clock;
    Log log;
    SilentAudio audio;
    Device device;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<LookLibrary> looks;
    std::unique_ptr<Display> display;
    std::string cache_dir;  // none unless a test sets one before open()
};

// ---------------------------------------------------------------------------------------------
// Capture

struct WindowSize {
    const char* name;
    int w, h;
};
void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.name;
}
class Capture : public Window, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(Capture, IsTheLogicalScreenTopRowFirstWhateverTheWindow) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().w, GetParam().h));
    plate("top_left", {0, 0, 100, 100}, {1, 1, 1, 1});
    plate("bottom_right", {620, 1180, 100, 100}, {1, 0, 0, 1});
    // Read from the window's letterbox, and drawn again after the frame was shown.
    const Picture from_window = frame_picture();
    for (const Picture& p : {from_window, picture()}) {
        EXPECT_GT(p.at(50, 50).luma(), 240.0f);
        const Pixel red = p.at(670, 1230);
        EXPECT_GT(red.r, 240);
        EXPECT_LT(red.g, 20);
        // Nothing else: the middle and the other corners show the empty screen.
        for (const auto& [x, y] : {std::pair{360, 640}, {670, 50}, {50, 1230}})
            EXPECT_LT(p.at(x, y).luma(), 40.0f) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Capture,
                         ::testing::Values(WindowSize{"logical", 720, 1280},
                                           WindowSize{"small", 540, 960},
                                           WindowSize{"square", 900, 900},
                                           WindowSize{"tall", 400, 1200}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Window, ScreenshotIsAPngOfTheLogicalScreenAndAMissingFolderFails) {
    ASSERT_NO_FATAL_FAILURE(open(540, 960));
    plate("p", {0, 0, 360, 1280}, {0.2f, 0.8f, 0.4f, 1});
    // Before any frame, the capture draws the screen as it stands.
    Picture first;
    ASSERT_TRUE(display->read_pixels(first.rgba));
    EXPECT_GT(first.at(100, 640).g, 150);
    frames(1);
    const auto dir = std::filesystem::temp_directory_path() / "nl_window_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(display->save_screenshot(path));
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str())) << img.message;
    EXPECT_EQ(img.width, 720u);
    EXPECT_EQ(img.height, 1280u);
    png_image_free(&img);
    EXPECT_FALSE(display->save_screenshot((dir / "no" / "such" / "folder.png").string()));
}

TEST_F(Window, BusyIndicatorStaysOutOfCaptures) {
    ASSERT_NO_FATAL_FAILURE(open());
    label("l", {0, 600, 720, 80}, "busy", Align::center);
    frames(1);
    const Picture before = picture();
    display->set_busy(true);
    frames(1);
    EXPECT_EQ(picture().rgba, before.rgba);
}

// ---------------------------------------------------------------------------------------------
// Pointer and keyboard

TEST_F(Window, MouseMapsThroughTheLetterboxToTheLogicalScreen) {
    // 900 x 900: the 506 x 900 logical screen sits in the middle with bars left and right.
    ASSERT_NO_FATAL_FAILURE(open(900, 900));
    PointerInput& p = engine->pointer();
    mouse(SDL_MOUSEBUTTONDOWN, 450, 450);
    ASSERT_TRUE(display->poll_events());
    EXPECT_TRUE(p.down);
    EXPECT_TRUE(p.held);
    EXPECT_NEAR(p.position.x, 360.0f, 1.5f);
    EXPECT_NEAR(p.position.y, 640.0f, 1.5f);
    ASSERT_TRUE(display->poll_events());
    EXPECT_FALSE(p.down) << "down is for one frame";
    EXPECT_TRUE(p.held);
    mouse(SDL_MOUSEBUTTONUP, 197, 0);  // the logical screen's top-left corner
    ASSERT_TRUE(display->poll_events());
    EXPECT_TRUE(p.up);
    EXPECT_FALSE(p.held);
    EXPECT_NEAR(p.position.x, 0.0f, 2.0f);
    EXPECT_NEAR(p.position.y, 0.0f, 1.5f);
    // A press and release within one frame is both, as a quick click is.
    mouse(SDL_MOUSEBUTTONDOWN, 450, 450);
    mouse(SDL_MOUSEBUTTONUP, 450, 450);
    ASSERT_TRUE(display->poll_events());
    EXPECT_TRUE(p.down);
    EXPECT_TRUE(p.up);
    EXPECT_FALSE(p.held);
}

TEST_F(Window, OneTouchAtATimeDrivesThePointer) {
    ASSERT_NO_FATAL_FAILURE(open(540, 960));
    PointerInput& p = engine->pointer();
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
    ASSERT_TRUE(display->poll_events());
    EXPECT_TRUE(p.down);
    EXPECT_NEAR(p.position.x, 360.0f, 1.5f);
    EXPECT_NEAR(p.position.y, 320.0f, 1.5f);
    finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    ASSERT_TRUE(display->poll_events());
    EXPECT_FALSE(p.up) << "the other finger lifting is not the pointer's release";
    EXPECT_TRUE(p.held);
    EXPECT_NEAR(p.position.x, 180.0f, 1.5f);
    EXPECT_NEAR(p.position.y, 640.0f, 1.5f);
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    ASSERT_TRUE(display->poll_events());
    EXPECT_TRUE(p.up);
    EXPECT_FALSE(p.held);
}

TEST_F(Window, ClosingTheWindowEndsPolling) {
    ASSERT_NO_FATAL_FAILURE(open(540, 960));
    ASSERT_TRUE(display->poll_events());
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(display->poll_events());
}

TEST_F(Window, FocusedFieldTakesTypingCompositionAndKeys) {
    ASSERT_NO_FATAL_FAILURE(open(540, 960));
    TextInput* input = nullptr;
    {
        Engine::BuildScope scope(*engine);
        Object& o = engine->create("name_field");
        o.add<UiRect>(Rect{100, 900, 520, 80}, true);
        input = &o.add<TextInput>();
    }
    text(SDL_TEXTINPUT, "x");
    display->poll_events();
    EXPECT_EQ(input->text, "") << "an unfocused field takes nothing";
    EXPECT_FALSE(SDL_IsTextInputActive());

    input->focused = true;
    display->poll_events();
    EXPECT_TRUE(SDL_IsTextInputActive());
    text(SDL_TEXTEDITING, "くら");
    display->poll_events();
    EXPECT_EQ(input->composition, "くら");
    EXPECT_EQ(input->text, "");
    text(SDL_TEXTINPUT, "くら");
    text(SDL_TEXTINPUT, "げ");
    display->poll_events();
    EXPECT_EQ(input->text, "くらげ");
    EXPECT_EQ(input->composition, "");
    key(SDLK_BACKSPACE);
    display->poll_events();
    EXPECT_EQ(input->text, "くら") << "backspace takes a whole character";
    frames(1);  // drawn with its caret
    key(SDLK_RETURN);
    display->poll_events();
    EXPECT_FALSE(input->focused);
    EXPECT_FALSE(SDL_IsTextInputActive());

    input->focused = true;
    input->max_bytes = 10;
    text(SDL_TEXTINPUT, "みずくらげ");
    display->poll_events();
    EXPECT_EQ(input->text, "くらみ") << "cut at the limit, never inside a character";
}

// Return confirms a field's dialog as a tap on its OK would: never while composing, and never
// through whatever covers the button or when the button is off.
TEST_F(Window, ReturnPressesTheFieldsButtonOnlyWhereAFingerCouldTapIt) {
    ASSERT_NO_FATAL_FAILURE(open(540, 960));
    struct Counter : Component {
        int clicks = 0;
        void on_click() override { ++clicks; }
    };
    TextInput* input = nullptr;
    Object* ok = nullptr;
    Object* cover = nullptr;
    Counter* counter = nullptr;
    {
        Engine::BuildScope scope(*engine);
        Object& f = engine->create("name_field");
        f.add<UiRect>(Rect{100, 500, 520, 80}, true);
        input = &f.add<TextInput>();
        ok = &engine->create("ok");
        ok->add<UiRect>(Rect{200, 700, 320, 90}, true);
        ok->add<Button>();
        counter = &ok->add<Counter>();
        cover = &engine->create("cover");
        cover->add<UiRect>(Rect{0, 0, 720, 1280}, true);
        cover->set_active(false);
    }
    input->submit = ok;
    auto press_return = [&] {
        input->focused = true;
        key(SDLK_RETURN);
        display->poll_events();
    };
    press_return();
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(input->focused);

    input->focused = true;
    text(SDL_TEXTEDITING, "くら");
    key(SDLK_RETURN);
    display->poll_events();
    EXPECT_EQ(counter->clicks, 1) << "Return while composing belongs to the input method";
    input->composition.clear();

    cover->set_active(true);
    press_return();
    EXPECT_EQ(counter->clicks, 1) << "pressed through what covers it";
    cover->set_active(false);
    ok->get<Button>()->interactable = false;
    press_return();
    EXPECT_EQ(counter->clicks, 1) << "a button that is off was pressed";
    ok->get<Button>()->interactable = true;
    press_return();
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(Window, AFieldThatShowsWithASuggestionTakesTheKeyboardAndTypingReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(open(540, 960));
    TextInput* input = nullptr;
    Object* field = nullptr;
    {
        Engine::BuildScope scope(*engine);
        field = &engine->create("name_field");
        field->add<UiRect>(Rect{100, 900, 520, 80}, true);
        input = &field->add<TextInput>();
        input->focus_on_show = true;
        field->set_active(false);
    }
    input->text = "Aurelia1";
    field->set_active(true);
    EXPECT_TRUE(input->focused && input->selected);
    frames(1);  // drawn with its selection
    text(SDL_TEXTINPUT, "L");
    text(SDL_TEXTINPUT, "u");
    display->poll_events();
    EXPECT_EQ(input->text, "Lu") << "the first letter replaces the suggestion, the next add to it";

    // A press into the field selects it all again; Backspace then clears it, and a second press
    // puts the caret back at the end.
    input->focused = false;
    input->on_pointer_press();
    EXPECT_TRUE(input->selected);
    key(SDLK_BACKSPACE);
    display->poll_events();
    EXPECT_EQ(input->text, "");
    input->text = "Lumi";
    input->on_pointer_press();
    input->on_pointer_press();
    EXPECT_FALSE(input->selected);
    text(SDL_TEXTEDITING, "く");
    display->poll_events();
    EXPECT_EQ(input->text, "Lumi") << "composing after the caret keeps the text";
}

// ---------------------------------------------------------------------------------------------
// What is drawn

TEST_F(Window, EveryJellyfishIsDrawnWhereTheCameraSeesIt) {
    ASSERT_NO_FATAL_FAILURE(open());
    demo::build(*engine, demo::Options{0, 8, false});
    std::vector<Model*> jellies;
    for (Object* o : engine->all_objects()) {
        if (o->get<ParticleSystem>() || o->get<Text3D>()) o->set_active(false);
        if (o->name().rfind("jelly_", 0) == 0) jellies.push_back(o->get<Model>());
    }
    ASSERT_EQ(jellies.size(), 8u);
    // No glow: the halo alone must not pass for the body.
    for (Model* m : jellies)
        m->glow = 0.0f;
    frames(2);
    const Picture with = picture();
    for (Model* m : jellies)
        m->visible = false;
    frames(1);
    const Picture without = picture();
    const Camera* cam = engine->find("Main Camera")->get<Camera>();
    for (Model* m : jellies) {
        const Transform& t = m->object().transform();
        // The middle of the bell, a little behind its top.
        const Vec3 s = cam->world_to_screen(t.position() + t.forward() * 0.1f);
        const int x = static_cast<int>(s.x) - 12, y = static_cast<int>(s.y) - 12;
        ASSERT_TRUE(x >= 0 && y >= 0 && x + 24 < kW && y + 24 < kH) << m->object().name();
        // Drawn means the picture changes there, pixel by pixel: a deep red bell over a bright
        // shaft of light darkens it, a clear one brightens it, a striped one does both.
        EXPECT_GT(with.mean_difference(without, x, y, 24, 24), 6.0f)
            << m->object().name() << " is not drawn at " << s.x << "," << s.y;
    }
}

// The programs a window builds are kept in the cache folder, and the next window is made from
// them and draws the same. A file that is damaged, cut short, from another driver or refused by
// the driver is passed over: the programs are compiled again and kept anew.
TEST_F(Window, KeptProgramsMakeTheNextWindowAndAnythingAmissIsCompiledAgain) {
    namespace fs = std::filesystem;
    std::string tmp = (fs::temp_directory_path() / "nl-programs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmp.data()), nullptr);
    cache_dir = tmp + "/cache";  // made when the programs are first kept
    const std::string file = cache_dir + "/programs";
    // A window drawing jellyfish over a backdrop, with their halos and the feed's particles.
    auto draw = [&] {
        EXPECT_NO_FATAL_FAILURE(open());
        demo::build(*engine, demo::Options{0, 8, false});
        frames(3);
        return picture();
    };
    // The fixture's log keeps every window's lines: how many said this.
    auto built = [&](const char* how) {
        int n = 0;
        for (const std::string& line : log.lines())
            n += line.find(how) != std::string::npos;
        return n;
    };
    const Picture compiled = draw();
    close();
    EXPECT_EQ(built("0 programs from the last run's binaries, 12 compiled"), 1);
    ASSERT_TRUE(fs::exists(file));
    const Picture loaded = draw();
    close();
    EXPECT_EQ(built("12 programs from the last run's binaries, 0 compiled"), 1);
    EXPECT_LT(loaded.mean_difference(compiled, 0, 0, kW, kH), 0.05f);

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string kept(bytes.begin(), bytes.end());
    ASSERT_GT(kept.size(), 1000u);
    struct Case {
        const char* what;
        std::string file;
        bool noted;  // said in the log as passed over (another driver's file is simply not used)
    };
    std::string other_driver = kept, refused = kept, counted = kept;
    other_driver[12] ^= 0x20;                // the first letter of the driver's name
    refused[refused.size() - 40] ^= 0x5a;  // inside the last program's binary
    // The number of binaries, after the header and the driver's name, made far larger than the
    // file holds, with a few bytes left over after the last one.
    std::uint32_t driver_length = 0;
    std::memcpy(&driver_length, kept.data() + 8, sizeof driver_length);
    const std::uint32_t huge = 0xffffffffu;
    std::memcpy(counted.data() + 12 + driver_length, &huge, sizeof huge);
    counted += "12345";
    const Case cases[] = {
        {"not a file of programs", "nerilune font 1\n", true},
        {"cut short", kept.substr(0, kept.size() / 2), true},
        {"one byte too many", kept + "x", true},
        {"more binaries counted than held", counted, true},
        {"another driver's", other_driver, false},
        {"a binary the driver refuses", refused, false},
    };
    int passed_over = 0, compiled_again = 1;
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.file;
        const Picture p = draw();
        close();
        passed_over += c.noted;
        EXPECT_EQ(built("were passed over"), passed_over) << c.what;
        if (std::string(c.what) == "a binary the driver refuses") {
            EXPECT_EQ(built("11 programs from the last run's binaries, 1 compiled"), 1) << c.what;
        } else {
            EXPECT_EQ(built("0 programs from the last run's binaries, 12 compiled"),
                      ++compiled_again)
                << c.what;
        }
        EXPECT_LT(p.mean_difference(compiled, 0, 0, kW, kH), 0.05f) << c.what;
        // Kept anew, whole: the next window is made from it.
        (void)draw();
        close();
        EXPECT_EQ(built("12 programs from the last run's binaries, 0 compiled"),
                  2 + static_cast<int>(&c - cases))
            << c.what;
    }
    fs::remove_all(tmp);
}

TEST_F(Window, AModelWithNoRegisteredLookIsReportedOnceAndNotDrawnAsAnother) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Only the camera's clear colour, which stays the same from frame to frame.
    engine->register_scene("stray", [](Engine& e) {
        e.create("Main Camera").add<Camera>().main = true;
    });
    engine->load_scene_now("stray");
    frames(1);
    const Picture plain = picture();
    Object& stray = engine->create("stray");
    stray.transform().set_position(Vec3(0.0f, 0.0f, 5.0f));
    stray.add<Model>().mesh = MeshId{999};
    frames(3);
    EXPECT_EQ(picture().mean_difference(plain, 0, 0, kW, kH), 0.0f);
    int reports = 0;
    for (const std::string& line : log.lines())
        reports += line.find("nothing is registered as mesh 999") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// What a frame draws follows the scene from frame to frame: a jellyfish made after frames were
// drawn shows, and not while its object is off, nor once it is destroyed.
TEST_F(Window, AModelShowsFromTheFrameAfterItIsMadeUntilSwitchedOffOrDestroyed) {
    ASSERT_NO_FATAL_FAILURE(open());
    engine->register_scene("one", [](Engine& e) {
        e.create("Main Camera").add<Camera>().main = true;
    });
    engine->load_scene_now("one");
    frames(1);
    const Picture plain = picture();
    auto shows = [&] {
        frames(1);
        return picture().mean_difference(plain, 0, 0, kW, kH) > 0.0f;
    };
    Object* jelly = &engine->create("jelly");
    jelly->transform().set_position(Vec3(0.0f, 0.0f, 5.0f));
    jelly->add<Model>().mesh = art::jelly_mesh(3);
    EXPECT_TRUE(shows());
    jelly->set_active(false);
    EXPECT_FALSE(shows());
    jelly->set_active(true);
    EXPECT_TRUE(shows());
    jelly->destroy();
    EXPECT_FALSE(shows());
    EXPECT_FALSE(shows());  // and once it is freed
}

// The first frame is drawn by fewer programs and without the backdrop's full-size picture, to be
// on the screen sooner; it looks the same as the same moment drawn again the usual way.
TEST_F(Window, TheFirstFrameLooksAsTheSameMomentDrawnAgain) {
    ASSERT_NO_FATAL_FAILURE(open());
    show_backdrop(3);
    const Color glass{0.2f, 0.4f, 0.9f, 0.6f}, solid{0.9f, 0.6f, 0.3f, 1.0f};
    plate("panel", {60, 200, 600, 400}, glass).get<Image>()->style = ImageStyle::panel;
    plate("button", {160, 700, 400, 160}, solid).get<Image>()->style = ImageStyle::button;
    Image& gauge = *plate("gauge", {100, 950, 520, 40}, solid).get<Image>();
    gauge.style = ImageStyle::gauge;
    gauge.fill = 0.6f;
    label("label", {60, 1050, 600, 100}, "くらげ", Align::center);
    const Picture first = frame_picture();
    EXPECT_EQ(first.unlike(picture()), 0);
    EXPECT_GT(first.at(360, 40).luma(), first.at(360, 1240).luma()) << "the backdrop upright";
}

// The backdrop's light is made again ten times a second, a band of rows a frame so that no
// frame pays for all of it; once its last band is in, the view shows that moment as it would
// be drawn whole, with no seam where two bands meet.
TEST_F(Window, TheBackdropIsMadeAgainABandAtATimeAndEndsAsItsMomentDrawnWhole) {
    ASSERT_NO_FATAL_FAILURE(open());
    show_backdrop(0);
    frames(3);
    // Twenty seconds on, the shafts and specks are well away from where they were. Then the
    // clock stands still while the refresh comes in.
    Picture shown = frame_picture(20.0);
    int changing_frames = 0;
    for (int i = 0; i < 6; ++i) {
        const Picture next = frame_picture(0.0);
        int first = kH, last = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (shown.at(x, y).unlike(next.at(x, y))) {
                    first = std::min(first, y);
                    last = y;
                    break;
                }
        if (last >= 0) {
            ++changing_frames;
            EXPECT_LE(last - first + 1, kH / 2)
                << "frame " << i << " changed rows " << first << " to " << last;
        }
        shown = next;
    }
    EXPECT_GT(changing_frames, 1);
    // The same moment drawn whole: the background tinted for a frame and back.
    Model& bg = *engine->find("bg")->get<Model>();
    bg.tint = Color{0.5f, 0.5f, 0.5f, 1.0f};
    frame_picture(0.0);
    bg.tint = Color{1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(shown.unlike(frame_picture(0.0)), 0);
}

TEST_F(Window, BackgroundsFillTheViewEachInItsOwnColours) {
    ASSERT_NO_FATAL_FAILURE(open());
    std::vector<Pixel> tops;
    for (int bg = 0; bg < 8; ++bg) {
        show_backdrop(bg);
        frames(1);
        // Read from the window while the frame is there, and drawn again: the same picture, the
        // right way up in both (the window's copy of the backdrop is turned over as it goes in).
        const Picture shown = frame_picture();
        const Picture p = picture();
        for (const auto& [x, y] : {std::pair{360, 40}, {60, 640}, {660, 1240}})
            EXPECT_NEAR(shown.at(x, y).luma(), p.at(x, y).luma(), 3.0f) << x << "," << y;
        tops.push_back(p.at(360, 40));
        EXPECT_GT(p.at(360, 40).luma(), p.at(360, 1240).luma()) << "lighter from above, bg_" << bg;
    }
    for (std::size_t i = 0; i < tops.size(); ++i)
        for (std::size_t j = i + 1; j < tops.size(); ++j)
            EXPECT_GT(std::abs(tops[i].r - tops[j].r) + std::abs(tops[i].g - tops[j].g) +
                          std::abs(tops[i].b - tops[j].b),
                      12)
                << "bg_" << i << " and bg_" << j;
}

TEST_F(Window, FaderCoversEverythingAtItsDarkest) {
    ASSERT_NO_FATAL_FAILURE(open());
    engine->register_scene("demo", [](Engine& e) { demo::build(e); });
    engine->load_scene_now("demo");
    frames(2);
    EXPECT_GT(picture().mean_luma(0, 0, kW, kH), 30.0f);
    engine->fade_to_scene("demo", 0.5);
    frames(30);  // 0.5 s out: the frame drawn as the new scene loads is fully covered
    EXPECT_LT(frame_picture().mean_luma(0, 0, kW, kH), 6.0f);
}

TEST_F(Window, LabelsAlignWrapAndShowJapanese) {
    ASSERT_NO_FATAL_FAILURE(open());
    const Rect line{40, 100, 640, 80};
    label("left", line, "くらげ", Align::left);
    label("right", {line.x, 300, line.w, line.h}, "くらげ", Align::right);
    label("centre", {line.x, 500, line.w, line.h}, "くらげ", Align::center);
    // Too long for one line at this width: it wraps onto more lines inside a tall rect.
    label("wrapped", {160, 700, 400, 400}, "みずくらげが すいそうに やってきた", Align::center);
    frames(1);
    const Picture p = picture();
    const auto left = p.bright({0, 100, 720, 80}, 128);
    const auto right = p.bright({0, 300, 720, 80}, 128);
    const auto centre = p.bright({0, 500, 720, 80}, 128);
    ASSERT_GT(left.count, 200) << "no Japanese text drawn";
    EXPECT_NEAR(left.x0, line.x, 8);
    EXPECT_NEAR(right.x1, line.x + line.w, 8);
    EXPECT_NEAR((centre.x0 + centre.x1) / 2, 360, 6);
    EXPECT_NEAR(right.x1 - right.x0, left.x1 - left.x0, 2) << "the same text, the same width";
    const auto wrapped = p.bright({0, 700, 720, 400}, 128);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * 48) << "the long line did not wrap";
    EXPECT_GE(wrapped.x0, 160 - 2);
    EXPECT_LE(wrapped.x1, 560 + 2);
}

TEST_F(Window, JapaneseWrapsAtTheSpacesBetweenItsWords) {
    ASSERT_NO_FATAL_FAILURE(open());
    std::string note, error;
    GlyphAtlas atlas;
    ASSERT_TRUE(atlas.open(find_japanese_font("", note), error)) << error;
    // Twelve characters, a space, then two more words: too long by a fifth for one line.
    const std::string text = "メニューの「くらげ」から すいそうに いれてね";
    const TextBlock one = atlas.layout(text, 28, false, 0.0f);
    const TextBlock two = atlas.layout(text, 28, false, one.width * 0.8f);
    ASSERT_EQ(two.line_starts.size(), 2u);
    EXPECT_EQ(two.line_starts[1], 12u) << "the first line ends at the space";
    // With no space in reach it breaks between characters, as Japanese may.
    const TextBlock narrow = atlas.layout(text, 28, false, one.width * 0.3f);
    EXPECT_GE(narrow.line_starts.size(), 4u);
    EXPECT_LE(narrow.width, one.width * 0.3f + 1.0f);
}

// Wrapped text is balanced: a line of words does not end the block alone, and the lines keep
// to the width and the number a plain wrap gives.
TEST_F(Window, WrappedTextLeavesNoWordAloneOnItsLastLine) {
    ASSERT_NO_FATAL_FAILURE(open());
    std::string note, error;
    GlyphAtlas atlas;
    ASSERT_TRUE(atlas.open(find_japanese_font("", note), error)) << error;
    const std::string text = "Jellyfish in a tank earn points all by themselves.";
    const TextBlock one = atlas.layout(text, 28, false, 0.0f);
    const std::string last = "themselves.";
    const float last_word = atlas.layout(last, 28, false, 0.0f).width;
    // Just too narrow for the whole: a plain wrap would move only the last word down.
    const float width = one.width - last_word * 0.5f;
    const TextBlock two = atlas.layout(text, 28, false, width);
    ASSERT_EQ(two.line_widths.size(), 2u);
    EXPECT_LE(two.width, width);
    EXPECT_GT(two.line_widths[1], 0.6f * two.line_widths[0]) << "the lines are not balanced";
    // Hard breaks stay where they are, and a text that fits is left alone.
    const TextBlock hard = atlas.layout("Tap\nJellyfish.", 28, false, one.width);
    EXPECT_EQ(hard.line_widths.size(), 2u);
    EXPECT_FLOAT_EQ(atlas.layout(text, 28, false, one.width + 1.0f).width, one.width);
}

TEST_F(Window, LongTextThatMayShrinkStaysInsideItsRectangle) {
    ASSERT_NO_FATAL_FAILURE(open());
    struct Case {
        const char* text;
        float y;
    };
    // One long word, and two words that fit one line only a little smaller.
    const Case cases[] = {{"Thysanostoma", 150}, {"Order Lobatea", 550}};
    for (const Case& c : cases) {
        label(c.text, {200, c.y, 240, 60}, c.text, Align::left).get<Label>()->shrink_to_fit =
            true;
        label("as it comes", {200, c.y + 160, 240, 60}, c.text, Align::left);
    }
    frames(1);
    const Picture p = picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto fitted = p.bright({0, c.y - 10, 720, 80}, 128);
        ASSERT_GT(fitted.count, 100);
        EXPECT_GE(fitted.x0, 200 - 2);
        EXPECT_LE(fitted.x1, 440 + 2);
        EXPECT_LT(fitted.y1 - fitted.y0, 48) << "on one line";
        // The same text as it comes does not fit: it runs past the edge or onto a second line.
        const auto unfitted = p.bright({0, c.y + 90, 720, 200}, 128);
        EXPECT_TRUE(unfitted.x1 > 442 || unfitted.y1 - unfitted.y0 > 48);
    }
}

// Bold text is heavier than regular, and a narrow letter keeps the gaps between its strokes:
// the three stems of an "m" stay three at button sizes.
TEST_F(Window, BoldTextIsHeavierAndKeepsTheGapsOfAnM) {
    ASSERT_NO_FATAL_FAILURE(open());
    const float sizes[] = {26.0f, 42.0f, 104.0f};
    for (int i = 0; i < 3; ++i) {
        const float y = 40.0f + 300.0f * static_cast<float>(i);
        label("regular", {40, y, 300, 140}, "m", Align::left, sizes[i]);
        if (auto* bold = label("bold", {380, y, 300, 140}, "m", Align::left, sizes[i]).get<Label>())
            bold->bold = true;
    }
    frames(1);
    const Picture p = picture();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizes[i]);
        const float y = 40.0f + 300.0f * static_cast<float>(i);
        const auto regular = p.bright({40, y, 300, 140}, 128);
        const auto bold = p.bright({380, y, 300, 140}, 128);
        ASSERT_GT(regular.count, 20);
        EXPECT_GT(bold.count, regular.count * 11 / 10) << "bold is not heavier";
        // Across the middle of the letter: ink, gap, ink, gap, ink.
        const int row = (bold.y0 + bold.y1) / 2;
        int stems = 0;
        bool ink = false;
        for (int x = bold.x0; x <= bold.x1; ++x) {
            const bool now = p.at(x, row).luma() > 128;
            if (now && !ink) ++stems;
            ink = now;
        }
        EXPECT_EQ(stems, 3);
    }
}

TEST_F(Window, AModelViewDrawsItsModelsInItsRectangleAndTheMainCameraDoesNot) {
    ASSERT_NO_FATAL_FAILURE(open());
    const Rect r{80, 120, 240, 320};
    engine->register_scene("view", [r](Engine& e) {
        // The main camera looks at the same place as the view: if it drew the view's model
        // too, the middle of the screen would show it.
        Object& cam = e.create("Main Camera");
        cam.add<Camera>().main = true;
        cam.transform().set_position(Vec3(0.0f, 0.0f, -8.0f));
        Object& v = e.create("view");
        v.add<UiRect>(r);
        auto& mv = v.add<ModelView>();
        mv.eye = Vec3(0.0f, 0.0f, -8.0f);
        Object& jelly = e.create("jelly", &v);
        jelly.add<Model>().mesh = art::jelly_mesh(3);
        jelly.transform().set_euler_angles(Vec3(-90.0f, 0.0f, 0.0f));
    });
    engine->load_scene_now("view");
    frames(1);
    const Picture with = picture();
    Object* jelly = engine->find("jelly");
    jelly->get<Model>()->visible = false;
    frames(1);
    const Picture without = picture();
    EXPECT_GT(with.mean_difference(without, static_cast<int>(r.x), static_cast<int>(r.y),
                                   static_cast<int>(r.w), static_cast<int>(r.h)),
              4.0f)
        << "the view shows its jellyfish";
    EXPECT_EQ(with.mean_difference(without, 340, 0, kW - 340, kH), 0.0f)
        << "nothing outside the view";

    // A backdrop fills the rectangle; faded out, the view draws nothing.
    jelly->get<Model>()->visible = true;
    auto* mv = engine->find("view")->get<ModelView>();
    mv->backdrop = art::background_mesh(2);
    frames(1);
    const Picture backdrop = picture();
    EXPECT_GT(backdrop.mean_luma(static_cast<int>(r.x), static_cast<int>(r.y), 40, 40),
              without.mean_luma(static_cast<int>(r.x), static_cast<int>(r.y), 40, 40) + 10.0f);
    EXPECT_EQ(backdrop.mean_difference(without, 340, 0, kW - 340, kH), 0.0f);
    engine->find("view")->get<UiRect>()->alpha = 0.0f;
    frames(1);
    EXPECT_EQ(picture().mean_difference(without, 0, 0, kW, kH), 0.0f);
}

// The floor seen from above: sand brightest in its middle, darker and more of the water's colour
// towards its edges, the same whichever way from the middle one looks (no seam between the
// pieces it is drawn in).
TEST_F(Window, TheFloorDarkensAndFadesIntoTheWaterEvenlyFromItsMiddle) {
    ASSERT_NO_FATAL_FAILURE(open());
    engine->register_scene("floor", [](Engine& e) {
        Object& cam = e.create("Main Camera");
        auto& camera = cam.add<Camera>();
        camera.main = true;
        // A red water, far from the sand's colour, shows how much of it the sand takes on.
        camera.clear = Color{0.8f, 0.05f, 0.05f, 1.0f};
        cam.transform().set_position(Vec3(0.0f, 8.0f, 0.0f));
        cam.transform().set_rotation(look_rotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
        Object& floor = e.create("floor");
        floor.add<Model>().mesh = art::kFloorMesh;
        floor.transform().set_local_scale(Vec3(4.0f));
    });
    engine->load_scene_now("floor");
    frames(2);
    const Picture p = picture();
    const Camera* cam = engine->find("Main Camera")->get<Camera>();
    // The floor is 4 across: its edges are 2 from the middle.
    auto at = [&](float x, float z) {
        const Vec3 s = cam->world_to_screen(Vec3(x, 0.0f, z));
        return p.at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    auto redness = [](Pixel c) { return static_cast<float>(c.r) / (c.r + c.g + c.b + 1); };
    const Pixel middle = at(0.0f, 0.0f);
    float last_luma = middle.luma(), last_red = redness(middle);
    for (const float r : {0.6f, 1.2f, 1.8f}) {
        const Pixel east = at(r, 0.0f);
        EXPECT_LT(east.luma(), last_luma - 3.0f) << "darker towards the edge, at " << r;
        EXPECT_GT(redness(east), last_red + 0.02f) << "more of the water, at " << r;
        last_luma = east.luma();
        last_red = redness(east);
        // As far from the middle in any direction, across either diagonal: the same.
        const float d = r * 0.70710678f;
        for (const Pixel other : {at(-r, 0.0f), at(0.0f, r), at(0.0f, -r), at(d, d), at(-d, d),
                                  at(d, -d), at(-d, -d)}) {
            EXPECT_NEAR(other.r, east.r, 3) << r;
            EXPECT_NEAR(other.g, east.g, 3) << r;
            EXPECT_NEAR(other.b, east.b, 3) << r;
        }
    }
}

// A see-through shell is drawn in one pass, its far side before its near side whichever way it
// is turned: two faces of a flat box, the near one listed first, and the near one shows on top.
TEST_F(Window, AShellShowsItsNearSideOverItsFarSideFromEitherSide) {
    ASSERT_NO_FATAL_FAILURE(open());
    static const Mesh box = [] {
        Mesh m;
        auto corner = [](float x, float y, float z, Vec4 colour) {
            MeshVertex v;
            v.position = Vec3(x, y, z);
            v.normal = Vec3(0.0f, 0.0f, z < 0.0f ? -1.0f : 1.0f);
            v.color = colour;
            v.part = 7.0f;  // no part of a jellyfish: plainly coloured
            return v;
        };
        const Vec4 red{1.0f, 0.1f, 0.1f, 0.9f}, blue{0.1f, 0.1f, 1.0f, 0.9f};
        // Outer sides clockwise as the side they face sees them; the front first.
        for (const auto& [z, colour] : {std::pair{-0.2f, red}, {0.2f, blue}}) {
            const auto at = static_cast<std::uint32_t>(m.vertices.size());
            m.vertices.push_back(corner(-1.0f, 1.0f, z, colour));
            m.vertices.push_back(corner(1.0f, 1.0f, z, colour));
            m.vertices.push_back(corner(1.0f, -1.0f, z, colour));
            m.vertices.push_back(corner(-1.0f, -1.0f, z, colour));
            const bool front = z < 0.0f;
            for (std::uint32_t i : front ? std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3}
                                         : std::array<std::uint32_t, 6>{0, 2, 1, 0, 3, 2})
                m.indices.push_back(at + i);
        }
        m.radius = 1.5f;
        return m;
    }();
    Material plain;
    plain.params[3] = Vec4(1000.0f, 1.0f, 0.0f, 0.0f);  // no fog this near
    std::string error;
    ASSERT_TRUE(looks->add_mesh(
        MeshId{900}, [] { return &box; }, plain, error))
        << error;
    engine->register_scene("box", [](Engine& e) {
        e.create("Main Camera").add<Camera>().main = true;
        Object& o = e.create("box");
        o.transform().set_position(Vec3(0.0f, 0.0f, 5.0f));
        o.add<Model>().mesh = MeshId{900};
    });
    engine->load_scene_now("box");
    frames(1);
    const Pixel front = picture().at(kW / 2, kH / 2);
    EXPECT_GT(front.r, front.b + 100) << "the red face nearer";
    engine->find("box")->transform().set_euler_angles(Vec3(0.0f, 180.0f, 0.0f));
    frames(1);
    const Pixel back = picture().at(kW / 2, kH / 2);
    EXPECT_GT(back.b, back.r + 100) << "turned round: the blue face nearer";
}

// A jellyfish's threads stay in the water they are given: they lie along its edge instead of
// passing through, while the bell is drawn as it is.
TEST_F(Window, AJellyfishsThreadsStayInsideItsWater) {
    ASSERT_NO_FATAL_FAILURE(open());
    engine->register_scene("tank", [](Engine& e) {
        Object& cam = e.create("Main Camera");
        cam.add<Camera>().main = true;
        cam.transform().set_position(Vec3(0.0f, 0.0f, -8.0f));
        // Seen from the side, bell up, its threads hanging far below it.
        Object& jelly = e.create("jelly");
        jelly.add<Model>().mesh = art::jelly_mesh(3);
        jelly.transform().set_euler_angles(Vec3(-90.0f, 0.0f, 0.0f));
        jelly.transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
    });
    engine->load_scene_now("tank");
    Model* jelly = engine->find("jelly")->get<Model>();
    frames(1);
    const Picture free = picture();
    jelly->visible = false;
    frames(1);
    const Picture water = picture();
    jelly->visible = true;
    // The floor of this water lies at the screen's middle row, under the bell.
    jelly->inside = Model::Box{Vec3(-20.0f, 0.0f, -20.0f), Vec3(20.0f)};
    frames(1);
    const Picture kept = picture();
    const int below = kH / 2 + 12;
    ASSERT_GT(free.mean_difference(water, 0, below, kW, kH - below), 0.5f)
        << "the threads did not reach below the water's floor: nothing to keep in";
    EXPECT_EQ(kept.mean_difference(water, 0, below, kW, kH - below), 0.0f)
        << "threads drawn through the water's floor";
    // Above the floor only the pieces of thread that reach across it may move.
    EXPECT_LT(kept.mean_difference(free, 0, 0, kW, kH / 2 - 40), 0.05f) << "the bell changed";
}

TEST_F(Window, TextDrawsTheSameWhenTheGlyphAtlasFillsAndGrows) {
    ASSERT_NO_FATAL_FAILURE(open());
    const Rect last{20, 1050, 680, 230};
    label("last", last, "なにぬ", Align::left, 220.0f);
    frames(1);
    const Picture alone = picture();
    ASSERT_GT(alone.bright(last, 128).count, 2000) << "no text drawn";
    // Forty more large glyphs, none alike, over the rest of the screen: more than the first
    // texture holds.
    const char* lines[] = {"あいう", "えおか", "きくけ", "こさし", "すせそ", "たちつ", "てとね",
                           "のはひ", "ふへほ", "まみむ", "めもや", "ゆよら", "りるれ", "ろわを"};
    for (int i = 0; i < 14; ++i)
        label(lines[i], {20, 60.0f * static_cast<float>(i), 680, 230}, lines[i], Align::left,
              220.0f);
    frames(2);
    const Picture crowded = picture();
    EXPECT_GT(crowded.bright({0, 0, 720, 1040}, 128).count, 20000);
    EXPECT_LT(crowded.mean_difference(alone, 0, 1050, 720, 230), 1.0f);
}

TEST_F(Window, HiddenObjectsAreNotDrawn) {
    ASSERT_NO_FATAL_FAILURE(open());
    Object& shown = plate("shown", {100, 100, 200, 200}, {1, 1, 1, 1});
    Object& hidden = plate("hidden", {400, 100, 200, 200}, {1, 1, 1, 1});
    hidden.set_active(false);
    frames(1);
    const Picture p = picture();
    EXPECT_GT(p.at(200, 200).luma(), 240.0f);
    EXPECT_LT(p.at(500, 200).luma(), 40.0f);
    (void)shown;
}

class TakeButton final : public Component, public OverlayDrawer {
public:
    int calls = 0;
    void draw_overlay(Overlay& overlay) override {
        ++calls;
        overlay.button_at("<size=30><b>Take</b></size>", Rect{120, 1030, 260, 60});
    }
};

TEST_F(Window, OverlayDrawersAreCalledEachFrameAndDrawnOnTop) {
    ASSERT_NO_FATAL_FAILURE(open());
    frames(1);
    const float empty = picture().mean_luma(100, 1000, 300, 120);
    TakeButton* overlay = nullptr;
    {
        Engine::BuildScope scope(*engine);
        overlay = &engine->create("capture_b").add<TakeButton>();
    }
    frames(3);
    EXPECT_EQ(overlay->calls, 3);
    EXPECT_GT(picture().mean_luma(100, 1000, 300, 120), empty + 10.0f);
    overlay->object().set_active(false);
    frames(1);
    EXPECT_EQ(overlay->calls, 3) << "an inactive object's overlay is not drawn";
}

// A drawer that asks for the screen while the frame is being drawn.
class EagerCapture final : public Component, public OverlayDrawer {
public:
    Display* display = nullptr;
    bool asked = false, got = true;
    void draw_overlay(Overlay&) override {
        std::vector<std::uint8_t> rgba;
        asked = true;
        got = display->read_pixels(rgba);
    }
};

TEST_F(Window, ACaptureAskedForWhileDrawingIsRefusedAndTheFrameStaysWhole) {
    ASSERT_NO_FATAL_FAILURE(open());
    plate("p", {0, 0, 360, 1280}, {0.2f, 0.8f, 0.4f, 1});
    frames(1);
    EagerCapture* eager = nullptr;
    {
        Engine::BuildScope scope(*engine);
        eager = &engine->create("eager").add<EagerCapture>();
        eager->display = display.get();
    }
    const Picture p = frame_picture();
    EXPECT_TRUE(eager->asked);
    EXPECT_FALSE(eager->got);
    EXPECT_GT(p.at(100, 640).g, 150);
    EXPECT_LT(p.at(600, 640).luma(), 40.0f);
}

// Round plates are drawn in pieces (the soft edge, the plain inside; a button with its shadow
// in the same pieces): whole, with no seam and no pixel drawn twice.
TEST_F(Window, RoundPlatesAreWholeAndEvenAcrossTheirPieces) {
    ASSERT_NO_FATAL_FAILURE(open());
    plate("back", {0, 0, 720, 1280}, Color{0.8f, 0.8f, 0.8f, 1.0f});
    // A see-through dot (a pixel drawn twice or missed shows) and an opaque round button over
    // its shadow, each centred on a pixel's corner.
    plate("dot", {200, 240, 320, 320}, Color{0.9f, 0.5f, 0.3f, 0.5f}).get<Image>()->style =
        ImageStyle::dot;
    plate("button", {220, 760, 280, 280}, Color{0.6f, 0.8f, 1.0f, 1.0f}).get<Image>()->style =
        ImageStyle::round_button;
    frames(1);
    const Picture p = picture();
    const Pixel back = p.at(20, 20), middle = p.at(360, 400);
    int uneven = 0, unlike = 0;
    for (int y = 200; y < 600; ++y) {
        for (int x = 160; x < 560; ++x) {
            const float r = std::hypot(x + 0.5f - 360.0f, y + 0.5f - 400.0f);
            if (r < 110.0f && p.at(x, y).unlike(middle)) ++uneven;  // the dot's plain inside
            // Mirrored across both axes and the diagonal.
            if (p.at(x, y).unlike(p.at(719 - x, y)) || p.at(x, y).unlike(p.at(x, 799 - y)) ||
                p.at(x, y).unlike(p.at(y - 40, x + 40)))
                ++unlike;
        }
    }
    EXPECT_EQ(uneven, 0);
    EXPECT_EQ(unlike, 0);
    EXPECT_TRUE(middle.unlike(back));
    int button_unlike = 0, bare = 0;
    for (int y = 740; y < 1080; ++y) {
        for (int x = 200; x < 360; ++x) {
            if (p.at(x, y).unlike(p.at(719 - x, y))) ++button_unlike;
            if (std::hypot(x + 0.5f - 360.0f, y + 0.5f - 900.0f) < 136.0f &&
                !p.at(x, y).unlike(back))
                ++bare;  // the plate shows everywhere inside its rim
        }
    }
    EXPECT_EQ(button_unlike, 0);
    EXPECT_EQ(bare, 0);
    // Its shadow reaches from under the plate's rim: just below it the background is darker.
    for (int below = 1; below <= 6; ++below)
        EXPECT_LT(p.at(359, 1040 + below).luma(), back.luma() - 8.0f) << below;
}

// A see-through panel and its shadow are drawn together: the shadow shows through the plate, even
// across the plate's pieces, and falls below it.
TEST_F(Window, ASeeThroughPanelShowsItsShadowThroughItAndBelowIt) {
    ASSERT_NO_FATAL_FAILURE(open());
    const Color back{0.8f, 0.8f, 0.8f, 1.0f}, glass{0.2f, 0.4f, 0.9f, 0.6f};
    plate("back", {0, 0, 720, 1280}, back);
    plate("panel", {160, 500, 400, 200}, glass).get<Image>()->style = ImageStyle::panel;
    frames(1);
    const Picture p = picture();
    // Across the middle the light from above neither brightens nor darkens the plate: there it
    // is the glass over the shadow over the background, all along.
    const Vec4 shadow = looks->skin.shadow;
    auto expect = [&](float plate_c, float shadow_c, float back_c) {
        const float under = shadow_c * shadow.a + back_c * (1.0f - shadow.a);
        return (plate_c * glass.a + under * (1.0f - glass.a)) * 255.0f;
    };
    const Pixel mid = p.at(360, 600);
    EXPECT_NEAR(mid.r, expect(glass.r, shadow.r, back.r), 2.0f);
    EXPECT_NEAR(mid.g, expect(glass.g, shadow.g, back.g), 2.0f);
    EXPECT_NEAR(mid.b, expect(glass.b, shadow.b, back.b), 2.0f);
    int uneven = 0;
    for (int x = 190; x < 530; ++x) {
        if (p.at(x, 600).unlike(mid)) ++uneven;
    }
    EXPECT_EQ(uneven, 0);
    // It falls eight pixels down and is soft: just below the plate much darker than just above.
    const float bare = p.at(20, 20).luma();
    EXPECT_LT(p.at(360, 704).luma(), bare - 30.0f);
    EXPECT_GT(p.at(360, 495).luma(), bare - 6.0f);
}

// ---------------------------------------------------------------------------------------------
// Without a window

TEST(NoDisplay, OpeningTheWindowFailsAndPointsToScriptedRuns) {
    // Whatever SDL falls back to when there is no display, the game must not run unseen.
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved;
    for (const char* n : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(n);
        saved.push_back({n, v ? v : "", v != nullptr});
        unsetenv(n);
    }
    ManualClock clock;
    Log log;
    Device device;
    device.clock = &clock;
    device.log = &log;
    auto prefs = make_memory_prefs();
    Engine engine(*prefs, device);
    UiSystem ui(engine);
    std::string error;
    auto display = open_sdl_display(engine, ui, DisplayOptions{}, error);
    for (const Saved& s : saved)
        if (s.had) setenv(s.name, s.value.c_str(), 1);
    EXPECT_EQ(display, nullptr);
    EXPECT_NE(error.find("display"), std::string::npos) << error;
    EXPECT_NE(error.find("--script"), std::string::npos) << error;
}

TEST(Letterbox, FitsTheLogicalScreenCentred) {
    struct Case {
        int w, h;
        Letterbox want;
    };
    for (const Case& c :
         {Case{720, 1280, {0, 0, 720, 1280, 1.0f}}, Case{540, 960, {0, 0, 540, 960, 0.75f}},
          Case{1080, 1280, {180, 0, 720, 1280, 1.0f}}, Case{720, 1600, {0, 160, 720, 1280, 1.0f}},
          Case{1440, 2560, {0, 0, 1440, 2560, 2.0f}}}) {
        const Letterbox b = fit_letterbox(c.w, c.h);
        EXPECT_EQ(b.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.want.h) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.scale, c.want.scale) << c.w << "x" << c.h;
    }
}

TEST(Utf8, DecodesTextAndReplacesWhatIsMalformed) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string want;
    };
    for (const Case& c : {
             Case{"ascii", "ab", U"ab"},
             {"japanese", "くらげ", U"くらげ"},
             {"four bytes", "\xF0\x9F\x90\x99", U"\U0001F419"},
             {"stray continuation",
              "a\x80"
              "b",
              U"a\uFFFDb"},
             {"cut short", "a\xE3\x81", U"a\uFFFD"},
             {"overlong", "\xC0\xAF", U"\uFFFD"},
             {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
             {"bad lead",
              "\xFF"
              "a",
              U"\uFFFDa"},
         }) {
        const std::vector<char32_t> got = decode_utf8(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.want) << c.name;
    }
    std::string s = "aく";
    pop_utf8(s);
    EXPECT_EQ(s, "a");
    pop_utf8(s);
    pop_utf8(s);
    EXPECT_EQ(s, "");
    std::string t = "くらげ";  // 9 bytes
    truncate_utf8(t, 7);
    EXPECT_EQ(t, "くら");
    truncate_utf8(t, 100);
    EXPECT_EQ(t, "くら");
}

TEST(Fonts, TheRoundedJapaneseFontIsFoundAndABadPathFallsBackToIt) {
    std::string note;
    const FontChoice f = find_japanese_font("", note);
    ASSERT_FALSE(f.path.empty()) << note;
    EXPECT_EQ(f.family, "MotoyaLMaru") << "fonts-motoya-l-maruberi is installed by setup";
    const FontChoice g = find_japanese_font("/no/such/font.ttf", note);
    EXPECT_EQ(g.path, f.path);
    EXPECT_NE(note.find("/no/such/font.ttf"), std::string::npos) << note;
}

// The font once found is noted in the cache folder; a later start opens what the note names
// while that file is as it was, and looks the font up again otherwise.
TEST(Fonts, TheFontFoundIsRememberedWhileItsFileStaysAsItWas) {
    namespace fs = std::filesystem;
    std::string tmp = (fs::temp_directory_path() / "nl-font-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmp.data()), nullptr);
    const std::string cache = tmp + "/cache";  // made when the note is first written
    std::string error;
    const FontChoice found = find_japanese_font("", cache, error);
    ASSERT_TRUE(found.game_font) << error;
    const std::string note = remembered_font_path(cache);
    ASSERT_TRUE(fs::exists(note));
    EXPECT_EQ(find_japanese_font("", cache, error).path, found.path);

    // A copy that fontconfig does not know of: only the note can lead to it.
    const std::string copy = tmp + "/copy.ttf";
    fs::copy_file(found.path, copy);
    auto write_note = [&](const std::string& header, const std::string& path, long long size,
                          long long changed_ns) {
        std::ofstream(note) << header << "\n" << path << "\n" << found.family << "\n0 " << size
                            << ' ' << changed_ns << "\n";
    };
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    const long long size = st.st_size;
    const long long changed = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    write_note("nerilune font 1", copy, size, changed);
    EXPECT_EQ(find_japanese_font("", cache, error).path, copy);
    EXPECT_EQ(find_japanese_font(found.path, cache, error).path, found.path)
        << "a font asked for by path wins over the note";

    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"the file changed since", [&] { write_note("nerilune font 1", copy, size, changed + 1); }},
        {"the file grew", [&] { write_note("nerilune font 1", copy, size + 1, changed); }},
        {"another format", [&] { write_note("nerilune font 2", copy, size, changed); }},
        {"a relative path", [&] { write_note("nerilune font 1", "copy.ttf", size, changed); }},
        {"cut short", [&] { std::ofstream(note) << "nerilune font 1\n" << copy << "\n"; }},
        {"the file is gone", [&] {
             write_note("nerilune font 1", copy, size, changed);
             fs::remove(copy);
         }},
    };
    for (const Case& c : cases) {
        c.spoil();
        EXPECT_EQ(find_japanese_font("", cache, error).path, found.path) << c.what;
        // Noted again as found, whole.
        std::ifstream in(note);
        std::string header, path;
        std::getline(in, header);
        std::getline(in, path);
        EXPECT_EQ(header, "nerilune font 1") << c.what;
        EXPECT_EQ(path, found.path) << c.what;
    }
    fs::remove_all(tmp);
}

// A tone of `seconds` at 440 Hz, stereo.
ClipSource tone(std::string name, ClipKind kind, double seconds) {
    return ClipSource{std::move(name), kind, seconds, in_one_block([seconds] {
                          std::vector<float> s(static_cast<std::size_t>(seconds * kAudioRate) * 2);
                          for (std::size_t i = 0; i < s.size(); ++i)
                              s[i] = 0.5f * static_cast<float>(std::sin(
                                                6.283185307 * 440.0 * (i / 2) / kAudioRate));
                          return s;
                      })};
}

// Mean absolute sample of the 16-bit stereo the disk driver wrote between two byte offsets.
double level(const std::string& path, std::size_t from, std::size_t to) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    to = std::min(to, bytes.size()) & ~std::size_t{1};
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from & ~std::size_t{1}; i + 1 < to; i += 2, ++n) {
        std::int16_t v = 0;
        std::memcpy(&v, &bytes[i], 2);
        sum += std::abs(v) / 32768.0;
    }
    return n ? sum / static_cast<double>(n) : 0.0;
}

TEST(Audio, MixerOpensOnItsWorkerOrFallsBackToSilence) {
    struct Case {
        const char* driver;
        bool opens;
    };
    for (const Case& c : {Case{"dummy", true}, {"no_such_driver", false}}) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        std::vector<std::string> notes;
        std::unique_ptr<AudioOutput> out =
            open_sdl_audio([&notes](const std::string& n) { notes.push_back(n); });
        ASSERT_NE(out, nullptr);
        const ClipId tap = out->clips().add(tone("tap", ClipKind::effect, 0.2));
        const ClipId bgm = out->clips().add(tone("bgm1", ClipKind::music, 1.0));
        out->clips_registered();
        EXPECT_DOUBLE_EQ(out->clip_length(tap), 0.2) << c.driver;
        int owner = 0, music = 0;
        // Whether or not the device is open yet, nothing waits and the report is the same.
        out->play(tap, false, 0.5f, &owner);
        out->play(bgm, true, 1.0f, &music);
        EXPECT_EQ(out->music(), "bgm1") << c.driver;
        out->stop(&owner);
        out->stop(&notes);  // never played
        out->set_master_volume(1.5f);
        EXPECT_EQ(out->master_volume(), 1.0f);
        out->set_master_volume(0.0f);
        EXPECT_EQ(out->master_volume(), 0.0f);
        out->stop(&music);
        EXPECT_EQ(out->music(), "");
        EXPECT_EQ(notes.empty(), c.opens) << c.driver;
        if (!c.opens) {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_NE(notes[0].find("no sound device"), std::string::npos) << notes[0];
        }
    }
    unsetenv("SDL_AUDIODRIVER");
}

// Out-of-range values clamp, odd counts pad, and a clip made a block at a time comes out as
// the same clip made whole.
TEST(Audio, SixteenBitSamplesFromTheFloatOnesWholeOrInBlocks) {
    struct Case {
        float in;
        std::int16_t out;
    };
    const std::vector<Case> cases = {{0.0f, 0},          {1.0f, 32767},     {-1.0f, -32767},
                                     {1.5f, 32767},      {-3.0f, -32767},   {0.5f, 16384},
                                     {-0.5f, -16384},    {1e-5f, 0},        {0.25f, 8192}};
    std::vector<float> few;
    for (const Case& c : cases)
        few.push_back(c.in);
    const Pcm small(few);
    ASSERT_EQ(small.size(), cases.size() + 1);  // nine samples: a silent tenth
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(small[i], cases[i].out) << cases[i].in;
    EXPECT_EQ(small[cases.size()], 0);
    EXPECT_EQ(small.bytes(), small.size() * 2);
    EXPECT_EQ(Pcm(std::vector<float>{}).size(), 0u);

    const std::size_t n = 400001;
    std::vector<float> ramp(n);
    for (std::size_t i = 0; i < n; ++i)
        ramp[i] = static_cast<float>(static_cast<int>(i % 65535) - 32767) / 32767.0f;
    const Pcm whole(ramp);
    Pcm blocks;
    for (std::size_t at = 0, size = 1; at < n; at += size, size = size * 3 + 1)
        blocks.append(ramp.data() + at, std::min(size, n - at));
    blocks.finish();
    ASSERT_EQ(whole.size(), n + 1);
    ASSERT_EQ(blocks.size(), n + 1);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < n; ++i)
        wrong += (whole[i] != static_cast<int>(i % 65535) - 32767) + (blocks[i] != whole[i]);
    EXPECT_EQ(wrong, 0u);
}

// The disk driver writes what the mixer outputs, at the device's pace.
TEST(Audio, MusicStreamsAndTheMasterVolumeSilencesIt) {
    // Of this process alone: test runs side by side must not share the file.
    const std::string path =
        ::testing::TempDir() + "nerilune_disk_audio_" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    {
        std::unique_ptr<AudioOutput> out = open_sdl_audio();
        const ClipId bgm = out->clips().add(tone("bgm1", ClipKind::music, 0.25));
        out->clips_registered();
        int owner = 0;
        out->play(bgm, true, 1.0f, &owner);
        // The worker opens and renders; the piece loops several times. A busy machine renders
        // slower, so wait for the sound rather than for a fixed time.
        std::size_t loud_end = 0;
        for (int waited = 0; waited < 10000; waited += 100) {
            SDL_Delay(100);
            loud_end = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
            if (waited >= 600 && loud_end > 20000 && level(path, loud_end - 20000, loud_end) > 0.2)
                break;
        }
        out->set_master_volume(0.0f);
        SDL_Delay(500);
        const std::size_t end = std::filesystem::file_size(path);
        // 0.5 * 2/pi of full scale while it plays; the volume glides down, then silence.
        EXPECT_GT(level(path, loud_end - 20000, loud_end), 0.2);
        EXPECT_LT(level(path, end - 20000, end), 0.001);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(path);
}

// Music kept in the cache folder plays exactly the samples made, around its loop: made and
// kept on a first run, read from the cache on the next (not made again), made again when its
// file is damaged, and played from memory when the cache folder cannot be written.
TEST(Audio, KeptMusicPlaysTheSamplesMadeAndAnythingAmissIsMadeAgain) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(::testing::TempDir()) / ("nerilune_kept_" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const std::string out_path = (base / "out.raw").string();
    const std::string cache = (base / "cache").string();
    std::ofstream(base / "file") << "in the way";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out_path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);

    // A piece whose samples never repeat within it, so where the output is in it is certain.
    const double seconds = 0.2;
    const std::size_t n = static_cast<std::size_t>(seconds * kAudioRate) * 2;
    auto made = std::make_shared<std::atomic<int>>(0);
    ClipSource source{"bgm1", ClipKind::music, seconds, in_one_block([n, made] {
                          ++*made;
                          std::vector<float> s(n);
                          for (std::size_t i = 0; i < n; ++i)
                              s[i] = static_cast<float>((i * 7919) % 20011) / 20011.0f - 0.5f;
                          return s;
                      }),
                      0x5eed};
    const Pcm pcm(render_whole(source));
    *made = 0;

    struct Run {
        const char* what;
        std::string folder;
        std::function<void()> before;
        const char* note;  // expected among the notes ("" for none)
        int makes;
    };
    const std::vector<Run> runs = {
        {"first run", cache, [] {}, "not kept yet; making it", 1},
        {"returning", cache, [] {}, "", 0},
        {"damaged", cache,
         [&] {
             std::fstream f(fs::path(cache) / "bgm1.pcm", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(1000);
             f.write("\x7f\x7f", 2);
         },
         "is damaged", 1},
        {"cannot be written", (base / "file" / "cache").string(), [] {}, "cannot keep it", 1},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        run.before();
        const int made_before = *made;
        std::vector<std::string> notes;
        std::vector<std::int16_t> out;
        {
            std::unique_ptr<AudioOutput> audio = open_sdl_audio(
                [&notes](const std::string& t) { notes.push_back(t); }, run.folder);
            const ClipId bgm = audio->clips().add(source);
            int owner = 0;
            audio->play(bgm, true, 1.0f, &owner);  // as the game does: before the sounds are made
            audio->clips_registered();
            // Past its fade-in, then two whole laps of the loop.
            for (int waited = 0; waited < 20000; waited += 50) {
                SDL_Delay(50);
                std::ifstream f(out_path, std::ios::binary);
                std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
                out.assign(bytes.size() / 2, 0);
                std::memcpy(out.data(), bytes.data(), out.size() * 2);
                const auto loud = std::find_if(out.begin(), out.end(), [](std::int16_t v) { return v != 0; });
                if (loud != out.end() && out.end() - loud > static_cast<std::ptrdiff_t>(8192 + 2 * n)) {
                    out.erase(out.begin(), loud + 8192);
                    break;
                }
            }
            audio->set_master_volume(1.0f);  // hands over the notes
        }
        ASSERT_GE(out.size(), 2 * n);
        EXPECT_EQ(*made - made_before, run.makes);
        if (*run.note) {
            bool found = false;
            for (const std::string& t : notes)
                found = found || t.find(run.note) != std::string::npos;
            EXPECT_TRUE(found) << (notes.empty() ? "no notes" : notes[0]);
        } else {
            EXPECT_TRUE(notes.empty()) << notes[0];
        }
        auto wrong_from = [&](std::size_t phase, std::size_t count) {
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < count; ++i)
                wrong += out[i] != pcm[(phase + i) % n];
            return wrong;
        };
        std::size_t phase = 0;
        while (phase < n && wrong_from(phase, 64) != 0)
            phase += 2;
        ASSERT_LT(phase, n) << "the output is not the piece";
        EXPECT_EQ(wrong_from(phase, 2 * n), 0u);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    fs::remove_all(base);
}

}  // namespace
}  // namespace nl
