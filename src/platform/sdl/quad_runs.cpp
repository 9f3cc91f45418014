#include "platform/sdl/quad_runs.h"

#include <algorithm>

namespace nl {

namespace {

bool overlap(const QueuedQuad& a, const QueuedQuad& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

struct Group {
    int program;
    QueuedQuad bounds;  // around all its quads
    bool all_add_light;
    std::vector<std::uint32_t> members;
};

// Whether `q` must stay behind some quad of `g` (they overlap and do not both only add light).
bool must_follow(const QueuedQuad& q, const Group& g, const std::vector<QueuedQuad>& quads) {
    if (!overlap(q, g.bounds)) return false;
    if (q.adds_light && g.all_add_light) return false;
    for (std::uint32_t i : g.members) {
        const QueuedQuad& o = quads[i];
        if (overlap(q, o) && !(q.adds_light && o.adds_light)) return true;
    }
    return false;
}

}  // namespace

void group_by_program(const std::vector<QueuedQuad>& quads, std::vector<std::uint32_t>& order,
                      std::vector<QuadRun>& runs) {
    std::vector<Group> groups;
    for (std::uint32_t i = 0; i < quads.size(); ++i) {
        const QueuedQuad& q = quads[i];
        // The latest group of its program that it may join, moving ahead of every group after
        // that one.
        Group* join = nullptr;
        for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
            if (g->program == q.program) {
                join = &*g;
                break;
            }
            if (must_follow(q, *g, quads)) break;
        }
        if (!join) {
            groups.push_back(Group{q.program, q, q.adds_light, {}});
            join = &groups.back();
        }
        Group& g = *join;
        g.bounds.x0 = std::min(g.bounds.x0, q.x0);
        g.bounds.y0 = std::min(g.bounds.y0, q.y0);
        g.bounds.x1 = std::max(g.bounds.x1, q.x1);
        g.bounds.y1 = std::max(g.bounds.y1, q.y1);
        g.all_add_light = g.all_add_light && q.adds_light;
        g.members.push_back(i);
    }
    order.clear();
    runs.clear();
    for (const Group& g : groups) {
        runs.push_back({g.program, static_cast<std::uint32_t>(order.size()),
                        static_cast<std::uint32_t>(g.members.size())});
        order.insert(order.end(), g.members.begin(), g.members.end());
    }
}

}  // namespace nl
