/*
 * Builds three pieces of UI as object trees and returns the root of each, leaving its place on the
 * screen to the caller. Each builder creates the objects first, then links their components by
 * plain pointers, since some components refer to each other and to labels deeper in the tree. The
 * video button's cover and the no-connection notice are built complete but inactive, so showing
 * either needs only an activation through the pointer stored for it. Child rectangles are relative
 * to their parent's, so a piece moves as a whole.
 */
#include "scenes/ad_buttons.h"

#include "aquarium/haichi.h"
#include "art/looks.h"
#include "extras/LocalizeSwitch.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "scenes/common_objects.h"
#include "shop/push_ui.h"
#include "state/language.h"
#include "timers_ads/douga_m.h"
#include "timers_ads/tes_timer6.h"
#include "timers_ads/tes_timer7.h"
#include "timers_ads/tushin_close.h"

namespace nl {

namespace {

const Color kVideo = Color::rgba(0xf5c8e4ff);
const Color kBadge = Color::rgba(0x1a2446dd);
const Color kCount = Color::rgba(0xfff6d8ff);
const Color kCaption = Color::rgba(0xc8dcffff);
const Color kCover = Color::rgba(0x0b1230e8);
const Color kGlass = Color::rgba(0x1a2446f2);
const Color kBackdrop = Color::rgba(0x03071a99);
const Color kOk = Color::rgba(0xa9d8f5ff);
const Color kOkText = Color::rgba(0x1b2350ff);

// Returns the new label so that callers can set `bold` and `shadow`, which its constructor does
// not take.
Label& text(Object& o, const std::string& t, float size, Color c, Align a = Align::center) {
    return o.add<Label>(t, size, c, a);
}

}  // namespace

Object& add_video_button(Engine& e, Object& parent, Rect r) {
    Object& b = e.create("more_game", &parent);
    b.add<UiRect>(r, true);
    b.add<Button>();
    b.add<Image>(ImageStyle::round_button, kVideo).icon = art::icons::video;
    auto& timer7 = b.add<tes_timer7>();
    auto& face = b.add<douga_m>();
    b.add<push_ui>().tes_timer7_ = &timer7;

    // The count under the button, "のこり 2" or "2 left"; only the number is the count label.
    const float w = r.w + 16.0f;
    // The badge is 16 wider than the button and starts 8 to its left, so both share a centre: for
    // a button 120 wide, -8 + 136 / 2 = 60.
    Object& count = add_ui(e, "d_noko", Rect{-8, r.h + 6, w, 40}, &b);
    count.add<Image>(ImageStyle::badge, kBadge);
    Object& jp = add_ui(e, "d_noko_jp", Rect{0, 0, w, 40}, &count);
    // Caption and number are aligned towards each other, so the gap stays 4 however many digits
    // there are: with w = 136 the caption ends at 87.6 and the number starts at 91.6.
    text(add_ui(e, "d_noko_j_caption", Rect{6, 0, w * 0.6f, 40}, &jp), "のこり", 22.0f, kCaption,
         Align::right);
    Label& d_noko_j = text(add_ui(e, "d_noko_j", Rect{w * 0.6f + 10, 0, w * 0.3f, 40}, &jp), "",
                           28.0f, kCount, Align::left);
    Object& en = add_ui(e, "d_noko_en", Rect{0, 0, w, 40}, &count);
    Label& d_noko_e = text(add_ui(e, "d_noko_e", Rect{6, 0, w * 0.4f, 40}, &en), "", 28.0f,
                           kCount, Align::right);
    text(add_ui(e, "d_noko_e_caption", Rect{w * 0.4f + 14, 0, w * 0.5f, 40}, &en), "left", 22.0f,
         kCaption, Align::left);
    d_noko_j.bold = true;
    d_noko_e.bold = true;
    // Both layouts occupy the same place in the badge, so the switch is given the root of each.
    auto& sw = count.add<LocalizeSwitch>();
    sw.objJPN = &jp;
    sw.objENG = &en;

    // While no video is left: the button and its count under a dark glass with the countdown.
    const float cw = r.w + 32.0f;
    // Created after the count, so it draws over it as well as over the button. It reaches down to
    // r.h + 54, 8 past the badge's lower edge at r.h + 46.
    Object& cover = add_ui(e, "douga_b", Rect{-16, -8, cw, r.h + 62}, &b);
    cover.add<Image>(ImageStyle::panel, kCover);
    text(add_ui(e, "douga_caption", Rect{0, 26, cw, 30}, &cover),
         by_language(e.device(), "つぎの動画まで", "Next video in"), 17.0f, kCaption);
    // The countdown's component lives under the cover, so it is inactive whenever the cover is.
    Object& clock = add_ui(e, "douga_timer", Rect{0, 62, cw, 44}, &cover);
    text(clock, "", 30.0f, kCount).bold = true;
    auto& timer6 = clock.add<tes_timer6>();
    cover.set_active(false);

    // Linked last because the references run both ways: `face` needs `timer6`, which exists only
    // once the cover is built, and `timer6` needs `face`.
    timer7.douga_m_ = &face;
    timer6.douga_m_ = &face;
    timer6.tes_timer7_ = &timer7;
    face.douga_b = &cover;
    face.d_noko_j = &d_noko_j;
    face.d_noko_e = &d_noko_e;
    face.tes_timer6_ = &timer6;
    face.tes_timer7_ = &timer7;
    return b;
}

Object& add_bust2_button(Engine& e, Object& parent, Rect r) {
    Object& b = e.create("bust2", &parent);
    b.add<UiRect>(r, true);
    b.add<Button>();
    // Half the height as corner radius makes the ends semicircles at any size of `r`.
    b.add<Image>(ImageStyle::button, kVideo).corner = r.h * 0.5f;
    Object& icon = add_ui(e, "bust2_icon", Rect{14, (r.h - 36) * 0.5f, 44, 36}, &b);
    icon.add<Image>(ImageStyle::icon, kOkText).icon = art::icons::video;
    // Starts 4 past the icon, which ends at 58, and stops 10 short of the button's right edge.
    Label& l = text(add_ui(e, "bust2_label", Rect{62, 0, r.w - 72, r.h}, &b),
                    by_language(e.device(), "すぐエサ", "Feed now"), 26.0f, kOkText);
    l.bold = true;
    l.shadow = false;
    b.add<push_ui>();
    return b;
}

Object& add_tushin_notice(Engine& e, haichi& h) {
    Object& notice = add_ui(e, "tushin_ui", Rect{0, 0, kScreenWidth, kScreenHeight});
    notice.get<UiRect>()->hit_target = true;  // nothing under it takes a tap
    notice.add<Image>(ImageStyle::plain, kBackdrop);
    add_panel_states(notice.add<Animator>());

    Object& panel = add_ui(e, "tushin_panel", Rect{90, 470, 540, 340}, &notice);
    panel.add<Image>(ImageStyle::panel, kGlass);
    text(add_ui(e, "tushin_title", Rect{20, 30, 500, 56}, &panel),
         by_language(e.device(), "通信できませんでした", "No connection"), 38.0f, kCount)
        .bold = true;
    text(add_ui(e, "tushin_text", Rect{30, 100, 480, 100}, &panel),
         by_language(e.device(), "ネットワークにつながっていません。\n接続を確かめて、もう一度おためしください。",
                     "The network cannot be reached.\nCheck your connection and try again."),
         25.0f, kCaption);
    Object& ok = add_ui(e, "tushin_ok", Rect{180, 236, 180, 76}, &panel);
    // Drawn after the full-screen notice, the button is the top-most hit target over its own area;
    // without this the notice would take the press.
    ok.get<UiRect>()->hit_target = true;
    ok.add<Button>();
    ok.add<Image>(ImageStyle::button, kOk).corner = 38.0f;
    Label& l = text(ok, "OK", 34.0f, kOkText);
    l.bold = true;
    l.shadow = false;
    ok.add<tushin_close>().notice = &notice;
    notice.set_active(false);
    // `h` gets a plain pointer to the inactive notice, so the notice must outlive any use `h`
    // makes of it.
    h.tushin_ui = &notice;
    return notice;
}

}  // namespace nl
