#include "app/app.h"

#include <future>

#include "app/desktop_share.h"
#include "app/save_notice.h"

#ifdef NERILUNE_HAVE_PHYSICS
#include "platform/physics.h"
#endif

namespace nl {

// The store file as it opens on a thread: every question waits for it first. Nothing asks
// before the first scene loads, so the file opens (a few milliseconds, more on a first run that
// creates it) while the sound and the window start.
class AppContext::OpeningStore final : public Prefs {
public:
    explicit OpeningStore(std::future<std::unique_ptr<Prefs>> opening)
        : opening_(std::move(opening)) {}

    Prefs& store() const {
        if (!store_) store_ = opening_.get();
        return *store_;
    }

    std::int32_t get_int(std::string_view key) const override { return store().get_int(key); }
    void set_int(std::string_view key, std::int32_t value) override {
        store().set_int(key, value);
    }
    std::string get_text(std::string_view key) const override { return store().get_text(key); }
    void set_text(std::string_view key, std::string_view value) override {
        store().set_text(key, value);
    }
    bool has(std::string_view key) const override { return store().has(key); }
    std::vector<Entry> entries() const override { return store().entries(); }
    void commit() override { store().commit(); }
    SaveState save_state() const override { return store().save_state(); }

private:
    mutable std::future<std::unique_ptr<Prefs>> opening_;
    mutable std::unique_ptr<Prefs> store_;
};

AppContext::AppContext(const AppSetup& setup, GameHooks hooks)
    : hooks_(std::move(hooks)), open_display_(setup.open_display), device_(setup.device) {
    store_ = setup.store;
    if (!store_) {
        auto opening = std::make_unique<OpeningStore>(
            std::async(std::launch::async | std::launch::deferred,
                       [path = data_path(device_.data_dir, kStoreFileName), log = device_.log,
                        aside = &moved_aside_] { return open_sqlite_prefs(path, *log, aside); }));
        opening_ = opening.get();
        own_store_ = std::move(opening);
        store_ = own_store_.get();
    }
    audio_ = setup.make_audio ? setup.make_audio() : nullptr;
    // No sound device: the clips still last as long as they would with one.
    if (!audio_) audio_ = std::make_unique<SilentAudio>();
    if (hooks_.register_clips) hooks_.register_clips(*audio_);
    device_.audio = audio_.get();
    engine_ = std::make_unique<Engine>(*store_, device_);
    engine_->random().reseed(setup.seed);
    ads::SimulatedSettings ad_settings = setup.ads;
    if (!ad_settings.icons) ad_settings.icons = hooks_.icon_named;
    ads_ = ads::make_simulated_networks(*engine_, ad_settings);
    device_.ads = ads_.get();
    ui_ = std::make_unique<UiSystem>(*engine_);
    engine_->set_input_system(ui_.get());
#ifdef NERILUNE_HAVE_PHYSICS
    physics_ = PhysicsWorld::create(*engine_);
    engine_->set_physics(physics_.get());
#endif
}

AppContext::~AppContext() {
    // Objects go first: their components still reach the world, the UI and the store.
    engine_->shutdown();
    device_.ads = nullptr;
    ads_.reset();
    engine_->set_renderer(nullptr);
    display_.reset();
    engine_->set_physics(nullptr);
    physics_.reset();
    engine_->set_input_system(nullptr);
    ui_.reset();
    engine_.reset();
    own_store_.reset();
    audio_.reset();
}

bool AppContext::open_window(const DisplayOptions& options, std::string& error) {
    DisplayOptions with_looks = options;
    if (!with_looks.looks && hooks_.register_looks) {
        looks_ = LookLibrary{};
        std::string why;
        if (!hooks_.register_looks(looks_, why)) {
            error = "the game's looks do not register: " + why;
            return false;
        }
        with_looks.looks = &looks_;
    }
    if (open_display_) {
        display_ = open_display_(*engine_, *ui_, with_looks, error);
    } else {
#ifdef NERILUNE_HAVE_WINDOW
        display_ = open_sdl_display(*engine_, *ui_, with_looks, error);
#else
        error = "this build has no window (built without SDL)";
#endif
    }
    if (!display_) return false;
    engine_->set_renderer(display_.get());
    // The sounds are made once the first frame is on the screen, not while it is drawn.
    display_->after_first_frame([a = audio_.get()] { a->clips_registered(); });
    Display* d = display_.get();
    device_.capture_screen = [d](const std::string& path) { return d->save_screenshot(path); };
    device_.set_busy = [d](bool on) { d->set_busy(on); };
    // Scripts keep their own share service, which only logs.
    if (!device_.share)
        device_.share = [this](const ShareRequest& r) {
            share_on_desktop(r, *engine_, display_.get(),
                             hooks_.display_japanese && hooks_.display_japanese(device_));
        };
    return true;
}

const std::string& AppContext::store_moved_aside_to() const {
    if (opening_) opening_->store();  // written by the opening
    return moved_aside_;
}

void AppContext::start() {
    if (started_) return;
    started_ = true;
    if (!display_) audio_->clips_registered();  // no frame to wait for
    if (hooks_.register_scenes) hooks_.register_scenes(*engine_);
    engine_->load_scene_now(engine_->first_scene());
    if (!store_moved_aside_to().empty())
        show_save_notice(*engine_, moved_aside_,
                         hooks_.display_japanese && hooks_.display_japanese(device_));
    watch_saving(*engine_, [this] {
        return hooks_.display_japanese && hooks_.display_japanese(device_);
    });
    // What the first scene wrote (a first run's defaults) lands whole before the first frame.
    store_->commit();
}

FieldTable AppContext::fields() {
    return hooks_.fields ? hooks_.fields(*engine_) : FieldTable{};
}

}  // namespace nl
