/*
 * Plays both ad networks inside the game: loads are timers, and ads are banners and cards drawn by
 * the engine. One Stage is shared by both networks, and a ticker object drives it once a frame,
 * running posted events first and then the callbacks of loads that have ended. A load's callback
 * marks its ad ready, puts up the banner or reports the failure. Owners may drop a first-network
 * ad object whenever they like, so its callbacks carry a weak token and test it before touching
 * the object.
 */
#include "platform/ads/simulated_ads.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/ads/ad_views.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace nl::ads {

namespace {

using Held = HeldObject;

// Calls a copy of an event, so that the handler may drop the ad object that sent it.
template <class F, class... Args>
void fire(const F& event, Args&&... args) {
    // An event that nobody set is an empty function, which tests false and is skipped.
    if (F copy = event) copy(std::forward<Args>(args)...);
}

class Stage;

// Ends the networks' loads and delivers their events, once a frame, on the main loop.
class AdTicker final : public Component {
public:
    // Null once the Stage has gone; on_frame then does nothing.
    Stage* stage = nullptr;
    void on_frame() override;
};

// What both simulated networks share: the engine they draw in, loads in progress, events
// waiting for the next frame, and the one full-screen card.
class Stage {
public:
    using Done = std::function<void(const std::string& error)>;  // empty error: filled

    Stage(Engine& e, const SimulatedSettings& s) : engine(e), settings(s) {}
    // Whatever is still on the screen goes with the networks.
    ~Stage() {
        if (ticker_.alive(engine)) {
            // The link is cut before the object is destroyed, so a ticker that still gets a frame
            // finds null instead of a dead stage.
            if (auto* t = ticker_.object->get<AdTicker>()) t->stage = nullptr;
            ticker_.object->destroy();
        }
        if (card_showing()) {
            if (auto* card = card_.object->get<AdCard>()) {
                // The card's handlers refer to the stage and its ads, so they are cleared before
                // the card goes and this removal reports no closing.
                card->on_earned = nullptr;
                card->on_closed = nullptr;
            }
            card_.object->destroy();
        }
    }
    // Ad objects and both networks hold references to this one stage, and the ticker a pointer, so
    // it must not be copied.
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // A load that ends after the settable time: it fills, or fails with the reason. In the
    // mode without a network it never ends.
    int start_load(bool well_formed, Done done) {
        // Ids start at 1, which leaves 0 free to mean "no load" in the ads' own fields.
        const int id = next_id_++;
        // The id is still handed out though nothing is queued. The second network keeps it as a
        // load in progress and so does not ask again.
        if (settings.mode == SimulatedMode::off) return id;
        ensure_ticker();
        loads_.push_back({id, settings.load_seconds, well_formed, std::move(done)});
        return id;
    }
    void cancel_load(int id) {
        // Removes a queued load together with its callback. An id of 0 matches nothing, so callers
        // need not check whether a load is running.
        std::erase_if(loads_, [id](const Load& l) { return l.id == id; });
    }
    // Runs `fn` in the next frame's network step.
    void post(std::function<void()> fn) {
        // Without a ticker the queue would never be emptied, so one is made sure of first.
        ensure_ticker();
        posted_.push_back(std::move(fn));
    }

    void tick(double dt) {
        // Handlers may start loads and post events: work on what was there at the start.
        std::vector<std::function<void()>> now;
        // The swap leaves posted_ empty, so an event posted by a handler waits for the next tick.
        // A handler that posts again each time therefore cannot keep this one from ending.
        now.swap(posted_);
        std::vector<Load> ended;
        // A load of 1 second at 0.25 seconds a tick ends on the fourth tick.
        for (Load& l : loads_) l.left -= dt;
        for (auto it = loads_.begin(); it != loads_.end();) {
            if (it->left <= 0.0) {
                // Ended loads move to a list of their own before any callback runs, because a
                // callback may start or cancel loads and so change loads_ in the middle of the
                // walk.
                ended.push_back(std::move(*it));
                it = loads_.erase(it);
            } else {
                ++it;
            }
        }
        // Earlier posts go before the load callbacks. What those callbacks post in turn, such as
        // the second network's messages, arrives one tick later.
        for (auto& fn : now) fn();
        // The outcome is decided now and not when the load started, so a network lost in the
        // meantime counts.
        for (Load& l : ended) l.done(load_error(l.well_formed));
    }

