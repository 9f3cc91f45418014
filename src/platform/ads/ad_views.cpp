/*
 * Builds the simulated ads out of UI objects and runs the full-screen card's countdown. The two
 * builders return the card or the banner's root, so that the caller can attach its handlers. From
 * then on the card drives itself: each frame lowers the time left and redraws it, and the end
 * either closes an interstitial or earns the reward. Closing reports once, with word of whether
 * the reward was earned.
 */
#include "platform/ads/ad_views.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ads.h"
#include "platform/effects.h"
#include "platform/ui.h"

namespace nl::ads {

namespace {

const Color kBackdrop = Color::rgba(0x03071ae8);
const Color kGlass = Color::rgba(0x1a2446f4);
const Color kText = Color::rgba(0xf2f6ffff);
const Color kSoftText = Color::rgba(0xc9d4f8ff);
const Color kBadge = Color::rgba(0xffe7a8ff);
const Color kBadgeText = Color::rgba(0x1b2350ff);
const Color kGauge = Color::rgba(0xa9d8f5ff);
const Color kClose = Color::rgba(0xe8ecffff);

constexpr std::array<AdContent, 4> kHouseAds = {{
    {"star", 0xffe7a8ff, "ほしぞらの潮だまり", "Starlit Tide Pools",
     "静かな浜辺で、光る貝をあつめよう。", "Gather glowing shells on a quiet beach."},
    {"picture", 0xa9d8f5ff, "ランタンの湖", "Lantern Lake",
     "おだやかな湖に、紙のランタンを浮かべよう。", "Float paper lanterns across a calm lake."},
    {"heart", 0xf5b8d8ff, "こけの庭", "Moss Garden", "ひとしずくずつ、小さな庭を育てよう。",
     "Grow a tiny garden, one drop at a time."},
    {"music", 0xc9b8ffff, "しんかいラジオ", "Deep Blue Radio", "海のやさしい音を、ひと晩じゅう。",
     "Soft sounds of the sea, all night long."},
}};

// Taps are off unless asked for: only the card's backdrop, its close button and the banner's root
// pass true.
Object& ui(Engine& e, const char* name, Rect r, Object* parent, bool hit = false) {
    Object& o = e.create(name, parent);
    o.add<UiRect>(r, hit);
    return o;
}

Label& label(Object& o, const std::string& text, float size, Color c, Align a = Align::center) {
    Label& l = o.add<Label>(text, size, c, a);
    return l;
}

Object& badge(Engine& e, Object& parent, Rect r, bool japanese) {
    Object& b = ui(e, "ad_badge", r, &parent);
    b.add<Image>(ImageStyle::badge, kBadge);
    Label& l = label(b, japanese ? "広告" : "AD", r.h * 0.6f, kBadgeText);
    l.bold = true;
    l.shadow = false;
    return b;
}

IconId find_icon(const IconFinder& icons, std::string_view name) {
    // With no finder set, an ad is still built and its icons get a default IconId.
    return icons ? icons(name) : IconId{};
}

// Whole seconds left, rounded up: a countdown shows 30 for its first second and 1 for its last.
int whole_seconds(double left) {
    // The small subtraction absorbs rounding residue: 3.0000000001 left gives 3, not 4, while 2.5
    // also gives 3. Negative time is held at 0.
    return std::max(0, static_cast<int>(std::ceil(left - 1e-9)));
}

}  // namespace

const AdContent& house_ad(int n) {
    const int size = static_cast<int>(kHouseAds.size());
    // Adding the size before the second remainder keeps a negative n in range: with four ads, -1
    // gives (-1 + 4) % 4 = 3, and 5 gives 1.
    return kHouseAds[static_cast<std::size_t>(((n % size) + size) % size)];
}

void AdCard::on_create() {
    // total_seconds must be set by the time this runs; make_card fills it in after adding the
    // component, while its BuildScope is still open.
    left_ = total_seconds;
    show_left();
}

void AdCard::on_frame() {
    if (closed_ || earned_ || left_ <= 0.0) return;
    left_ -= engine().delta_time();
    if (left_ <= 0.0) {
        left_ = 0.0;
        if (kind == CardKind::interstitial) {
            show_left();
            close();
            return;
        }
        // Set before the handler runs, so that a close from inside it already reports the reward
        // as earned.
        earned_ = true;
        show_left();
        // The handler runs from a copy, so it may replace or clear on_earned while it is running.
        if (auto cb = on_earned) cb();
        return;
    }
    show_left();
}

void AdCard::show_left() {
    const int s = whole_seconds(left_);
    // The gauge fills as time runs out: with 30 seconds in total and 7.5 left it stands at 1 -
    // 0.25 = 0.75. A total of zero counts as full instead of dividing by it.
    if (progress)
        progress->fill =
            total_seconds > 0.0 ? static_cast<float>(1.0 - left_ / total_seconds) : 1.0f;
    if (!countdown) return;
    if (kind == CardKind::interstitial) {
        countdown->text = japanese ? "あと " + std::to_string(s) + " 秒"
                                   : "Closes in " + std::to_string(s);
        return;
    }
    if (earned_) {
        countdown->text = japanese ? "報酬を獲得しました" : "Reward earned";
        if (note) note->text = japanese ? "見てくれてありがとう！" : "Thank you for watching!";
        return;
    }
    // Seconds below ten get a leading zero: 65 becomes "1:05".
    const std::string mmss =
        std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    countdown->text = japanese ? "報酬まで " + mmss : "Reward in " + mmss;
}

void AdCard::close() {
    if (closed_) return;
    // Set before anything else happens, so a second tap or a handler that calls close again cannot
    // report the closing twice.
    closed_ = true;
    object().destroy();
    if (auto cb = on_closed) cb(earned_);
}

void AdCloseButton::on_click() {
    if (card) card->close();
}

AdCard& make_card(Engine& e, CardKind kind, double seconds, const AdContent& content,
                  bool japanese, const IconFinder& icons) {
    Engine::BuildScope scope(e);
    // The backdrop takes every tap, so nothing under the ad reacts.
    Object& root = ui(e, "ad_card", Rect{0, 0, kScreenWidth, kScreenHeight}, nullptr, true);
    // One layer above the banner's, so a card covers the banner too.
    root.get<UiRect>()->layer = kCardLayer;
    e.keep_across_scenes(root);
    root.add<Image>(ImageStyle::plain, kBackdrop);

    Object& panel = ui(e, "ad_panel", Rect{60, 250, 600, 760}, &root);
    panel.add<Image>(ImageStyle::panel, kGlass);
    add_panel_states(panel.add<Animator>());
    badge(e, panel, Rect{30, 30, 96, 44}, japanese);

    Object& count = ui(e, "ad_countdown", Rect{140, 30, 300, 44}, &panel);
    Label& count_label = label(count, "", 30.0f, kSoftText, Align::left);

    Object& pic = ui(e, "ad_picture", Rect{170, 120, 260, 260}, &panel);
    // The mask keeps red, green and blue and swaps in a low alpha: 0xffe7a8ff becomes 0xffe7a830,
    // a faint disc behind the icon in its own colour.
    pic.add<Image>(ImageStyle::dot, Color::rgba((content.colour & 0xffffff00u) | 0x30u));
    Object& icon = ui(e, "ad_icon", Rect{50, 50, 160, 160}, &pic);
    icon.add<Image>(ImageStyle::icon, Color::rgba(content.colour)).icon = find_icon(icons, content.icon);

    Object& title = ui(e, "ad_title", Rect{30, 420, 540, 70}, &panel);
    label(title, japanese ? content.title_j : content.title_e, 50.0f, kText).bold = true;
    Object& text = ui(e, "ad_text", Rect{30, 500, 540, 60}, &panel);
    label(text, japanese ? content.text_j : content.text_e, 28.0f, kSoftText);

    AdCard& card = root.add<AdCard>();
    card.kind = kind;
    card.total_seconds = seconds;
    card.japanese = japanese;
    card.countdown = &count_label;
    // An interstitial leaves progress and note null, which is why show_left tests both before
    // using them.
    if (kind == CardKind::rewarded) {
        Object& gauge = ui(e, "ad_progress", Rect{60, 600, 480, 24}, &panel);
        Image& g = gauge.add<Image>(ImageStyle::gauge, kGauge);
        g.fill = 0.0f;
        card.progress = &g;
        Object& note = ui(e, "ad_note", Rect{30, 650, 540, 80}, &panel);
        card.note = &label(note,
                           japanese ? "最後まで見ると報酬がもらえます"
                                    : "Watch to the end to earn your reward",
                           28.0f, kSoftText);
    }

    Object& close = ui(e, "ad_close", Rect{504, 18, 78, 78}, &panel, true);
    close.add<Image>(ImageStyle::round_button, kClose).icon = find_icon(icons, "close");
    close.add<Button>();
    close.add<AdCloseButton>().card = &card;
    return card;
}

Object& make_banner(Engine& e, const AdContent& content, bool japanese,
                    const IconFinder& icons) {
    Engine::BuildScope scope(e);
    // On the 1280-high screen the 100-high strip starts at y = 1180.
    Object& root = ui(e, "ad_banner",
                      Rect{0, kScreenHeight - kBannerHeight, kScreenWidth, kBannerHeight}, nullptr,
                      true);
    root.get<UiRect>()->layer = kBannerLayer;
    e.keep_across_scenes(root);
    Image& plate = root.add<Image>(ImageStyle::panel, kGlass);
    plate.corner = 0.0f;
    root.add<Button>();
    // Added without a handler: clicks do nothing until the caller sets clicked.
    root.add<BannerClick>();

    Object& icon = ui(e, "ad_banner_icon", Rect{24, 14, 72, 72}, &root);
    icon.add<Image>(ImageStyle::icon, Color::rgba(content.colour)).icon = find_icon(icons, content.icon);
    Object& title = ui(e, "ad_banner_title", Rect{116, 10, 470, 46}, &root);
    label(title, japanese ? content.title_j : content.title_e, 34.0f, kText, Align::left).bold =
        true;
    Object& text = ui(e, "ad_banner_text", Rect{116, 56, 470, 34}, &root);
    label(text, japanese ? content.text_j : content.text_e, 24.0f, kSoftText, Align::left);
    badge(e, root, Rect{610, 30, 86, 40}, japanese);
    return root;
}

}  // namespace nl::ads
