/*
 * Builds a table that pairs each field name with a function reading that field from a live state
 * object. Entries hold references, so a read gives the value at that moment, and the table must
 * not be used after the object is gone. Saved fields take their names from the key functions,
 * which keeps them equal to the store's keys; the others are spelled out here.
 */
#include "state/score_fields.h"

#include <type_traits>

#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

namespace {
// Copies the name but captures the field by reference, so `v` must be a member that outlives the
// table, never a temporary.
template <class V>
void add(FieldTable& t, std::string_view name, const V& v) {
    t.push_back({std::string(name), [&v]() -> FieldValue {
                     // Only an exact int is widened to 64 bits; bool, float, double and string
                     // fields are returned as their own type.
                     if constexpr (std::is_same_v<V, int>) {
                         return static_cast<std::int64_t>(v);
                     } else {
                         return v;
                     }
                 }});
}
// Changes the type only: number 3 is slot 3, because slot 0 of the arrays is unused.
std::size_t at(int n) {
    return static_cast<std::size_t>(n);
}
std::string num(int n) {
    return std::to_string(n);
}
}  // namespace

FieldTable score_fields(score& s) {
    FieldTable t;
    add(t, keys::score_point, s.score_point);
    // Private in the state object; this function reaches it as a friend.
    add(t, keys::st_start01, s.st_start01);
    add(t, keys::tutorial, s.tutorial);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        add(t, "k_0" + num(k) + "price", s.k_price[at(k)]);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        add(t, keys::syoji(k), s.k_syoji[at(k)]);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        add(t, "k_0" + num(k) + "syoji_m", s.k_syoji_m[at(k)]);
    // The name comes from kind and number, but the slot is the catalogue index that runs across
    // all kinds.
    for (const catalogue::Individual& i : catalogue::individuals())
        add(t, keys::kurage_p(i.kind, i.number), s.kurage_p[at(i.index)]);
    for (const catalogue::Individual& i : catalogue::individuals())
        add(t, keys::k_name(i.kind, i.number), s.k_name[at(i.index)]);
    add(t, "k_syurui", s.k_syurui);
    add(t, "name_no", s.name_no);
    add(t, keys::k_kounyu, s.k_kounyu);
    add(t, keys::suisou_k, s.suisou_k);
    add(t, "suisou_m", s.suisou_m);
    add(t, "suisou_price", s.suisou_price);
    add(t, "suisou_f", s.suisou_f);
    for (int n = 1; n <= catalogue::kTanks; ++n)
        add(t, keys::sui_max(n), s.sui_max[at(n)]);
    for (int n = 1; n <= catalogue::kTanks; ++n)
        add(t, keys::sui_bg(n), s.sui_bg[at(n)]);
    // The background arrays have eight slots, so 7 is the last valid number.
    for (int b = 1; b <= 7; ++b)
        add(t, keys::bg(b), s.bg[at(b)]);
    for (int b = 1; b <= 7; ++b)
        add(t, "bg_nedan" + num(b), s.bg_nedan[at(b)]);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        add(t, "s_tuch_k" + num(k), s.s_tuch_k[at(k)]);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        add(t, "s_time_k" + num(k), s.s_time_k[at(k)]);
    add(t, keys::s_tuch, s.s_tuch);
    add(t, keys::s_time, s.s_time);
    add(t, "bust_time", s.bust_time);
    add(t, "def_t", s.def_t);
    add(t, "bust_t", s.bust_t);
    add(t, keys::bust_on, s.bust_on);
    add(t, "end_bust", s.end_bust);
    // Read here as a float, although the store holds it as text.
    add(t, keys::count_t, s.count_t);
    add(t, keys::timmer_on, s.timmer_on);
    add(t, "sl_time", s.sl_time);
    add(t, "b_rock", s.b_rock);
    add(t, "b_rock2", s.b_rock2);
    add(t, "cap", s.cap);
    add(t, "kurage_col", s.kurage_col);
    for (int k = 1; k <= catalogue::kKinds; ++k)
        add(t, "modoshi" + num(k), s.modoshi[at(k)]);
    add(t, keys::sound_sw, s.sound_sw);
    for (int n = 1; n <= 6; ++n)
        add(t, keys::saisoku(n), s.saisoku[at(n)]);
    add(t, "koukoku_kaisu", s.koukoku_kaisu);
    add(t, "douga_syurui", s.douga_syurui);
    return t;
}

}  // namespace nl
