// A bare engine on fixed 1/60 s frames, with a shared call log, for the engine and UI tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace nl::testing {

inline constexpr double kFrame = 1.0 / 60.0;

// Calls in the order they happened, compared as one space-separated line so that a failure
// shows the whole story.
struct Calls {
    std::vector<std::string> items;
    void add(std::string s) { items.push_back(std::move(s)); }
    std::string line() const {
        std::string out;
        for (const auto& s : items) {
            if (!out.empty()) out += ' ';
            out += s;
        }
        return out;
    }
    void clear() { items.clear(); }
};

// Names parameterised cases after their `name` member.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

// Shows parameterised cases by name in failure messages; bring it into the cases' namespace
// with `using nl::testing::PrintTo;`.
template <class P>
    requires requires(const P& p) { std::string(p.name); }
void PrintTo(const P& p, std::ostream* os) {
    *os << p.name;
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        device.clock = &clock;
        device.log = &log;
    }

    // Runs frames of 1/60 s; with `mark`, each frame begins with "|" in the call log.
    void frames(int n, bool mark = true) {
        for (int i = 0; i < n; ++i) {
            if (mark) calls.add("|");
            engine.frame(kFrame);
        }
    }

    std::unique_ptr<Prefs> prefs = make_memory_prefs();
    ManualClock clock;
    Log log;
    Device device;
    Calls calls;  // before the engine: its teardown still logs on_destroy
    Engine engine{*prefs, device};
};

}  // namespace nl::testing