    void log(const std::string& line) const {
        if (Log* l = engine.device().log) l->write(line);
    }
    bool japanese() const {
        const Device& d = engine.device();
        // The language hook may be unset; the ads are then in English.
        return d.system_language && d.system_language() == "Japanese";
    }
    bool card_showing() const {
        // A card that is being destroyed no longer counts, so another can take its place without
        // waiting for the object to disappear.
        return card_.alive(engine) && !card_.object->destroying();
    }
    // A full-screen card, or nullptr while another one is showing.
    AdCard* show_card(CardKind kind, double seconds) {
        if (card_showing()) return nullptr;
        // Cards and banners advance the same counter, so successive ads step through the rotation
        // whatever their kind. A refused card has returned above and uses up no entry.
        AdCard& card = make_card(engine, kind, seconds, house_ad(content_++), japanese(),
                                  settings.icons);
        card_.set(&card.object());
        return &card;
    }
    Object& show_banner() {
        return make_banner(engine, house_ad(content_++), japanese(), settings.icons);
    }

    Engine& engine;
    const SimulatedSettings settings;

private:
    struct Load {
        int id;
        double left;
        bool well_formed;
        Done done;
    };

    std::string load_error(bool well_formed) const {
        // The order picks the reason when several apply: failing mode comes first, then the
        // network, then the id. A malformed id with the network down gives "Network error". The
        // empty string at the end means the load filled.
        if (settings.mode == SimulatedMode::failing) return "No fill";
        const Device& d = engine.device();
        if (d.network_reachable && !d.network_reachable()) return "Network error";
        if (!well_formed) return "Invalid request";
        return {};
    }

    void ensure_ticker() {
        // Made on first need and again should the object have gone. It is kept across scenes so
        // that loads and events survive a scene change.
        if (ticker_.alive(engine)) return;
        Object& o = engine.create("ad_network");
        engine.keep_across_scenes(o);
        o.add<AdTicker>().stage = this;
        ticker_.set(&o);
    }

    std::vector<Load> loads_;
    std::vector<std::function<void()>> posted_;
    int next_id_ = 1;
    int content_ = 0;
    Held ticker_;
    Held card_;
};

void AdTicker::on_frame() {
    if (stage) stage->tick(engine().delta_time());
}

// Handlers that an ad object hands to the stage check this first: the owner may have dropped
// the ad since.
class Lifetime {
public:
    // The ad object holds the one lasting strong reference, so each watch expires along with it.
    // The number inside is not used.
    std::weak_ptr<int> watch() const { return token_; }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// --- the first network

class SimBanner final : public BannerView, Lifetime {
public:
    SimBanner(Stage& s, bool well_formed) : stage_(s), well_formed_(well_formed) {}
    // Dropping the banner takes its strip off the screen. The interstitial and the video differ: a
    // card already showing stays up and only their events stop.
    ~SimBanner() override { destroy(); }

