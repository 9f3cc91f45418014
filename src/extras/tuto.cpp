/*
 * A click is resolved by the name of the object it lands on. Names in the button table advance the
 * tutorial: a row moves the step on, plays the panel's closing animation and schedules its hiding,
 * and the first two also schedule the next stage on haichi. The last row calls commit(), which
 * makes the result permanent. A name outside the table just plays the closing animation.
 */
#include "extras/tuto.h"

#include <algorithm>
#include <string>

#include "aquarium/haichi.h"
#include "extras/tuto_gate.h"
#include "platform/effects.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

namespace {
constexpr float kClose = 0.5f;  // the panel's "close", then it is hidden
constexpr int kDone = 100;
}  // namespace

// Each OK acts only at the step its panel belongs to, so a second press while the panel closes
// moves nothing twice.
const ButtonTable<tuto>& tuto::buttons() {
    static const ButtonTable<tuto> table{
        {"ok_tutio1", [](const tuto& t) { return step(t, 0); },
         [](tuto& t, int) {
             // The step moves on at once, not after the delay; that is what makes the row's own
             // condition fail for a second press.
             t.score_->tutorial = 1;
             t.start(t.fal_k(t.oya, kClose, 0));
             // The next stage is due after the same 0.5 s as the hiding, so it does not begin
             // while the old panel is still closing.
             t.invoke(&tuto::nex2, kClose);
             t.close_oya();
         }},
        {"ok_tutio6", [](const tuto& t) { return step(t, 6); },
         [](tuto& t, int) {
             t.score_->tutorial = 7;
             t.start(t.fal_k(t.oya, kClose, 0));
             t.invoke(&tuto::nex6, kClose);
             t.close_oya();
         }},
        {"ok_tutio10", [](const tuto& t) { return step(t, 9); },
         [](tuto& t, int) {
             t.commit();
             t.start(t.fal_k(t.oya, kClose, 0));
             t.close_oya();
         }},
    };
    return table;
}

void tuto::on_create() {
    score_ = score::find(engine());
}

void tuto::on_click() {
    if (!score_) score_ = score::find(engine());
    if (!score_) return;
    if (open_se) engine().instantiate(open_se);
    const std::string& name = object().name();
    const std::vector<std::string> names = buttons().names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        close_oya();
        return;
    }
    buttons().click(*this, name);
}

// Needs score_ to be set; on_click() has checked it before a row can run. Values are changed in
// memory and saved one by one under their own keys.
void tuto::commit() {
    score& s = *score_;
    s.tutorial = kDone;
    s.save(keys::tutorial, kDone);
    s.save(keys::syoji(1), s.k_syoji[1]);
    // The first jellyfish lives in tank 1, where the tutorial had it put in.
    s.placement(1, 1) = catalogue::placement_of_tank(0);
    s.save(keys::kurage_p(1, 1), s.placement(1, 1));
    s.sui_max[1] = catalogue::kind(1).space;
    s.save(keys::sui_max(1), s.sui_max[1]);
    // The gates are refreshed last, once the finished step and the new placement are in place for
    // them to read.
    for (tuto_gate* g : engine().all_components<tuto_gate>())
        g->refresh();
}

// Shows or hides an object after a delay; bo = 0 hides. The object may be destroyed during the
// wait, so it is checked again before it is touched.
Sequence tuto::fal_k(Object* fal, float time, int bo) {
    co_await seconds(time);
    if (engine().alive(fal)) fal->set_active(bo != 0);
}

void tuto::nex2() {
    if (haichi_) haichi_->tuto2m();
}

void tuto::nex6() {
    if (haichi_) haichi_->tuto7m();
}

void tuto::close_oya() {
    // A panel without an Animator skips the animation; for the table's buttons fal_k() still hides
    // it on time.
    if (oya)
        if (auto* a = oya->get<Animator>()) a->play("close");
}

}  // namespace nl
