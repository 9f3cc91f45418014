// What the simulated networks draw: a banner strip at the bottom of the screen and full-screen
// cards, calm pictures of made-up apps, built from the UI toolkit on layers over every scene.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/looks.h"

namespace nl {
class Label;
class Image;
}  // namespace nl

namespace nl::ads {

inline constexpr int kBannerLayer = 1000;
inline constexpr int kCardLayer = 1001;

// Finds an icon of the game's look library by its name, once, as an ad is built; an icon it does
// not know is drawn as none.
using IconFinder = std::function<IconId(std::string_view name)>;

// One of the made-up apps the simulated ads show, in both languages.
struct AdContent {
    const char* icon;  // looked up through the IconFinder
    unsigned colour;  // 0xRRGGBBAA of the picture
    const char* title_j;
    const char* title_e;
    const char* text_j;
    const char* text_e;
};
// The n-th ad of a short rotation.
const AdContent& house_ad(int n);

enum class CardKind { interstitial, rewarded };

// A full-screen ad, on the card object "ad_card". It counts down from the moment it shows: an
// interstitial closes itself at the end; a rewarded video earns its reward there and stays until
// the player closes it. The close button "ad_close" works from the first frame.
class AdCard : public Component {
public:
    CardKind kind = CardKind::interstitial;
    double total_seconds = 0.0;
    bool japanese = false;
    std::function<void()> on_earned;
    std::function<void(bool earned)> on_closed;

    Label* countdown = nullptr;
    Image* progress = nullptr;
    Label* note = nullptr;

    void on_create() override;
    void on_frame() override;
    void close();
    bool earned() const { return earned_; }
    double seconds_left() const { return left_; }

private:
    void show_left();
    double left_ = 0.0;
    bool earned_ = false;
    bool closed_ = false;
};

class AdCloseButton : public Component {
public:
    AdCard* card = nullptr;
    void on_click() override;
};

// A click on the banner: the ad "opens" and the player comes straight back.
class BannerClick : public Component {
public:
    std::function<void()> clicked;
    void on_click() override {
        if (clicked) clicked();
    }
};

// The card and the banner, each a root object kept across scenes.
AdCard& make_card(Engine& e, CardKind kind, double seconds, const AdContent& content,
                  bool japanese, const IconFinder& icons);
Object& make_banner(Engine& e, const AdContent& content, bool japanese,
                    const IconFinder& icons);

}  // namespace nl::ads