    void load(const AdRequest&) override {
        if (destroyed_) return;
        // A new request replaces the one still running, so a banner has one load in the queue at
        // most.
        stage_.cancel_load(load_);
        load_ = stage_.start_load(well_formed_, [this, w = watch()](const std::string& error) {
            // This test must stay ahead of the rest: the lambda's other lines use members of the
            // banner.
            if (w.expired()) return;
            load_ = 0;
            if (!error.empty()) {
                stage_.log("Ad load failed: banner (" + error + ")");
                fire(on_failed_to_load, AdError{error});
                return;
            }
            // A reload keeps a strip that is already up, with the same content, and only fires
            // on_loaded again.
            if (!view_.alive(stage_.engine)) {
                Object& view = stage_.show_banner();
                view.get<BannerClick>()->clicked = [this, w2 = watch()] {
                    if (w2.expired()) return;
                    stage_.log("Ad opened: banner");
                    fire(on_opening);
                    // The closing is posted so that it comes in a later network step than the
                    // opening. It takes a watch of its own because the banner may be dropped in
                    // between.
                    stage_.post([this, w3 = watch()] {
                        if (w3.expired()) return;
                        stage_.log("Ad closed: banner");
                        fire(on_closed);
                    });
                };
                view_.set(&view);
                stage_.log("Ad shown: banner");
            }
            fire(on_loaded);
        });
    }
    void destroy() override {
        stage_.cancel_load(load_);
        load_ = 0;
        // Final for this object: a later load returns at once, and a new banner has to be created
        // instead.
        destroyed_ = true;
        if (view_.alive(stage_.engine)) view_.object->destroy();
        view_.set(nullptr);
    }
    float height_in_pixels() const override { return kBannerHeight; }
    float width_in_pixels() const override { return kScreenWidth; }

private:
    Stage& stage_;
    bool well_formed_;
    bool destroyed_ = false;
    int load_ = 0;
    Held view_;
};

class SimInterstitial final : public InterstitialAd, Lifetime {
public:
    SimInterstitial(Stage& s, bool well_formed) : stage_(s), well_formed_(well_formed) {}
    ~SimInterstitial() override { stage_.cancel_load(load_); }

    void load(const AdRequest&) override {
        // A filled ad is kept until it is shown; asking again before then does nothing.
        if (destroyed_ || loaded_) return;
        stage_.cancel_load(load_);
        load_ = stage_.start_load(well_formed_, [this, w = watch()](const std::string& error) {
            if (w.expired()) return;
            load_ = 0;
            if (!error.empty()) {
                fire(on_failed_to_load, AdError{error});
                return;
            }
            // The interface has no event for a filled interstitial, so the owner learns of it by
            // asking is_loaded.
            loaded_ = true;
        });
    }
    bool is_loaded() const override { return loaded_ && !destroyed_; }
    void show() override {
        if (!is_loaded()) {
            stage_.log("Ad not shown: the first network's interstitial is not loaded");
            return;
        }
        AdCard* card = stage_.show_card(CardKind::interstitial, stage_.settings.interstitial_seconds);
        if (!card) {
            stage_.log("Ad not shown: another ad is on the screen");
            return;
        }
        // Cleared only once a card is up, so a refusal above leaves the ad loaded for another try.
        loaded_ = false;
        stage_.log("Ad shown: first network interstitial");
        // The stage is captured separately because the closing is logged even when the ad object
        // has gone and its stage_ can no longer be read.
        card->on_closed = [this, w = watch(), &stage = stage_](bool) {
            stage.log("Ad closed: first network interstitial");
            if (!w.expired()) fire(on_closed);
        };
    }
    void destroy() override {
        stage_.cancel_load(load_);
        load_ = 0;
        loaded_ = false;
        destroyed_ = true;
    }

private:
    Stage& stage_;
    bool well_formed_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int load_ = 0;
};

class SimRewarded final : public RewardedAd, Lifetime {
public:
    SimRewarded(Stage& s, bool well_formed) : stage_(s), well_formed_(well_formed) {}
    ~SimRewarded() override { stage_.cancel_load(load_); }

