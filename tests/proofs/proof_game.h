// The real game, headless, on a store the proofs choose: the soak, the kill campaign and the
// fuzz target play it the way the script driver does, without a script.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_hooks.h"
#include "platform/headless/headless.h"
#include "platform/ui.h"
#include "state/score.h"

namespace nl::proofs {

// A returning player with six jellyfish in tank 1, the tutorial done and points to spend.
inline void write_sample_save(Prefs& p) {
    p.set_int("st_start01", 1);
    p.set_int("tutorial", 100);
    p.set_int("score_point", 24000);
    p.set_text("count_t", "60");
    for (const char* key : {"kurage1_1_p", "kurage1_2_p", "kurage2_1_p", "kurage4_1_p",
                            "kurage6_1_p", "kurage7_1_p"})
        p.set_int(key, 2);
    p.set_int("k_01syoji", 2);
    for (const char* key : {"k_02syoji", "k_04syoji", "k_06syoji", "k_07syoji"})
        p.set_int(key, 1);
    p.set_int("sui_max_1", 8);
    p.commit();
}

class ProofGame {
public:
    // On the store file in `data_dir`, or on `store` when given (it must outlive the game).
    ProofGame(const std::string& data_dir, std::uint64_t seed, Prefs* store = nullptr)
        : hooks_(game_hooks()), clock_(*parse_iso_local("2025-01-01T12:00:00")) {
        setup_.device = make_headless_device(clock_, answers_, log_, data_dir);
        setup_.seed = seed;
        setup_.store = store;
        // A new run in this process: nothing of an earlier one's class state carries over.
        if (hooks_.reset_class_state) hooks_.reset_class_state();
        open();
    }
    ~ProofGame() { app_.reset(); }
    ProofGame(const ProofGame&) = delete;
    ProofGame& operator=(const ProofGame&) = delete;

    AppContext& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    FrameClock& clock() { return clock_; }
    Log& log() { return log_; }
    score* state() { return score::find(engine()); }

    void frame() {
        if (paused_) {
            clock_.advance_frames(1);
            return;
        }
        run_headless_frame(engine(), clock_);
        ++frames_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    std::int64_t frames_run() const { return frames_; }

    void tap(float x, float y) {
        PointerInput& p = engine().pointer();
        p.position = Vec2(x, y);
        p.down = p.held = true;
        frame();
        p.up = true;
        p.held = false;
        frame();
    }
    void pause(bool on) {
        paused_ = on;
        engine().pause(on);
    }
    bool paused() const { return paused_; }
    // As if killed and started again on the same store.
    void restart() {
        app_.reset();
        if (hooks_.reset_class_state) hooks_.reset_class_state();
        open();
    }
    // Whatever can be clicked now, as the driver's `click` sees it.
    std::vector<Object*> clickables() {
        std::vector<Object*> out;
        for (Object* o : engine().all_objects()) {
            if (!o->active_in_hierarchy() || o->destroying()) continue;
            const UiRect* r = o->get<UiRect>();
            if ((r && r->hit_target) || o->get<Button>()) out.push_back(o);
        }
        return out;
    }
    bool click(const std::string& name) {
        for (Object* o : clickables()) {
            if (o->name() != name) continue;
            app_->ui().click(*o);
            return true;
        }
        return false;
    }
    // From the first scene into the aquarium; false when it does not get there.
    bool enter_aquarium() {
        for (int i = 0; i < 600 && engine().active_scene() != "main_s"; ++i) {
            if (i % 30 == 0) click("start");
            frame();
        }
        return engine().active_scene() == "main_s";
    }

private:
    void open() {
        paused_ = false;
        app_ = std::make_unique<AppContext>(setup_, hooks_);
        app_->start();
    }

    GameHooks hooks_;
    FrameClock clock_;
    HeadlessAnswers answers_;
    Log log_;
    AppSetup setup_;
    std::unique_ptr<AppContext> app_;
    bool paused_ = false;
    std::int64_t frames_ = 0;
};

}  // namespace nl::proofs
