#include "state/score.h"

#include "platform/device.h"
#include "platform/prefs.h"
#include "state/ad_networks.h"
#include "state/language.h"
#include "state/saved_keys.h"

namespace nl {

namespace {
constexpr int kFirstRunPoints = 1500;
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
}

void score::add_points(int amount) {
    score_point += amount;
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

void score::load() {
    const Prefs& p = engine().prefs();
    const std::string count_text = p.get_text(keys::count_t);
    if (std::optional<float> secs = keys::parse_seconds(count_text)) {
        count_t = *secs;
    } else {
        // The game only ever writes whole seconds here; a damaged text gives the player a full
        // feeding rather than none.
        count_t = end_bust;
        if (Log* log = engine().device().log)
            log->write("count_t: saved text \"" + count_text +
                       "\" is not a number, counting a full " + keys::seconds_text(end_bust) +
                       " s");
    }
    for (int n = 1; n <= 6; ++n)
        saisoku[static_cast<std::size_t>(n)] = p.get_int(keys::saisoku(n));
    bust_on = p.get_int(keys::bust_on);
    tutorial = p.get_int(keys::tutorial);
    for (int b = 1; b <= 7; ++b)
        bg[static_cast<std::size_t>(b)] = p.get_int(keys::bg(b));
    for (int n = 1; n <= catalogue::kTanks; ++n)
        sui_bg[static_cast<std::size_t>(n)] = p.get_int(keys::sui_bg(n));
    s_tuch = p.get_int(keys::s_tuch);
    s_time = p.get_int(keys::s_time);
    k_kounyu = p.get_int(keys::k_kounyu);
    timmer_on = p.get_int(keys::timmer_on);
    score_point = p.get_int(keys::score_point);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        k_syoji[static_cast<std::size_t>(k)] = p.get_int(keys::syoji(k));
    suisou_k = p.get_int(keys::suisou_k);
    for (const catalogue::Individual& i : catalogue::individuals())
        kurage_p[static_cast<std::size_t>(i.index)] =
            p.get_int(keys::kurage_p(i.kind, i.number));
    sound_sw = p.get_int(keys::sound_sw);
    for (int n = 1; n <= catalogue::kTanks; ++n)
        sui_max[static_cast<std::size_t>(n)] = p.get_int(keys::sui_max(n));
    for (const catalogue::Individual& i : catalogue::individuals())
        k_name[static_cast<std::size_t>(i.index)] =
            p.get_text(keys::k_name(i.kind, i.number));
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

void score::onAdEventReceived(const std::string& /*ev*/) {
    // The second network's events; handled once the ad networks are in (see koukoku_m).
}

}  // namespace nl
