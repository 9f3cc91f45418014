#include "state/score.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/device.h"
#include "platform/prefs.h"
#include "state/ad_networks.h"
#include "state/ad_sound.h"
#include "state/cooldown_end.h"
#include "state/language.h"
#include "state/saved_keys.h"

namespace nl {

namespace {
constexpr int kFirstRunPoints = 1500;
constexpr int kMaxPoints = std::numeric_limits<int>::max();
}  // namespace

score* score::find(Engine& e) {
    return e.find_component<score>("score");
}

void score::save(std::string_view key, int value) const {
    engine().prefs().set_int(key, value);
}

void score::save_text(std::string_view key, std::string_view value) const {
    engine().prefs().set_text(key, value);
}

void score::save_time(std::string_view key, Ticks t) const {
    save_text(key, keys::time_text(t));
    save(keys::utc_offset_key(key), static_cast<int>(utc_offset_seconds(t)));
}

void score::add_points(int amount) {
    // Kept within what a saved whole number holds: 2147483647 points stay 2147483647.
    const long long sum = static_cast<long long>(score_point) + amount;
    score_point = static_cast<int>(std::clamp<long long>(sum, 0, kMaxPoints));
    save(keys::score_point, score_point);
}

void score::set_constants() {
    for (const catalogue::Kind& k : catalogue::kKindTable) {
        const auto i = static_cast<std::size_t>(k.number);
        k_price[i] = k.price;
        k_syoji_m[i] = k.individuals;
        s_tuch_k[i] = k.tap_points;
        s_time_k[i] = k.tick_points;
    }
    for (const catalogue::Background& b : catalogue::kBackgroundTable)
        if (b.number > 0) bg_nedan[static_cast<std::size_t>(b.number)] = b.price;
    suisou_m = catalogue::kExtraTanksMax;
    end_bust = 60.0f;
    bust_time = 1.0f;
    sl_time = 7200.0;
    def_t = 1.0f;
    bust_t = 0.1f;
}

void score::on_create() {
    set_constants();
    engine().keep_across_scenes(object());
    st_start01 = engine().prefs().get_int(keys::st_start01);
    if (st_start01 == 0 && save_exists(engine().prefs())) {
        // A first run would write its defaults over the whole save.
        if (Log* log = engine().device().log)
            log->write("st_start01: the saved game's marker cannot be read; loading the save "
                       "as it is instead of starting a new game");
        st_start01 = 1;
        save(keys::st_start01, 1);
    }
    if (st_start01 != 0) {
        load();
    } else {
        first_run();
    }
    // A second state object (the first scene loaded again) has read the store like the first,
    // but the first one's memory is what counts.
    if (instance(engine()) != this) {
        object().destroy();
        return;
    }
    engine().keep_across_scenes(object());
    sui_neda();
}

namespace {

// A loaded whole number is used only within the range the game can use; anything else is
// replaced by a sound value, with a log line saying which.
class Checked {
public:
    Checked(const Prefs& p, Log* log) : p_(p), log_(log) {}
    int value(std::string_view key, int lo, int hi, int replacement) const {
        const int v = p_.get_int(key);
        if (v >= lo && v <= hi) return v;
        note(key, std::to_string(v), std::to_string(lo) + ".." + std::to_string(hi),
             std::to_string(replacement));
        return replacement;
    }
    int clamped(std::string_view key, int lo, int hi) const {
        const int v = p_.get_int(key);
        return value(key, lo, hi, v < lo ? lo : hi);
    }
    int flag(std::string_view key) const { return value(key, 0, 1, 0); }
    void note(std::string_view key, const std::string& found, const std::string& range,
              const std::string& used) const {
        if (log_)
            log_->write(std::string(key) + ": saved value " + found + " is outside " + range +
                        "; using " + used);
    }

private:
    const Prefs& p_;
    Log* log_;
};

// "count_t" is whole seconds from 1 to 60: a feeding resumes from it, the next one starts from
// it. Outside that, a feeding under way goes on from the nearest second that can be counted,
// and any other is a full feeding.
float loaded_count_t(const Prefs& p, Log* log, const Checked& c, int bust_on, float end_bust) {
    const std::string text = p.get_text(keys::count_t);
    const std::optional<float> secs = keys::parse_seconds(text);
    const bool whole = secs && *secs >= 1.0f && *secs <= end_bust && std::floor(*secs) == *secs;
    if (whole) return *secs;
    if (!secs) {
        if (log)
            log->write("count_t: saved text \"" + text + "\" is not a number, counting a full " +
                       keys::seconds_text(end_bust) + " s");
        return end_bust;
    }
    const float used = bust_on == 1 ? std::clamp(std::ceil(*secs), 1.0f, end_bust) : end_bust;
    c.note(keys::count_t, "\"" + text + "\"", "1.." + keys::seconds_text(end_bust),
           keys::seconds_text(used));
    return used;
}

}  // namespace

bool score::save_exists(const Prefs& p) {
    // The keys every first run writes: a store holding them has a saved game.
    return p.has(keys::st_start01) || p.has(keys::score_point) || p.has(keys::count_t) ||
           p.has(keys::tutorial);
}

void score::load() {
    const Prefs& p = engine().prefs();
    Log* log = engine().device().log;
    const Checked c(p, log);
    for (int n = 1; n <= 6; ++n)
        saisoku[static_cast<std::size_t>(n)] = c.flag(keys::saisoku(n));
    bust_on = c.flag(keys::bust_on);
    // Only 0 and 100 are ever saved. Anything else is damage, most likely of a finished
    // tutorial: taking it for 0 would set the player's points back to the first-run points.
    tutorial = p.get_int(keys::tutorial);
    if (tutorial != 0 && tutorial != 100) {
        c.note(keys::tutorial, std::to_string(tutorial), "0 or 100", "100");
        tutorial = 100;
    }
    for (int b = 1; b <= 7; ++b)
        bg[static_cast<std::size_t>(b)] = c.flag(keys::bg(b));
    for (int n = 1; n <= catalogue::kTanks; ++n)
        sui_bg[static_cast<std::size_t>(n)] = c.value(keys::sui_bg(n), 0, 7, 0);
    s_tuch = c.value(keys::s_tuch, 0, kMaxPoints, 0);
    s_time = c.value(keys::s_time, 0, kMaxPoints, 0);
    k_kounyu = c.value(keys::k_kounyu, 0, 2, 0);
    timmer_on = c.flag(keys::timmer_on);
    if (bust_on == 1 && timmer_on == 1) {
        // Feeding ends by starting the cooldown: both at once is a feeding that had ended.
        c.note(keys::bust_on, "1", "0 while timmer_on is 1", "0");
        bust_on = 0;
    }
    score_point = c.clamped(keys::score_point, 0, kMaxPoints);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        k_syoji[static_cast<std::size_t>(k)] =
            c.clamped(keys::syoji(k), 0, k_syoji_m[static_cast<std::size_t>(k)]);
    suisou_k = c.clamped(keys::suisou_k, 0, catalogue::kExtraTanksMax);
    for (const catalogue::Individual& i : catalogue::individuals())
        kurage_p[static_cast<std::size_t>(i.index)] =
            c.value(keys::kurage_p(i.kind, i.number), 0, 9, 1);
    sound_sw = c.flag(keys::sound_sw);
    for (int n = 1; n <= catalogue::kTanks; ++n)
        sui_max[static_cast<std::size_t>(n)] = c.clamped(keys::sui_max(n), 0, 8);
    for (const catalogue::Individual& i : catalogue::individuals())
        k_name[static_cast<std::size_t>(i.index)] =
            p.get_text(keys::k_name(i.kind, i.number));
    count_t = loaded_count_t(p, log, c, bust_on, end_bust);
}

void score::first_run() {
    // The write order is the saved game's own; keep it.
    st_start01 = 1;
    for (const catalogue::Individual& i : catalogue::individuals()) {
        const catalogue::Kind& k = catalogue::kind(i.kind);
        save_text(keys::k_name(i.kind, i.number),
                   kura_n(k.japanese, k.english) + std::to_string(i.number));
    }
    count_t = end_bust;
    save_text(keys::count_t, keys::seconds_text(count_t));
    save(keys::bust_on, 0);
    save(keys::tutorial, 0);
    save(keys::k_kounyu, 0);
    for (int n = 1; n <= 6; ++n)
        save(keys::saisoku(n), 0);
    for (int b = 1; b <= 7; ++b)
        save(keys::bg(b), 0);
    for (int n = 1; n <= catalogue::kTanks; ++n)
        save(keys::sui_bg(n), 0);
    save(keys::timmer_on, 0);
    save(keys::s_tuch, 0);
    save(keys::s_time, 0);
    for (int n = 1; n <= catalogue::kTanks; ++n)
        save(keys::sui_max(n), 0);
    save(keys::st_start01, 1);
    save(keys::score_point, score_point);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        save(keys::syoji(k), 0);
    for (const catalogue::Individual& i : catalogue::individuals())
        save(keys::kurage_p(i.kind, i.number), 0);
    save(keys::suisou_k, 0);
    save(keys::sound_sw, sound_sw);
}

void score::on_start() {
    // The ad controller shares this object.
    if (auto* ads = object().get<AdNetworks>()) ads->second_network_setup();
    // The tutorial value is saved only once the tutorial is done, so every start before that
    // begins again with the first-run points.
    if (tutorial == 0) {
        score_point = kFirstRunPoints;
        save(keys::score_point, score_point);
    }
}

void score::on_app_pause(bool paused) {
    if (!paused) cap = false;
}

void score::on_app_quit() {
    app_quitting();
}

void score::on_destroy() {
    instance_destroyed();
}

void score::sui_neda() {
    if (suisou_k >= 0 && suisou_k < static_cast<int>(catalogue::kTankPrices.size()))
        suisou_price = catalogue::kTankPrices[static_cast<std::size_t>(suisou_k)];
}

void score::kurage_col_e() {
    kurage_col = true;
    invoke(&score::kurage_col_f, 1.0);
}

void score::kurage_col_f() {
    kurage_col = false;
}

void score::bust_f2() {
    bust_on = 0;
    save(keys::bust_on, 0);
    bust_time = def_t;
}

std::string score::kura_n(std::string_view jpn, std::string_view eng) const {
    return by_language(engine().device(), jpn, eng);
}

void score::onAdEventReceived(const std::string& ev) {
    // Substring tests, in this order; the first that matches decides.
    const auto has = [&ev](std::string_view word) { return ev.find(word) != std::string::npos; };
    ads::Networks* n = engine().device().ads;
    if (has("REWARDAPPROVEDINFO") || has("LOADEDREWARDED") || has("LOADREWARDEDFAILED")) return;
    if (has("HIDDENREWARDED")) {
        restore_after_ad(engine());
        if (n) n->second().load_rewarded_interstitial();
        return;
    }
    if (has("DISPLAYEDINTER")) {
        // Outside the main scene "Main Camera" has no controller, and nothing happens.
        if (auto* c = engine().find_component<CooldownEnd>("Main Camera")) c->timmer_eff();
        return;
    }
    if (has("HIDDENINTER") && !has("LOADEDINTER") && !has("LOADINTERFAILED")) {
        restore_after_ad(engine());
        if (n) n->second().preload_interstitial();
    }
}

}  // namespace nl
