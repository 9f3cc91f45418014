// The main scene's controller as the state object reaches it to end the feeding cooldown when an
// ad says so: the controller (`haichi` on "Main Camera") sits above the state, so the state sees
// only this face of it: engine.find_component<CooldownEnd>("Main Camera").
#pragma once

namespace nl {

class CooldownEnd {
public:
    // Ends the cooldown at once and brings the feed control back.
    virtual void timmer_eff() = 0;

protected:
    ~CooldownEnd() = default;
};

}  // namespace nl
