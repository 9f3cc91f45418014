// Buttons as data: a click handler that acts by the name of the object it sits on keeps its rows
// in a ButtonTable, one row {name or family, guard, action} per line of the game's own button
// tables, so that a new button is a new row:
//
//     {"config", [](const push_ui& u) { return (unlocked(u) && step(u, 100)) || step(u, 1); },
//      [](push_ui& u, int) { u.config_open(); }},
//     {ButtonName::family("k_", 1, 8), no_guard, [](push_ui& u, int n) { ... }},
//
// Names are compared exactly; a name in no row, or a row whose guard fails, does nothing.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/score.h"

namespace nl {

// One button name, or a family of them: prefix, a number from first to last, suffix
// ("kura1_y" .. "kura8_y" is family("kura", 1, 8, "_y")).
class ButtonName {
public:
    constexpr ButtonName(const char* exact) : prefix_(exact) {}
    static constexpr ButtonName family(std::string_view prefix, int first, int last,
                                       std::string_view suffix = {}) {
        return ButtonName(prefix, first, last, suffix);
    }

    // The number of `name` within the family (0 for a single name), or nullopt when `name` is
    // not one of this row's. "k_01" is not "k_1": numbers are written without leading zeros.
    std::optional<int> match(std::string_view name) const;
    // Every name of the row, family members spelled out.
    std::vector<std::string> names() const;

private:
    constexpr ButtonName(std::string_view prefix, int first, int last, std::string_view suffix)
        : prefix_(prefix), suffix_(suffix), first_(first), last_(last), is_family_(true) {}

    std::string_view prefix_;
    std::string_view suffix_;
    int first_ = 0;
    int last_ = 0;
    bool is_family_ = false;
};

// A handler H (a component) gives its rows `const score& state() const`, the state object,
// which it has found before it dispatches.
template <class H>
class ButtonTable {
public:
    using Guard = bool (*)(const H&);
    // n: the number of the clicked name within its family, 0 for a single name.
    using Action = void (*)(H&, int n);
    struct Row {
        ButtonName name;
        Guard guard;  // no_guard: the row always acts
        Action action;
    };

    ButtonTable(std::initializer_list<Row> rows) : rows_(rows) {}

    // Runs the row of `name` if its guard holds; true when an action ran.
    bool click(H& handler, std::string_view name) const {
        for (const Row& r : rows_) {
            const std::optional<int> n = r.name.match(name);
            if (!n) continue;
            if (r.guard && !r.guard(handler)) return false;
            r.action(handler, *n);
            return true;
        }
        return false;
    }

    // Every name the table answers, in row order; a name listed twice is a fault of the table.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Row& r : rows_)
            for (std::string& n : r.name.names())
                out.push_back(std::move(n));
        return out;
    }

private:
    std::vector<Row> rows_;
};

inline constexpr std::nullptr_t no_guard = nullptr;

// The words of the guards, as the button tables use them.
template <class H>
bool unlocked(const H& h) {
    return !h.state().b_rock;
}
template <class H>
bool unlocked2(const H& h) {
    return !h.state().b_rock2;
}
// The tutorial is at step n; step 100 is the finished tutorial.
template <class H>
bool step(const H& h, int n) {
    return h.state().tutorial == n;
}

}  // namespace nl
