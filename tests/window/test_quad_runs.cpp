// Regrouping queued quads into runs of one program: every quad drawn once, and no pixel drawn in
// another order than queued unless the two quads only add light.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/quad_runs.h"

namespace nl {
namespace {

// Takes two corners, not a corner and a size; unless told otherwise the quad covers what is under
// it.
QueuedQuad quad(int program, float x0, float y0, float x1, float y1, bool adds = false) {
    return QueuedQuad{program, x0, y0, x1, y1, adds};
}

// True when swapping the two could change a pixel. The comparisons are strict, so boxes ending and
// starting at y = 4 do not overlap. Adding light gives the same sum in either order, but one
// adding quad and one covering quad still conflict.
bool conflict(const QueuedQuad& a, const QueuedQuad& b) {
    const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    return overlap && !(a.adds_light && b.adds_light);
}

// Checks what must hold for any queue; returns the runs' programs.
std::vector<int> grouped(const std::vector<QueuedQuad>& quads) {
    std::vector<std::uint32_t> order;
    std::vector<QuadRun> runs;
    group_by_program(quads, order, runs);
    // The inverse of order: at[q] is the position at which quad q is drawn, or -1 while it has not
    // been seen.
    std::vector<int> at(quads.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_LT(order[i], quads.size());
        EXPECT_EQ(at[order[i]], -1) << "quad " << order[i] << " drawn twice";
        at[order[i]] = static_cast<int>(i);
    }
    // With no index repeated and each in range, equal sizes mean that no quad was lost.
    EXPECT_EQ(order.size(), quads.size());
    // Runs must follow one another without gap or overlap: each starts where the last one ended,
    // and the final end is the length of the order.
    std::uint32_t next = 0;
    std::vector<int> programs;
    for (const QuadRun& r : runs) {
        EXPECT_EQ(r.first, next);
        for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
            EXPECT_EQ(quads[order[i]].program, r.program);
        next += r.count;
        programs.push_back(r.program);
    }
    EXPECT_EQ(next, order.size());
    // Here i was queued before j, so a conflicting pair must still be drawn in that order. Pairs
    // that do not conflict may land either way round.
    for (std::size_t i = 0; i < quads.size(); ++i)
        for (std::size_t j = i + 1; j < quads.size(); ++j)
            if (conflict(quads[i], quads[j])) {
                EXPECT_LT(at[i], at[j]) << "quads " << i << " and " << j << " swapped";
            }
    return programs;
}

TEST(QuadRuns, GroupByProgramWhereNoOverlapForbidsIt) {
    struct Case {
        const char* what;
        std::vector<QueuedQuad> quads;
        std::vector<int> runs;
    };
    // In the fourth case the quad at 100 misses runs 2 and 1 and joins the first run. The last
    // quad, at 5 to 8, lies over the quad of program 2, so it cannot move ahead of it and opens a
    // fourth run.
    const Case cases[] = {
        {"apart, alternating programs: two runs",
         {quad(0, 0, 0, 10, 10), quad(1, 20, 0, 30, 10), quad(0, 40, 0, 50, 10),
          quad(1, 60, 0, 70, 10)},
         {0, 1}},
        {"each on the one before: the queue's order",
         {quad(0, 0, 0, 10, 10), quad(1, 5, 5, 15, 15), quad(0, 10, 10, 20, 20)},
         {0, 1, 0}},
        {"edges that touch do not overlap (the pieces of one box)",
         {quad(0, 0, 0, 10, 4), quad(1, 0, 4, 10, 8), quad(0, 0, 8, 10, 12)},
         {0, 1}},
        {"a quad joins an earlier run past runs it misses, not past one it covers",
         {quad(0, 0, 0, 10, 10), quad(1, 50, 50, 60, 60), quad(2, 0, 0, 10, 10),
          quad(0, 100, 100, 110, 110), quad(0, 5, 5, 8, 8)},
         {0, 1, 2, 0}},
        {"light added over light in any order, covering quads keep theirs",
         {quad(0, 0, 0, 10, 10, true), quad(1, 0, 0, 10, 10, true), quad(0, 2, 2, 8, 8, true),
          quad(1, 0, 0, 10, 10), quad(0, 0, 0, 10, 10, true)},
         {0, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grouped(c.quads), c.runs) << c.what;
}

TEST(QuadRuns, AnyQueueKeepsTheOrderOfEveryOverlappingPair) {
    // A fixed seed, so a failing queue comes back when the same build runs again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(0.0f, 100.0f), size(1.0f, 30.0f);
    std::uniform_int_distribution<int> program(0, 3), coin(0, 1);
    for (int round = 0; round < 20; ++round) {
        std::vector<QueuedQuad> quads;
        for (int i = 0; i < 60; ++i) {
            const float x = at(rng), y = at(rng);
            quads.push_back(quad(program(rng), x, y, x + size(rng), y + size(rng), coin(rng) == 1));
        }
        const std::vector<int> runs = grouped(quads);
        // One run per quad would pass every check in grouped, so this makes sure that some merging
        // took place.
        EXPECT_LT(runs.size(), quads.size());
    }
    EXPECT_TRUE(grouped({}).empty());
}

}  // namespace
}  // namespace nl
