/*
 * Moves one jellyfish between storage and the shown tank when its roster button is clicked. The
 * object's name is parsed into kind, number and direction; putting in runs through dasu and dasu2,
 * taking out through kesu. Either way the tank's occupancy, the individual's placement and the
 * object in the scene change together. The shown tank suisou_f is an index 0..7, while sui_max is
 * addressed by tank number 1..8, hence the + 1 wherever the two meet.
 */
#include "shop/push_ui3.h"

#include <algorithm>
#include <cstdio>

#include "aquarium/haichi.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "shop/kounyu_m.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

namespace {
constexpr int kPutInTutorialStep = 6;
}  // namespace

void push_ui3::on_create() {
    score_ = score::find(engine());
    if (oya) kounyu_m_ = oya->get<kounyu_m>();
}

void push_ui3::on_click() {
    if (!score_) score_ = score::find(engine());
    if (score_ && !score_->b_rock2) name_s();
}

int push_ui3::prompt_flag(int kind, int number) {
    struct Trigger {
        int kind, number, flag;
    };
    static constexpr Trigger kTriggers[] = {{1, 6, 1}, {2, 2, 2}, {4, 4, 3},
                                            {5, 3, 4}, {6, 4, 5}, {7, 4, 6}};
    for (const Trigger& t : kTriggers)
        if (t.kind == kind && t.number == number) return t.flag;
    return 0;
}

void push_ui3::sound(const Template& t) {
    if (t) engine().instantiate(t);
}

void push_ui3::show_occupancy() {
    const int f = score_->suisou_f;
    if (siiku_label && f >= 0 && f <= 7)
        siiku_label->text = std::to_string(score_->sui_max[static_cast<std::size_t>(f + 1)]);
}

// "kK_I_t" and "kK_I_s"; any other name does nothing.
void push_ui3::name_s() {
    suisou_b = catalogue::placement_of_tank(score_->suisou_f);
    const std::string& name = object().name();
    int k = 0, i = 0;
    char what = 0;
    char tail = 0;
    // The last %c must find nothing: trailing text would make the result 4, a missing part less
    // than 3. Rebuilding the name below then rejects spellings sscanf accepts, such as "k01_2_t".
    if (std::sscanf(name.c_str(), "k%d_%d_%c%c", &k, &i, &what, &tail) != 3) return;
    if (name != "k" + std::to_string(k) + "_" + std::to_string(i) + "_" + what) return;
    if (catalogue::index_of(k, i) == 0 || (what != 't' && what != 's')) return;
    kind_ = k;
    number_ = i;
    const std::string key = keys::kurage_p(k, i);
    const int value = score_->placement(k, i);
    const int space = catalogue::kind(k).space;
    if (what == 't') {
        dasu(key, value, haichi_ ? haichi_->k_[static_cast<std::size_t>(k)] : Template{},
             catalogue::suffix(i), space);
        return;
    }
    kesu(value, key, catalogue::template_name(k) + "(Clone)", catalogue::suffix(i), space);
    score_->placement(k, i) = catalogue::kInStorage;
    if (kounyu_m_) kounyu_m_->b_hyouji();
    if (haichi_) haichi_->kurage_score();
}

void push_ui3::dasu(const std::string& k_name, int k_no, const Template& ku,
                    const std::string& bangou, int kazu) {
    dasu2(k_name, k_no, ku, bangou, kazu);
}

void push_ui3::dasu2(const std::string& k_name, int /*k_no*/, const Template& ku,
                     const std::string& bangou, int kazu) {
    const int f = score_->suisou_f;
    if (f < 0 || f > 7) {
        if (haichi_) haichi_->kurage_score();
        return;
    }
    const int n = f + 1;
    // Kind 2 takes 2 spaces: with 6 in use the sum is 8 and it fits, with 7 it is 9 and is refused
    // before any count or placement changes.
    const int now = score_->sui_max[static_cast<std::size_t>(n)] + kazu;
    if (now > catalogue::kTankSpace) {
        sound(close_se);
        // While this is set, on_click ignores the row buttons.
        score_->b_rock2 = true;
        can_w();
        if (haichi_) haichi_->kurage_score();
        return;
    }
    const bool tutorial = score_->tutorial == kPutInTutorialStep;
    score_->sui_max[static_cast<std::size_t>(n)] = now;
    // During the tutorial step, tank 1's new occupancy is kept in memory and not saved here.
    if (!(tutorial && n == 1)) score_->save(keys::sui_max(n), now);
    if (siiku_label) siiku_label->text = std::to_string(now);
    if (tutorial) {
        // The tutorial's last step saves the first jellyfish's place.
        score_->placement(1, 1) = suisou_b;
        if (haichi_) haichi_->tuto6m();
    } else {
        const int flag = prompt_flag(kind_, number_);
        // The flag is saved when first raised, so putting the same individual in again later
        // brings no second prompt. Kind 4 number 4, for instance, uses flag 3.
        if (flag != 0 && score_->saisoku[static_cast<std::size_t>(flag)] == 0) {
            score_->saisoku[static_cast<std::size_t>(flag)] = 1;
            score_->b_rock = true;
            score_->save(keys::saisoku(flag), 1);
            invoke(&push_ui3::saisoku_w, 1.0);
        }
        score_->placement(kind_, number_) = suisou_b;
        score_->save(k_name, suisou_b);
    }
    sound(water_se);
    if (haichi_) haichi_->haichi_k2(suisou_b, suisou_b, ku, bangou);
    if (kounyu_m_) kounyu_m_->b_hyouji();
    if (oya)
        if (auto* a = oya->get<Animator>()) a->play("close");
    invoke(&push_ui3::c_window, 0.4);
    if (haichi_) haichi_->kurage_score();
}

void push_ui3::kesu(int sui_ban, const std::string& k_name, const std::string& p_name,
                    const std::string& bangou, int kazu) {
    sound(close_se);
    if (catalogue::lives_in_a_tank(sui_ban)) {
        // A placement is the tank index + 2 and sui_max goes by index + 1, so one is taken off:
        // placement 4 is index 2, tank number 3.
        const int t = sui_ban - 1;
        int& occupancy = score_->sui_max[static_cast<std::size_t>(t)];
        occupancy = std::max(0, occupancy - kazu);
        score_->save(keys::sui_max(t), occupancy);
    }
    show_occupancy();
    score_->save(k_name, catalogue::kInStorage);
    if (Object* o = engine().find(p_name + bangou)) o->destroy();
}

void push_ui3::can_w() {
    if (cansel_w) cansel_w->set_active(true);
}

void push_ui3::saisoku_w() {
    // c_window, due 0.4 s after the put-in, may have cleared the lock by now; this runs at 1.0 s
    // and sets it again for the prompt.
    score_->b_rock = true;
    if (saisoku_ui) saisoku_ui->set_active(true);
}

void push_ui3::c_window() {
    if (score_->tutorial != kPutInTutorialStep) score_->b_rock = false;
    if (oya) oya->set_active(false);
}

}  // namespace nl