    void load(const AdRequest&) override {
        // One object serves one showing. After that load does nothing, and the next video needs a
        // new object.
        if (loaded_ || used_) return;
        stage_.cancel_load(load_);
        load_ = stage_.start_load(well_formed_, [this, w = watch()](const std::string& error) {
            if (w.expired()) return;
            load_ = 0;
            if (!error.empty()) {
                stage_.log("Ad load failed: first network rewarded video (" + error + ")");
                return;
            }
            loaded_ = true;
            fire(on_loaded);
        });
    }
    bool is_loaded() const override { return loaded_; }
    void show() override {
        // An ad that is not loaded never asks for a card, so it uses up no house ad.
        AdCard* card = loaded_ ? stage_.show_card(CardKind::rewarded, stage_.settings.video_seconds)
                               : nullptr;
        if (!card) {
            const std::string why =
                loaded_ ? "another ad is on the screen" : "the rewarded video is not loaded";
            stage_.log("Ad not shown: " + why);
            // Posted so that the failure does not arrive from inside show. If another ad was in
            // the way, loaded_ stays true and show can be tried again.
            stage_.post([this, w = watch(), why] {
                if (!w.expired()) fire(on_failed_to_show, AdError{why});
            });
            return;
        }
        loaded_ = false;
        used_ = true;
        stage_.log("Ad shown: first network rewarded video");
        stage_.post([this, w = watch()] {
            if (!w.expired()) fire(on_opening);
        });
        // Runs when the countdown ends, while the card is still up, so the reward event comes
        // before on_closed.
        card->on_earned = [this, w = watch(), &stage = stage_] {
            stage.log("Ad reward earned: first network rewarded video");
            if (!w.expired()) fire(on_user_earned_reward, Reward{10.0, "reward"});
        };
        // on_closed fires with or without a reward and does not say which. The owner can tell by
        // whether on_user_earned_reward came first.
        card->on_closed = [this, w = watch(), &stage = stage_](bool earned) {
            stage.log(earned ? "Ad closed: first network rewarded video, after its reward"
                             : "Ad closed: first network rewarded video, early: no reward");
            if (!w.expired()) fire(on_closed);
        };
    }

private:
    Stage& stage_;
    bool well_formed_;
    bool loaded_ = false;
    bool used_ = false;  // a rewarded video is shown once
    int load_ = 0;
};

class SimFirst final : public FirstNetwork {
public:
    explicit SimFirst(Stage& s) : stage_(s) {}
    void initialize(std::function<void()> done) override {
        switch (stage_.settings.mode) {
            case SimulatedMode::simulated:
                stage_.log("Ads: simulated networks that fill every request");
                break;
            case SimulatedMode::off:
                stage_.log("Ads: off, no ad network");
                // Returns without posting done, so in this mode the network never becomes ready,
                // just as its loads never end.
                return;
            case SimulatedMode::failing:
                stage_.log("Ads: simulated networks whose every load fails");
                break;
        }
        // Posted so that done runs in a later network step and not inside initialize; an empty one
        // is allowed.
        stage_.post([done = std::move(done)] {
            if (done) done();
        });
    }
    std::unique_ptr<BannerView> create_banner(std::string_view unit_id, AdSize,
                                              AdPosition) override {
        // A malformed id still yields a banner object. It shows only when the load ends, as
        // "Invalid request" if no other reason comes first.
        return std::make_unique<SimBanner>(stage_, unit_id_well_formed(unit_id));
    }
    std::unique_ptr<InterstitialAd> create_interstitial(std::string_view unit_id) override {
        return std::make_unique<SimInterstitial>(stage_, unit_id_well_formed(unit_id));
    }
    std::unique_ptr<RewardedAd> create_rewarded(std::string_view unit_id) override {
        return std::make_unique<SimRewarded>(stage_, unit_id_well_formed(unit_id));
    }

private:
    Stage& stage_;
};

// --- the second network

class SimSecond final : public SecondNetwork {
public:
    explicit SimSecond(Stage& s) : stage_(s) {}

