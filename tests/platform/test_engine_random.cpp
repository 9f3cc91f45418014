// The seedable generator: draw bounds and repeatability.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/engine.h"

namespace nl {
namespace {

TEST(Random, FloatDrawStaysInsideAndReachesBothEnds) {
    Random r(7);
    // Over a range two floats wide, every draw rounds to one end or the other.
    const float lo = 1.0f;
    const float hi = std::nextafter(lo, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) {
        const float v = r.range(lo, hi);
        ASSERT_TRUE(v >= lo && v <= hi) << v;
        seen.insert(v);
    }
    // Both ends must turn up: the float range is closed, unlike the integer one.
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));

    for (const auto& [a, b] : {std::pair{0.0f, 6.0f}, {-20.0f, 20.0f}, {0.1f, 0.3f}, {5, 5}}) {
        // The extremes start at the wrong ends, so only real draws can bring them within one per
        // cent of the bounds. For 0 to 6 that means within 0.06. For 5 to 5 the tolerance is zero
        // and every draw must be exactly 5.
        float min = b, max = a;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.range(a, b);
            ASSERT_TRUE(v >= a && v <= b) << a << ".." << b << ": " << v;
            min = std::min(min, v);
            max = std::max(max, v);
        }
        EXPECT_LE(min - a, (b - a) * 0.01f);
        EXPECT_LE(b - max, (b - a) * 0.01f);
    }
}

TEST(Random, IntegerDrawNeverReturnsTheUpperBound) {
    Random r(11);
    struct Case {
        int a, b;
        std::set<int> values;
    };
    // The upper bound is left out, so 3 to 4 yields only 3. The empty range 5 to 5 is the
    // exception and returns 5.
    const Case cases[] = {{0, 4, {0, 1, 2, 3}}, {-2, 1, {-2, -1, 0}}, {3, 4, {3}}, {5, 5, {5}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(r.range(c.a, c.b));
        EXPECT_EQ(seen, c.values) << c.a << ".." << c.b;
    }
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float fa = a.range(0.0f, 1.0f);
        EXPECT_EQ(fa, b.range(0.0f, 1.0f));
        // Mixing float and integer draws checks that both kinds advance equally seeded generators
        // in step.
        EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
        differs = differs || fa != c.range(0.0f, 1.0f);
        c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
    // After 100 rounds of draws, reseeding must return the generator to the start of its sequence,
    // level with a new one.
    a.reseed(42);
    Random fresh(42);
    EXPECT_EQ(a.next_u64(), fresh.next_u64());
}

}  // namespace
}  // namespace nl
