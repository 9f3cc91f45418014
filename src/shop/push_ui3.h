// A roster row's button: "kK_I_t" puts individual I of kind K into the shown tank when there is
// room, "kK_I_s" takes it out of whatever tank it lives in and back into storage.
#pragma once

#include <string>

#include "platform/engine.h"

namespace nl {

class Label;
class haichi;
class kounyu_m;
class score;

class push_ui3 : public Component {
public:
    haichi* haichi_ = nullptr;  // the field `haichi`
    Object* oya = nullptr;      // the list panel of this row
    Object* cansel_w = nullptr; // the tank-full window
    kounyu_m* kounyu_m_ = nullptr;
    int suisou_b = 0;
    Label* siiku_label = nullptr;
    Template close_se;
    Template water_se;
    Object* saisoku_ui = nullptr;

    void on_create() override;
    void on_click() override;

    void name_s();
    void dasu(const std::string& k_name, int k_no, const Template& ku, const std::string& bangou,
              int kazu);
    void dasu2(const std::string& k_name, int k_no, const Template& ku,
               const std::string& bangou, int kazu);
    void kesu(int sui_ban, const std::string& k_name, const std::string& p_name,
              const std::string& bangou, int kazu);
    void can_w();
    void saisoku_w();
    void c_window();

    // The store-page prompt flag (1..6) of individual I of kind K, or 0 for the others.
    static int prompt_flag(int kind, int number);

private:
    void sound(const Template& t);
    void show_occupancy();
    int kind_ = 0;    // of the row being handled
    int number_ = 0;
    score* score_ = nullptr;
};

}  // namespace nl
