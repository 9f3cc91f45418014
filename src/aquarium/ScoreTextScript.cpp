/*
 * Picks one of four drifts at creation and schedules its own removal, then moves and fades the
 * text on each frame until that call comes.
 */
#include "aquarium/ScoreTextScript.h"

#include <array>

#include "platform/effects.h"

namespace nl {

namespace {
// The sideways step is added whole on each frame; the rise is scaled by the frame's length.
struct Drift {
    float dx_per_frame;
    float dy_per_second;
};
constexpr std::array<Drift, 4> kDrifts{
    {{0.0f, 1.5f}, {0.0005f, 1.6f}, {-0.0005f, 1.6f}, {-0.0005f, 1.5f}}};
}  // namespace

void ScoreTextScript::on_create() {
    startTime = static_cast<float>(engine().time());
    ran = engine().random().range(0, 4);
    invoke(&ScoreTextScript::dest, 1.0);
}

void ScoreTextScript::on_frame() {
    const Drift& d = kDrifts[static_cast<std::size_t>(ran) % kDrifts.size()];
    transform().translate_local(Vec3(d.dx_per_frame, engine().delta_time() * d.dy_per_second, 0));
    if (auto* t = object().get<Text3D>()) {
        // Starts at 2 so that the text stays fully opaque for its first half second.
        const float alpha = 2.0f - (static_cast<float>(engine().time()) - startTime) / fadeTime;
        // With fadeTime 0.5, alpha is 1 at 0.5 s, 0.5 at 0.75 s and 0 at 1 s.
        t->color = Color{1.0f, 1.0f, 1.0f, alpha};
    }
}

void ScoreTextScript::dest() {
    object().destroy();
}

}  // namespace nl
