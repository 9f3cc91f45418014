// Pointer dispatch of the UI toolkit: hit testing, press, release and click.

#include "platform/ui.h"
#include "test_engine_support.h"

namespace nl::testing {
namespace {

using nl::testing::PrintTo;

// Logs "<object>.<event>" for the pointer events, and "frame" from its on_frame.
class Pointer : public Component {
public:
    // The flag is off by default, so on_frame stays silent and the logs hold pointer events alone;
    // only a test that needs to place events around on_frame turns it on.
    explicit Pointer(Calls& calls, bool frame_marks = false)
        : calls_(calls), frame_marks_(frame_marks) {}
    void on_pointer_press() override { note("press"); }
    void on_pointer_release() override { note("release"); }
    void on_click() override { note("click"); }
    void on_frame() override {
        if (frame_marks_) calls_.add("frame");
    }

private:
    // The prefix is the name given to engine.create, so renaming an object in a test also changes
    // the log line that test expects.
    void note(const char* e) { calls_.add(object().name() + "." + e); }
    Calls& calls_;
    bool frame_marks_;
};

class UiTest : public EngineTest {
protected:
    UiTest() {
        engine.set_input_system(&ui);
        frames(1, false);
    }
    // Makes an object that can be both found and heard: the rect decides where it is hit, the
    // Pointer logs what it receives. With a parent, the rect is placed relative to that parent.
    Object& panel(const std::string& name, Rect r, bool hit, Object* parent = nullptr) {
        Object& o = engine.create(name, parent);
        o.add<UiRect>(r, hit);
        o.add<Pointer>(calls);
        return o;
    }
    // One frame with the pointer going down and/or up at `at`.
    void pointer_frame(Vec2 at, bool down, bool up) {
        PointerInput& p = engine.pointer();
        p.position = at;
        p.down = down;
        p.up = up;
        // Nothing is carried over between calls: down alone gives held, down with up does not, and
        // neither leaves it false even while an earlier press still waits for its release.
        p.held = down && !up;
        engine.frame(kFrame);
    }
    // Takes two frames, so the press is handled in an earlier frame than the release.
    void tap(Vec2 at) {
        pointer_frame(at, true, false);
        pointer_frame(at, false, true);
    }
    // The engine is a base class member and so exists before this is built; this in turn is built
    // before the constructor body hands its address to the engine.
    UiSystem ui{engine};
};

TEST_F(UiTest, TopMostHitTargetWins) {
    Object& back = panel("back", {0, 0, 720, 1280}, true);
    Object& button = panel("button", {100, 100, 200, 100}, true, &back);
    Object& label = engine.create("label", &button);  // drawn on top, takes no hits
    const UiRect& label_rect = label.add<UiRect>(Rect{0, 0, 200, 100}, false);
    Object& later = panel("later", {250, 150, 200, 100}, true);  // a later root, on top
    // The label covers the whole button on screen but is no hit target, so the search goes on to
    // the button below it. The button in turn wins over its parent, which also holds the point.
    EXPECT_EQ(ui.hit_test({150, 150}), &button);
    // The button spans x 100 to 300 and y 100 to 200, the later panel x 250 to 450 and y 150 to
    // 250. The point lies in both, and the later root wins.
    EXPECT_EQ(ui.hit_test({260, 160}), &later);
    EXPECT_EQ(ui.hit_test({50, 50}), &back);
    EXPECT_EQ(ui.hit_test({710, 1279}), &back);
    EXPECT_EQ(ui.hit_test({720, 1280}), nullptr);   // right and bottom edges are outside
    EXPECT_EQ(label_rect.screen_rect().x, 100.0f);  // children place inside parents

    tap({150, 150});
    // The back panel has a Pointer too and lies under the tap, yet logs nothing: events go to the
    // object hit and are not passed up to its parent.
    EXPECT_EQ(calls.line(), "button.press button.release button.click");
}

TEST_F(UiTest, HiddenObjectsNeitherHitNorBlock) {
    Object& back = panel("back", {0, 0, 720, 1280}, true);
    Object& cover = engine.create("cover");
    UiRect& cover_rect = cover.add<UiRect>(Rect{0, 0, 720, 1280}, true);
    cover.add<Pointer>(calls);
    Object& inner = panel("inner", {10, 10, 100, 100}, true, &cover);
    EXPECT_EQ(ui.hit_test({50, 50}), &inner);
    cover.set_active(false);
    // Switching off the cover takes its child out as well, though the child's own active flag was
    // not touched.
    EXPECT_EQ(ui.hit_test({50, 50}), &back);
    cover.set_active(true);
    cover_rect.alpha = 0.0f;  // faded out by a panel animation
    // The same holds for alpha: only the cover's rect is at 0, but its child can no longer be hit
    // either.
    EXPECT_EQ(ui.hit_test({50, 50}), &back);
    cover_rect.alpha = 1.0f;
    inner.set_active(false);
    EXPECT_EQ(ui.hit_test({50, 50}), &cover);
    tap({50, 50});
    EXPECT_EQ(calls.line(), "cover.press cover.release cover.click");
}

struct ClickCase {
    const char* name;
    Vec2 press, release;
    const char* expected;
};

class UiClick : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

// The middle frame moves the pointer halfway without a button change. For ReleasedOnAnother that
// is (110, 10), in the gap between a, which ends at x 100, and b, which starts at 200. The release
// still goes to a, where the press began, and b logs nothing.
TEST_P(UiClick, ClickNeedsPressAndReleaseOnTheSameObject) {
    panel("a", {0, 0, 100, 100}, true);
    panel("b", {200, 0, 100, 100}, true);
    pointer_frame(GetParam().press, true, false);
    pointer_frame((GetParam().press + GetParam().release) * 0.5f, false, false);
    pointer_frame(GetParam().release, false, true);
    EXPECT_EQ(calls.line(), GetParam().expected);
    // The press must be forgotten wherever the pointer came up, or it would leak into the next
    // one.
    EXPECT_EQ(ui.pressed(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiClick,
    ::testing::Values(ClickCase{"SameObject", {10, 10}, {90, 90}, "a.press a.release a.click"},
                      ClickCase{"ReleasedOnAnother", {10, 10}, {210, 10}, "a.press a.release"},
                      ClickCase{"ReleasedOnNothing", {10, 10}, {10, 500}, "a.press a.release"},
                      ClickCase{"PressedOnNothing", {10, 500}, {10, 10}, ""}),
    CaseName());

TEST_F(UiTest, PressAndReleaseInOneFrameStraddleOnFrame) {
    panel("a", {0, 0, 100, 100}, true);
    engine.create("watcher").add<Pointer>(calls, true);
    frames(1, false);
    // Drops what the watcher may have logged in the frame before, so that the line below holds one
    // frame's order only.
    calls.clear();
    pointer_frame({50, 50}, true, true);
    // With both flags set in one frame, the press comes before on_frame and the release and click
    // after it, so game code still gets to run once in between.
    EXPECT_EQ(calls.line(), "a.press frame a.release a.click");
}

TEST_F(UiTest, DisabledButtonGetsNoClick) {
    Object& a = panel("a", {0, 0, 100, 100}, true);
    Button& b = a.add<Button>();
    b.interactable = false;
    pointer_frame({50, 50}, true, false);
    // A button that is not interactable still tracks being held, and the object's other components
    // still get press and release. Only the click is withheld.
    EXPECT_TRUE(b.held);
    pointer_frame({50, 50}, false, true);
    EXPECT_FALSE(b.held);
    EXPECT_EQ(calls.line(), "a.press a.release");
}

TEST_F(UiTest, ObjectDestroyedWhilePressedIsForgotten) {
    Object& a = panel("a", {0, 0, 100, 100}, true);
    pointer_frame({50, 50}, true, false);
    a.destroy();
    // Runs one frame after destroy, so the release arrives when the object is gone; it must log
    // nothing and must not reach the old object.
    frames(1, false);
    pointer_frame({50, 50}, false, true);
    EXPECT_EQ(calls.line(), "a.press");
}

// Hover follows the pointer's moves; a press hit-tests where it is, even over a panel that
// opened under a pointer at rest.
TEST_F(UiTest, HoverFollowsMovesAndAPressFindsWhatIsUnderItNow) {
    struct Hover : Component {
        Calls* calls = nullptr;
        void on_hover_in() override { calls->add(object().name() + ".in"); }
        void on_hover_out() override { calls->add(object().name() + ".out"); }
    };
    panel("a", {0, 0, 100, 100}, true).add<Hover>().calls = &calls;
    pointer_frame({50, 50}, false, false);
    // A second frame at the same spot must not log another "a.in".
    pointer_frame({50, 50}, false, false);
    pointer_frame({500, 500}, false, false);
    EXPECT_EQ(calls.line(), "a.in a.out");
    calls.clear();

    panel("b", {450, 450, 100, 100}, true).add<Hover>().calls = &calls;
    // The pointer has not moved since b opened under it. The expected line fixes only that b.in
    // comes before b.press, not which of the two frames brings it.
    pointer_frame({500, 500}, false, false);
    pointer_frame({500, 500}, true, false);
    pointer_frame({500, 500}, false, true);
    EXPECT_EQ(calls.line(), "b.in b.press b.release b.click");
}

// The window asks for the active text input every frame: fields that come, go, hide or take the
// focus between two asks are seen at the next one.
TEST_F(UiTest, TheActiveTextInputFollowsFieldsAddedHiddenFocusedAndDestroyed) {
    EXPECT_EQ(ui.active_text_input(), nullptr);
    Object& a = engine.create("a");
    TextInput& ta = a.add<TextInput>();
    frames(1, false);
    EXPECT_EQ(ui.active_text_input(), &ta);
    Object& b = engine.create("b");
    TextInput& tb = b.add<TextInput>();
    frames(1, false);
    EXPECT_EQ(ui.active_text_input(), &ta) << "the first one while none has the focus";
    tb.focused = true;
    // No frame runs after the focus is set: the answer must change at once.
    EXPECT_EQ(ui.active_text_input(), &tb);
    b.set_active(false);
    frames(1, false);
    // The hidden field keeps its focused flag, so being visible has to count before focus does.
    EXPECT_EQ(ui.active_text_input(), &ta) << "a hidden field is not active";
    b.set_active(true);
    a.destroy();
    // Asked before the next frame, while the first field is still on its way out.
    EXPECT_EQ(ui.active_text_input(), &tb) << "one being destroyed is passed over";
    frames(1, false);
    b.destroy();
    frames(1, false);
    EXPECT_EQ(ui.active_text_input(), nullptr) << "a freed field is forgotten";
}

}  // namespace
}  // namespace nl::testing
