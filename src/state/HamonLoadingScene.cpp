#include "state/HamonLoadingScene.h"

#include "state/ad_networks.h"
#include "state/score.h"
#include "state/sound_switch.h"

namespace nl {

void HamonLoadingScene::on_start() {
    if (Object* o = engine().find("score")) {
        score_ = o->get<score>();
        koukoku_ = o->get<AdNetworks>();
    }
    if (score_) {
        // A lock left set in a shop must not carry into the aquarium.
        score_->b_rock = false;
        if (engine().active_scene() == "load2" && score_->tutorial == 100) interstitial_turn();
    }
    start(LoadData());
}

void HamonLoadingScene::interstitial_turn() {
    // The ad's close event gives the sound back.
    if (auto* sw = engine().find_component<SoundSwitch>("Main Camera")) sw->s_off();
    score_->koukoku_kaisu = (score_->koukoku_kaisu + 1) % 4;
    if (!koukoku_) return;
    if (score_->koukoku_kaisu == 1 || score_->koukoku_kaisu == 3) {
        koukoku_->InterstitialShow();
    } else {
        koukoku_->second_network_show_interstitial();
    }
}

Sequence HamonLoadingScene::LoadData() {
    async = engine().load_scene_async("main_s");
    while (!async->done)
        co_await next_frame();
}

}  // namespace nl