    // Has to come before the loads: each takes the key's state as it is when the load starts.
    void set_sdk_key(std::string_view key) override { key_ok_ = sdk_key_well_formed(key); }
    void initialize() override {
        // A malformed key is only logged here; initialize does not stop the loads that follow.
        if (!key_ok_) stage_.log("Second network: the SDK key is not of the expected form");
    }
    void preload_interstitial() override {
        // Keeps at most one interstitial, either loading or ready, so repeated calls cost nothing.
        if (inter_ready_ || inter_load_ != 0) return;
        // No watch is needed here: this network and the stage belong to the same SimNetworks, and
        // the callback runs only from the stage's tick.
        inter_load_ = stage_.start_load(key_ok_, [this](const std::string& error) {
            inter_load_ = 0;
            inter_ready_ = error.empty();
            send(error.empty() ? "LOADEDINTER" : "LOADINTERFAILED " + error);
        });
    }
    void load_rewarded_interstitial() override {
        if (rewarded_ready_ || rewarded_load_ != 0) return;
        rewarded_load_ = stage_.start_load(key_ok_, [this](const std::string& error) {
            rewarded_load_ = 0;
            rewarded_ready_ = error.empty();
            send(error.empty() ? "LOADEDREWARDED" : "LOADREWARDEDFAILED " + error);
        });
    }
    void set_event_receiver(std::string object_name) override {
        receiver_ = std::move(object_name);
    }
    bool interstitial_ready() const override { return inter_ready_; }
    void show_interstitial() override {
        if (!inter_ready_) {
            stage_.log("Ad not shown: the second network has no interstitial ready");
            return;
        }
        AdCard* card =
            stage_.show_card(CardKind::interstitial, stage_.settings.interstitial_seconds);
        if (!card) {
            stage_.log("Ad not shown: another ad is on the screen");
            return;
        }
        // Frees the slot, so the next preload_interstitial starts a new load.
        inter_ready_ = false;
        stage_.log("Ad shown: second network interstitial");
        send("DISPLAYEDINTER");
        card->on_closed = [this](bool) {
            stage_.log("Ad closed: second network interstitial");
            send("HIDDENINTER");
        };
    }

private:
    // The message goes to the receiving object's AdEventReceiver components in the next frame.
    void send(std::string message) {
        stage_.post([this, message = std::move(message)] {
            // The receiver is looked up by name on delivery, not on sending. The message goes to
            // whichever object bears the name by then, and is dropped when there is none.
            Object* o = receiver_.empty() ? nullptr : stage_.engine.find(receiver_);
            if (!o) return;
            // Counts by index and reads the size anew on each pass, because a handler may add
            // components to this very object while the loop runs.
            for (std::size_t i = 0; i < o->components().size(); ++i)
                if (auto* r = dynamic_cast<AdEventReceiver*>(o->components()[i].get()))
                    r->on_ad_event(message);
        });
    }

    Stage& stage_;
    bool key_ok_ = false;
    bool inter_ready_ = false;
    bool rewarded_ready_ = false;
    int inter_load_ = 0;
    int rewarded_load_ = 0;
    std::string receiver_;
};

class SimNetworks final : public Networks {
public:
    SimNetworks(Engine& e, const SimulatedSettings& s)
        : stage_(e, s), first_(stage_), second_(stage_) {}
    FirstNetwork& first() override { return first_; }
    SecondNetwork& second() override { return second_; }
    bool full_screen_ad_showing() const override { return stage_.card_showing(); }

private:
    // Declared first because both networks are built with a reference to it; members are destroyed
    // in reverse, so it also outlives them.
    Stage stage_;
    SimFirst first_;
    SimSecond second_;
};

bool all_digits(std::string_view s) {
    // An empty view counts as all digits, so callers check the length themselves. The cast is
    // needed because isdigit is undefined for negative char values.
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// The match is exact, including case: "Off" gives nullopt, and the caller decides what an unknown
// word means.
std::optional<SimulatedMode> parse_simulated_mode(std::string_view word) {
    if (word == "simulated") return SimulatedMode::simulated;
    if (word == "off") return SimulatedMode::off;
    if (word == "failing") return SimulatedMode::failing;
    return std::nullopt;
}

std::string_view simulated_mode_name(SimulatedMode mode) {
    switch (mode) {
        case SimulatedMode::simulated:
            return "simulated";
        case SimulatedMode::off:
            return "off";
        case SimulatedMode::failing:
            return "failing";
    }
    // Reached only by a value outside the enumeration.
    return "simulated";
}

bool unit_id_well_formed(std::string_view id) {
    const std::size_t p = kUnitPrefix.size();
    // The length is tested first, so the index and both substr calls stay in range. After the
    // prefix come 16 digits, a slash and 10 digits, 27 characters in all.
    return id.size() == p + 16 + 1 + 10 && id.starts_with(kUnitPrefix) &&
           all_digits(id.substr(p, 16)) && id[p + 16] == '/' && all_digits(id.substr(p + 17));
}

bool sdk_key_well_formed(std::string_view key) {
    // Checks only the form, that is the length and letters, digits or hyphens; an underscore makes
    // it fail.
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
           });
}

std::unique_ptr<Networks> make_simulated_networks(Engine& engine,
                                                  const SimulatedSettings& settings) {
    // The settings are copied into the stage, but the engine is held by reference and must outlive
    // the returned networks.
    return std::make_unique<SimNetworks>(engine, settings);
}

}  // namespace nl::ads
