/*
 * Builds the objects that play the scene's music and the controls that choose it. music_template
 * describes one looping source, add_scene_music hands eight of them to a new bgm_no, and
 * fill_music_panel gives that component the check mark of each button. Templates and marks are
 * both indexed by piece number, so `bgm[p]` and `bgms[p]` must go on meaning the same piece. The
 * sound switch is a separate button that knows nothing of the pieces.
 */
#include "scenes/sound_panels.h"

#include <string>

#include "art/looks.h"
#include "extras/bgm_no.h"
#include "extras/bgm_no2.h"
#include "extras/sound_h_onof.h"
#include "platform/audio.h"
#include "scenes/aquarium_templates.h"
#include "scenes/common_objects.h"
#include "scenes/skin.h"

namespace nl {

using namespace skin;

namespace {

// The music sits a little under the effects, which are short and should be heard over it.
constexpr float kMusicVolume = 0.8f;

struct PieceName {
    const char* jpn;
    const char* eng;
};
// What each piece is, in a word or two.
constexpr PieceName kPieceNames[8] = {
    {"よるの水", "Night Water"}, {"こもりうた", "Lullaby"}, {"すずの音", "Bells"},
    {"しんかい", "The Deep"},    {"ゆらめき", "Shimmer"},   {"カリンバ", "Kalimba"},
    {"コラール", "Chorale"},     {"ほしあかり", "Starlight"}};

}  // namespace

// The clip is looked up once, here, and its id is captured by value, so the lambda needs neither
// the engine nor `name` when an object is made later. Piece 3 uses "bgm3" both as the clip's name
// and as the template's.
Template music_template(Engine& e, int piece) {
    const std::string name = "bgm" + std::to_string(piece);
    const ClipId clip = game_clip(e, name);
    return Template{name, [clip](Object& root) {
                        root.set_tag(bgm_no::kMusicTag);
                        auto& src = root.add<AudioSource>();
                        src.clip = clip;
                        src.loop = true;
                        src.volume = kMusicVolume;
                        src.play_on_create = true;
                    }};
}

// Pieces count from 1, so slot 0 of `bgm` is left as it was.
bgm_no& add_scene_music(Engine& e) {
    auto& music = e.create("bgm_no").add<bgm_no>();
    for (int p = 1; p <= 8; ++p)
        music.bgm[static_cast<std::size_t>(p)] = music_template(e, p);
    return music;
}

void fill_music_panel(Engine& e, bgm_no& music, Object& card) {
    // Two columns of four, the pieces in reading order; the number on the left, the mark on
    // the right of the chosen one.
    for (int p = 1; p <= 8; ++p) {
        // Odd pieces go left and even ones right, and the integer division gives the row: piece 6
        // lands at x 310, row (6 - 1) / 2 = 2, y 116 + 240 = 356. The last row ends at 476 + 100 =
        // 576, above the sound row at 620.
        const float x = p % 2 ? 40.0f : 310.0f;
        const float y = 116.0f + static_cast<float>((p - 1) / 2) * 120.0f;
        const std::string name = "bgm" + std::to_string(p);
        const PieceName& n = kPieceNames[p - 1];
        Object& b = node(e, name, {x, y, 250, 100}, &card, true);
        b.add<Image>(ImageStyle::button, kLavender).corner = 30.0f;
        b.add<Button>();
        // The button keeps a pointer to `music`, so that component has to live as long as the
        // panel.
        b.add<bgm_no2>().bgm_no_ = &music;
        Object& no = node(e, name + "_no", {14, 28, 44, 44}, &b);
        no.add<Image>(ImageStyle::dot, Color::rgba(0x1B235028));
        text(e, name + "_no_text", {0, 0, 44, 44}, &no, std::to_string(p), 24.0f, kInk).shadow =
            false;
        Object& label = words(e, name + "_text", {60, 0, 146, 100}, &b, n.jpn, n.eng, 26.0f, kInk);
        // words() returns the object above the two labels, so the style has to be set on each
        // child for both languages to look alike.
        for (Object* ch : label.children())
            if (auto* l = ch->get<Label>()) {
                l->bold = true;
                l->shadow = false;
            }
        Object& mark = node(e, name + "s", {204, 32, 36, 36}, &b);
        mark.add<Image>(ImageStyle::icon, kInk).icon = art::icons::check;
        // All marks start hidden; `music` receives them below so that the chosen one can be shown
        // later.
        mark.set_active(false);
        music.bgms[static_cast<std::size_t>(p)] = &mark;
    }
    words(e, "sound_caption", {60, 620, 340, 100}, &card, "サウンド", "Sound", 32.0f, kSoftText,
          Align::left);
    build_sound_button(e, {430, 620, 100, 100}, &card);
}

// Both looks are children filling the same square, so just one may be active at a time. The
// sound_h_onof component gets both and the button starts with the "on" look.
Object& build_sound_button(Engine& e, Rect r, Object* parent) {
    Object& b = node(e, "sound_b", r, parent, true);
    b.add<Image>(ImageStyle::round_button, kBlue);
    b.add<Button>();
    Object& on = node(e, "sound_on", {0, 0, r.w, r.h}, &b);
    on.add<Image>(ImageStyle::icon, kInk).icon = art::icons::sound_on;
    Object& off = node(e, "sound_off", {0, 0, r.w, r.h}, &b);
    off.add<Image>(ImageStyle::icon, kInk).icon = art::icons::sound_off;
    off.set_active(false);
    auto& sw = b.add<sound_h_onof>();
    sw.on_f = &on;
    sw.off_f = &off;
    sw.open_se = sound_template(e, "open_se", "open");
    return b;
}

}  // namespace nl
