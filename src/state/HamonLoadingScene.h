// The loading scenes' controller: clears the interaction lock, takes an interstitial turn on
// the way back from the shops once the tutorial is done, then loads the aquarium.
#pragma once

#include <memory>

#include "platform/engine.h"

namespace nl {

class score;
class AdNetworks;

class HamonLoadingScene : public Component {
public:
    void on_start() override;
    // Loads "main_s" and waits, a frame at a time, until the load has finished.
    Sequence LoadData();

    std::shared_ptr<const SceneLoad> async;

private:
    void interstitial_turn();

    score* score_ = nullptr;
    AdNetworks* koukoku_ = nullptr;  // the ad controller `koukoku_m` beside the state object
};

}  // namespace nl
