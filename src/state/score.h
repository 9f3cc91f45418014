// The state object: everything the player owns and everything the game remembers between runs.
// It lives on the persistent scene object "score"; other components find it there and read and
// write its fields directly. Saved fields are written through to the store, key by key, by
// whoever changes them, through save() and add_points().
//
// Families of fields (one per kind, individual, tank or background) are arrays indexed by the
// number in their name: `k_syoji[3]` is the field and key "k_03syoji", `kurage_p[index]` the
// placement "kurageK_I_p" of the individual with that catalogue index (1..38). Index 0 of each
// array is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "state/catalogue.h"
#include "state/singleton.h"

namespace nl {

class score : public Component, public Singleton<score>, public ads::AdEventReceiver {
public:
    static constexpr std::string_view class_name = "score";

    // Points and progress.
    int score_point = 0;
    int tutorial = 0;

    // Jellyfish, per kind K (1..8).
    std::array<int, 9> k_price{};    // "k_0Kprice"
    std::array<int, 9> k_syoji{};    // "k_0Ksyoji", saved
    std::array<int, 9> k_syoji_m{};  // "k_0Ksyoji_m"
    // Per individual, by catalogue index (1..38).
    std::array<int, 39> kurage_p{};        // "kurageK_I_p", saved
    std::array<std::string, 39> k_name{};  // "k_nameK_I", as last read from the store
    int k_syurui = 0;
    int name_no = 0;
    int k_kounyu = 0;  // saved

    // Tanks, per tank number N (1..8).
    int suisou_k = 0;  // saved
    int suisou_m = 0;
    int suisou_price = 0;
    int suisou_f = 0;
    std::array<int, 9> sui_max{};  // "sui_max_N", saved
    std::array<int, 9> sui_bg{};   // "suiN_bg", saved

    // Backgrounds, per background number B (1..7).
    std::array<int, 8> bg{};        // "bgB", saved
    std::array<int, 8> bg_nedan{};  // "bg_nedanB"
    int bg_syurui = 0;              // the backdrop last bought

    // Income rates.
    std::array<int, 9> s_tuch_k{};  // "s_tuch_kK"
    std::array<int, 9> s_time_k{};  // "s_time_kK"
    int s_tuch = 0;
    int s_time = 0;

    // Feeding, boost and cooldown.
    float bust_time = 0.0f;
    float def_t = 0.0f;
    float bust_t = 0.0f;
    int bust_on = 0;  // saved
    float end_bust = 0.0f;
    float count_t = 0.0f;  // saved as text
    int timmer_on = 0;     // saved
    double sl_time = 0.0;

    // Interface and per-run flags.
    bool b_rock = false;
    bool b_rock2 = false;
    bool cap = false;
    bool kurage_col = false;
    std::array<bool, 9> modoshi{};  // "modoshiK"
    int sound_sw = 0;               // saved
    std::array<int, 7> saisoku{};   // "saisoku1".."saisoku6", saved
    int koukoku_kaisu = 0;
    int douga_syurui = 0;

    // The placement value of individual `number` of `kind`.
    int& placement(int kind, int number) {
        return kurage_p[static_cast<std::size_t>(catalogue::index_of(kind, number))];
    }

    // Operations.
    void sui_neda();
    void kurage_col_e();
    void kurage_col_f();
    void bust_f2();
    std::string kura_n(std::string_view jpn, std::string_view eng) const;
    // The second ad network's event messages; they arrive here because this object is named
    // as their receiver.
    void onAdEventReceived(const std::string& ev);
    void on_ad_event(const std::string& message) override { onAdEventReceived(message); }

    // The one write path to the store, for whoever changes a saved value (keys in
    // state/saved_keys.h).
    void save(std::string_view key, int value) const;
    void save_text(std::string_view key, std::string_view value) const;
    void save_time(std::string_view key, Ticks t) const;
    // Adds `amount` to the points (a negative amount pays), kept within 0..2147483647, and
    // saves them at once.
    void add_points(int amount);

    // The state object of this engine, or nullptr: the object named "score" and its component.
    static score* find(Engine& e);

    void on_create() override;
    void on_start() override;
    void on_app_pause(bool paused) override;
    void on_app_quit() override;
    void on_destroy() override;

private:
    friend FieldTable score_fields(score& s);
    int st_start01 = 0;
    void set_constants();
    void load();
    void first_run();
    static bool save_exists(const Prefs& p);
};

}  // namespace nl
