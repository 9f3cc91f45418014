// The main scene's controller, on "Main Camera": stocks the shown tank, shows its background,
// handles taps on the tank, pays the timed income, and runs feeding and the hand-over to the
// cooldown. It resumes feeding or the cooldown that was running when the scene was last left.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/cooldown_end.h"

namespace nl {

class fin_hani;
class score;
class CooldownTimer;

class haichi : public Component, public CooldownEnd {
public:
    struct Ray {
        Vec3 origin{0.0f};
        Vec3 direction{0.0f, 0.0f, 1.0f};
    };

    // Stocking. k_01..k_08 are k_[1]..k_[8]; bg01..bg08 show backgrounds 0..7 and are
    // bg0[0]..bg0[7].
    std::array<Template, 9> k_{};
    std::array<Object*, catalogue::kBackgrounds> bg0{};
    Object* obj_i = nullptr;
    float ran_transx = 0.0f;
    float ran_transy = 0.0f;
    float ran_transz = 0.0f;
    float ran_torqx = 0.0f;
    float ran_torqy = 0.0f;
    float ran_torqz = 0.0f;
    Object* kounyu_panel = nullptr;

    // Taps.
    Template tuch_eff;
    fin_hani* fin_hani_ = nullptr;  // the field `fin_hani`
    bool isClick = false;
    Vec2 touchEndPos{0.0f};
    Object* kurage_target = nullptr;
    Ray ray;
    std::optional<RayHit> hit;
    Template tap_se;
    Object* se_i = nullptr;
    // The water inside the tank's walls, set by the scene. A tap calls the jellyfish to a point
    // of the tap's ray in this water (tap_target); left unset, to the point the ray met.
    struct Water {
        Vec3 low{0.0f};
        Vec3 high{0.0f};
    };
    std::optional<Water> water;

    // Income and feeding.
    bool score_col = false;
    Object* heart = nullptr;
    Template score_ti;
    Object* score_t_i = nullptr;
    float score_t_side_ = 1.0f;  // which side the next income label rises on while feeding
    // Income labels that have risen, hidden until they are shown again (ten a second while
    // feeding), and a new label's rectangle.
    std::vector<HeldObject> score_t_risen_;
    Rect score_t_rect_{};
    Label* count = nullptr;
    Object* gagi = nullptr;
    Object* esa = nullptr;
    Object* esa2 = nullptr;
    Template esa_r;
    Template esa_l;
    Object* timmer = nullptr;
    Object* timmer_off = nullptr;
    CooldownTimer* tes_timer2_ = nullptr;  // the field `tes_timer2`: the timer `tes_timer2`

    // Tutorial panels, screenshot button and the panels the ad controller switches.
    Object* tuto1 = nullptr;
    Object* tuto2 = nullptr;
    Object* tuto2y = nullptr;
    Object* tuto3 = nullptr;
    Object* tuto3y = nullptr;
    Object* tuto6 = nullptr;
    Object* tuto6y = nullptr;
    Object* tuto7 = nullptr;
    Object* tuto8 = nullptr;
    Object* tuto8y = nullptr;
    Object* tuto9 = nullptr;
    Object* tuto9y = nullptr;
    Object* tuto10 = nullptr;
    Object* con_m = nullptr;
    Object* cap_b = nullptr;
    Object* config_ui = nullptr;
    Object* tushin_ui = nullptr;

    void on_start() override;
    void on_frame() override;

    // Stocking.
    void haichi_senbatu(int suisou_bangou);
    Sequence haichi_k(int k_s, int k_m, Template k_kazu, std::string bangou, float time);
    Sequence haichi_start(int k_s, int k_m, Template k_kazu, std::string bangou, float time);
    void haichi_k2(int k_s, int k_m, const Template& k_kazu, const std::string& bangou);
    void h_haichi();
    void h_h_c(int bgn);
    void h_v(Object* o1, Object* o2, Object* o3, Object* o4, Object* o5, Object* o6, Object* o7,
             Object* o8);
    Sequence dest(Object* mode, float time);

    // Taps.
    void ClickOn();
    void ClickOff();
    void tap_s();
    Object* serchTag(Object* nowObj, const std::string& tagName) const;

    // Income, feeding and the cooldown display.
    void kurage_score();
    void s_kei(int k, int t);
    Sequence score_t();
    Object& income_label();
    Sequence income_label_risen(Object* label, float time);
    void bust_on();
    void count_d();
    Sequence count_t();
    void timmer_on();
    void timmer_eff() override;

    // The capture button: hidden while a picture is taken (cap_f, which lets presses in again
    // 2 s later through fal) and shown again when it has been handed over (cap_t).
    void cap_f();
    void cap_t();
    void fal();

    // The tutorial's steps in the aquarium: each shows its panel and pointer and puts the
    // previous ones away (a pointer at once, a panel after its "close" animation).
    void tuto1m();
    void tuto2m();
    void tuto3m();
    void tuto3c();
    void tuto6m();
    void tuto7m();
    void tuto8m();
    void tuto9m();
    void tuto10m();
    // Waits `time` seconds, then shows `fal` when `bo` is non-zero, else hides it.
    Sequence fal_k(Object* fal, float time, int bo);

    // The object whose name marks the tank's front glass: taps pass through it.
    static constexpr const char* kGlassName = "tank_glass";

private:
    void tap_released();
    std::optional<RayHit> cast_tap_ray() const;
    Vec3 tap_target(const Object& jellyfish, Vec3 hit_point) const;
    // Plays "close" on the tutorial panel and hides it when that is over.
    void close_tuto(Object* panel);
    // An instance of `kind` at (ran_transx, ran_transy, ran_transz) with a random turn, named
    // with its suffix `bangou`, pulsing at a random speed; it becomes obj_i.
    Object& spawn(const Template& kind, const std::string& bangou);
    score* score_ = nullptr;
};

}  // namespace nl
