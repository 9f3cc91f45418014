// Button tables: exact names and families, guards, and the rows push_ui answers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shop/button_table.h"
#include "shop/push_ui.h"

namespace nl {
namespace {

TEST(ButtonName, MatchesItsOwnNamesExactly) {
    // `n` is the number the match should give: 0 for a plain name, the member's number for a
    // family, and nullopt for no match.
    struct Case {
        ButtonName row;
        const char* name;
        std::optional<int> n;
    };
    // A family accepts only the plain decimal form within its range, so "k_01" fails although 1 is
    // in range. The suffix is part of the name: "kura3_y" gives 3 with the suffix "_y" and nothing
    // without it, which keeps a card and its confirm button apart.
    const std::vector<Case> cases = {
        {"config", "config", 0},
        {"config", "config2", std::nullopt},
        {"config", "Config", std::nullopt},
        {ButtonName::family("k_", 1, 8), "k_1", 1},
        {ButtonName::family("k_", 1, 8), "k_8", 8},
        {ButtonName::family("k_", 1, 8), "k_0", std::nullopt},
        {ButtonName::family("k_", 1, 8), "k_9", std::nullopt},
        {ButtonName::family("k_", 1, 8), "k_01", std::nullopt},
        {ButtonName::family("k_", 1, 8), "k_", std::nullopt},
        {ButtonName::family("k_", 1, 8), "k_1x", std::nullopt},
        {ButtonName::family("k_", 1, 8), "k_-1", std::nullopt},
        {ButtonName::family("kura", 1, 8, "_y"), "kura3_y", 3},
        {ButtonName::family("kura", 1, 8, "_y"), "kura3", std::nullopt},
        {ButtonName::family("kura", 2, 8), "kura3_y", std::nullopt},
        {ButtonName::family("kura", 2, 8), "kura1", std::nullopt},
        {ButtonName::family("bg", 1, 7, "_y"), "bg7_y", 7},
        {ButtonName::family("bg", 1, 7, "_y"), "bg_y", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.row.match(c.name), c.n) << c.name;
    EXPECT_EQ(ButtonName::family("bgkou_", 1, 3).names(),
              (std::vector<std::string>{"bgkou_1", "bgkou_2", "bgkou_3"}));
}

// The smallest state a table can work on. state() hands back the panel itself, so guards read what
// the actions change.
struct Panel {
    bool locked = false;
    std::vector<std::string> ran;
    const Panel& state() const { return *this; }
};

TEST(ButtonTable, TheFirstMatchingRowActsWhenItsGuardHolds) {
    // The first row can be locked and the second cannot. The action receives the matched number,
    // so "k_5" is recorded as "k5".
    const ButtonTable<Panel> table{
        {"open", [](const Panel& p) { return !p.locked; },
         [](Panel& p, int) { p.ran.push_back("open"); }},
        {ButtonName::family("k_", 1, 8), no_guard,
         [](Panel& p, int n) { p.ran.push_back("k" + std::to_string(n)); }},
    };
    Panel p;
    EXPECT_TRUE(table.click(p, "open"));
    EXPECT_TRUE(table.click(p, "k_5"));
    p.locked = true;
    EXPECT_FALSE(table.click(p, "open"));  // the guard fails: nothing happens
    // An unknown name gives the same false as a failed guard. The list below confirms that neither
    // ran an action.
    EXPECT_FALSE(table.click(p, "nothing"));
    EXPECT_EQ(p.ran, (std::vector<std::string>{"open", "k5"}));
}

TEST(PushUi, EveryNameBelongsToExactlyOneRow) {
    const std::vector<std::string> names = push_ui::buttons().names();
    // A set drops repeats, so equal sizes mean no name occurs twice. Since the first matching row
    // answers, a repeated name would leave the later row unreachable.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    // An empty table would pass the size check, so one known name is looked up as well.
    EXPECT_TRUE(unique.count("start"));
}

}  // namespace
}  // namespace nl
