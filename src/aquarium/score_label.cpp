/*
 * Finds the label and the score once, then rewrites the text each frame if both exist.
 */
#include "aquarium/score_label.h"

#include <string>

#include "platform/ui.h"
#include "state/score.h"

namespace nl {

void score_label::on_start() {
    label = object().get<Label>();
    score_ = score::find(engine());
}

void score_label::on_frame() {
    if (label && score_) label->text = std::to_string(score_->score_point);
}

}  // namespace nl
