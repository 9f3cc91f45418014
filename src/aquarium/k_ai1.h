// A jellyfish's behaviour: how it enters the tank, its endless wander of a random turn followed
// by a forward swim, the approach to a tap point, the shove from a push zone, and the reward a
// tap or a push pays.
//
// Motion is driven from the physics step; the phases move on through delayed calls addressed by
// method, so that a tap or a push can cancel exactly the ones it must.
#pragma once

#include <string>

#include "platform/engine.h"

namespace nl {

class Rigidbody;
class score;

class k_ai1 : public Component {
public:
    Rigidbody* rb = nullptr;
    Vec3 point{0.0f};
    Vec3 velocity{0.0f};
    int k_move = 0;  // wander phase: 0 ready, 1 turning, 2 swimming
    bool f_move_on = false;
    bool f_move_off = false;
    bool master_move = false;
    float ran_torqx = 0.0f;
    float ran_torqy = 0.0f;
    float ran_torqz = 0.0f;
    float ran_time = 0.0f;
    bool tach_modo = false;
    Vec3 target_pos{0.0f};
    float dis_k = 0.0f;
    Template start_eff;
    Template push_eff;
    Template hart_eff;
    Template scoreTextTemplate;
    Vec3 score_scal{0.0f};
    int score_color = 0;
    Object* eff_pos = nullptr;
    std::string sc;
    float pw = 0.0f;
    float kaiten = 0.0f;

    void on_start() override;
    void on_physics_step() override;
    void on_trigger_enter(Object& other) override;

    // Entries.
    void suisou_ire();
    void tach(Vec3 pos);
    // Rewards.
    void score_txet();
    void i_score(int plus_p, const std::string& plus_pst, Vec3 scal_i, int col);

    // Steps reached through delayed calls.
    void suisou_ire2();
    void uki();
    void suisou_ire3();
    void f_move_off_f();
    void k_move_m();
    void k_move_f();
    void tach_modo_end();
    Sequence move_modo(float time);

    // The per-kind swim speed and turn bound by object name.
    struct Tuning {
        float pw;
        float kaiten;
    };
    static Tuning tuning_for(const std::string& object_name);
    // A jellyfish's body (its collider) is wider than its drawn bell by this share of the bell's
    // radius: the water it moves with it.
    static constexpr float kCushion = 0.35f;
    // The radius of the drawn bell of a jellyfish, from its body; 0 without one.
    static float bell_radius(const Object& jellyfish);

private:
    void move_state();
    void approach_step();
    void start_move();
    bool ready_for_cycle() const;
    bool blocked();
    void add_random_torque(float upper);
    Vec3 eff_point() const;
    score* state();

    score* score_ = nullptr;
    bool wandering_ = false;  // a move_modo routine is running
    // The approach's progress: the nearest it came, and the steps since it came nearer.
    float closest_ = 1e30f;
    int steps_without_progress_ = 0;
};

}  // namespace nl
