#include "platform/sdl/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/device.h"

namespace nl {

// ---------------------------------------------------------------------------------------------
// Finding the font

namespace {

bool readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

bool same_family(std::string a, std::string b) {
    auto squash = [](std::string& s) {
        std::erase_if(s, [](char c) { return c == ' ' || c == '-'; });
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    squash(a);
    squash(b);
    return a == b;
}

// Asks fontconfig for `query`; accepts the match only if it really is that family (fontconfig
// always answers with something), or, with `want_japanese`, if it covers Japanese.
bool match(FcConfig* config, const char* query, const char* family, bool want_japanese,
           FontChoice& out) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern) return false;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcChar8* name = nullptr;
        for (int i = 0; !ok && FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (family && same_family(reinterpret_cast<const char*>(name), family)) ok = true;
        if (!ok && want_japanese) {
            FcLangSet* langs = nullptr;
            if (FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch && langs)
                ok = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        }
        if (ok) {
            out.path = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
            if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch)
                out.family = reinterpret_cast<const char*>(name);
            ok = readable(out.path);
        }
    }
    FcPatternDestroy(found);
    return ok;
}

}  // namespace

FontChoice find_japanese_font(const std::string& preferred, std::string& error) {
    FontChoice choice;
    if (!preferred.empty()) {
        if (readable(preferred)) {
            choice.path = preferred;
            choice.family = preferred;
            return choice;
        }
        error = "the font file " + preferred + " cannot be read; looking for the game's font";
    }
    if (!FcInit()) {
        error = "fontconfig could not start; give the font with a path";
        return {};
    }
    FcConfig* config = FcConfigGetCurrent();
    // The Debian package fonts-motoya-l-maruberi names its family "MotoyaLMaru".
    struct Want {
        const char* query;
        const char* family;
        bool any_japanese;
        bool game_font;
    };
    static constexpr Want kWanted[] = {
        {"MotoyaLMaru", "MotoyaLMaru", false, true},
        {"Motoya L Maruberi", "Motoya L Maruberi", false, true},
        {"Noto Sans CJK JP", "Noto Sans CJK JP", false, false},
        {":lang=ja", nullptr, true, false},
    };
    for (const Want& w : kWanted)
        if (match(config, w.query, w.family, w.any_japanese, choice)) {
            choice.game_font = w.game_font;
            return choice;
        }
    error =
        "no font that covers Japanese was found: install the Debian package "
        "fonts-motoya-l-maruberi (or fonts-noto-cjk)";
    return {};
}

namespace {

constexpr const char* kFontNoteHeader = "nerilune font 1";

// What identifies the font file as it was found: its size and last change, to the nanosecond.
bool file_stamp(const std::string& path, long long& size, long long& changed) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<long long>(st.st_size);
    changed = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// The game's font as a note in `file` says, when the note is whole and the font file is still
// as it was; empty otherwise.
FontChoice remembered_font(const std::string& file) {
    std::ifstream in(file);
    std::string header, path, family;
    int index = 0;
    long long size = -1, changed = -1;
    if (!std::getline(in, header) || header != kFontNoteHeader || !std::getline(in, path) ||
        !std::getline(in, family) || !(in >> index >> size >> changed))
        return {};
    long long now_size = 0, now_changed = 0;
    if (path.empty() || path.front() != '/' || !file_stamp(path, now_size, now_changed) ||
        now_size != size || now_changed != changed || !readable(path))
        return {};
    FontChoice f;
    f.path = path;
    f.index = index;
    f.family = family;
    f.game_font = true;
    return f;
}

// Notes the game's font in `file` for the next run, whole or not at all; a folder that cannot
// be written only means the font is looked up again.
void remember_font(const std::string& folder, const std::string& file, const FontChoice& f) {
    long long size = 0, changed = 0;
    if (!f.game_font || f.path.find('\n') != std::string::npos ||
        f.family.find('\n') != std::string::npos || !file_stamp(f.path, size, changed))
        return;
    if (!make_dirs(folder)) return;  // the whole path, private, as the music's cache makes it
    std::ostringstream note;
    note << kFontNoteHeader << '\n' << f.path << '\n' << f.family << '\n'
         << f.index << ' ' << size << ' ' << changed << '\n';
    const std::string text = note.str();
    std::string why;
    replace_file(file, {{text.data(), text.size()}}, why);
}

}  // namespace

std::string remembered_font_path(const std::string& cache_dir) {
    if (cache_dir.empty()) return {};
    return data_path(cache_dir, "font");
}

FontChoice find_japanese_font(const std::string& preferred, const std::string& cache_dir,
                              std::string& error) {
    if (!preferred.empty() || cache_dir.empty()) return find_japanese_font(preferred, error);
    const std::string note = remembered_font_path(cache_dir);
    FontChoice f = remembered_font(note);
    if (!f.path.empty()) return f;
    f = find_japanese_font(preferred, error);
    if (!f.path.empty()) remember_font(cache_dir, note, f);
    return f;
}

// ---------------------------------------------------------------------------------------------
// UTF-8

std::vector<char32_t> decode_utf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short at the end
            out.push_back(0xFFFD);
            break;
        }
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void pop_utf8(std::string& text) {
    if (text.empty()) return;
    std::size_t n = text.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.erase(n);
}

void truncate_utf8(std::string& text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return;
    std::size_t n = max_bytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.erase(n);
}

// ---------------------------------------------------------------------------------------------
// The atlas

namespace {
constexpr int kPad = 2;

bool is_cjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}
// Japanese punctuation that must not begin a line.
bool no_break_before(char32_t cp) {
    static constexpr char32_t kList[] = {U'、', U'。', U'，', U'．', U'！', U'？', U'）',
                                         U'」', U'』', U'ー', U'…',  U'〜', U'ッ', U'っ',
                                         U'ゃ', U'ゅ', U'ょ', U'ャ', U'ュ', U'ョ', U'ぁ',
                                         U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'】', U'・'};
    return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}
}  // namespace

// Letters and punctuation of a fixed-width face; digits keep their fixed width so that a
// changing number does not jiggle.
static bool fixed_width_latin(TTF_Font* f) {
    // Some faces are fixed-width without saying so: compare a narrow and a wide letter.
    int a = 0, b = 0, c = 0, d = 0, narrow = 0, wide = 0;
    if (TTF_GlyphMetrics32(f, U'i', &a, &b, &c, &d, &narrow) != 0) return false;
    if (TTF_GlyphMetrics32(f, U'M', &a, &b, &c, &d, &wide) != 0) return false;
    return narrow == wide;
}
static bool proportional_latin(bool fixed, char32_t cp) {
    return fixed && cp >= 0x21 && cp <= 0x7E && !(cp >= U'0' && cp <= U'9');
}

GlyphAtlas::~GlyphAtlas() {
    close();
}

bool GlyphAtlas::open_face(const FontChoice& font, std::string& error) {
    if (font_) return true;
    // SDL_ttf counts its starts: each atlas starts it and stops it once, so that closing one
    // atlas leaves the font engine to the others.
    if (!ttf_inited_) {
        if (TTF_Init() != 0) {
            error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
            return false;
        }
        ttf_inited_ = true;
    }
    font_ = TTF_OpenFontIndex(font.path.c_str(), 32, font.index);
    if (!font_) {
        error = "cannot open the font " + font.path + ": " + TTF_GetError();
        return false;
    }
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    fixed_latin_ = fixed_width_latin(font_);
    return true;
}

bool GlyphAtlas::open(const FontChoice& font, std::string& error) {
    if (!open_face(font, error)) return false;
    glGenTextures(1, &texture_);
    allocate(kStartSize);
    return true;
}

void GlyphAtlas::allocate(int size) {
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Cleared, so that filtering at a glyph's edge reads only empty padding.
    std::vector<std::uint8_t> zero(static_cast<std::size_t>(size) * size, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlyphAtlas::close() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    if (font_) TTF_CloseFont(font_);
    if (fallback_) TTF_CloseFont(fallback_);
    font_ = fallback_ = nullptr;
    if (ttf_inited_) TTF_Quit();
    ttf_inited_ = false;
    glyphs_.clear();
    metrics_.clear();
}

void GlyphAtlas::reset() {
    // Filled up while it may still grow: the glyphs in use start over on a larger texture.
    if (full_ && size_ < kMaxSize && texture_) allocate(size_ * 2);
    glyphs_.clear();
    shelf_x_ = shelf_y_ = kPad;
    shelf_h_ = 0;
    full_ = false;
    // Old texels stay; every glyph is written again before it is drawn.
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > size_ || h + 2 * kPad > size_) return false;
    if (shelf_x_ + w + kPad > size_) {
        shelf_y_ += shelf_h_ + kPad;
        shelf_x_ = kPad;
        shelf_h_ = 0;
    }
    if (shelf_y_ + h + kPad > size_) return false;
    x = shelf_x_;
    y = shelf_y_;
    shelf_x_ += w + kPad;
    shelf_h_ = std::max(shelf_h_, h);
    return true;
}

namespace {
// How far bold text is widened, in pixels. The font has no bold of its own, and the usual
// outline emboldening fills the narrow counters of a fixed-width "m" at button sizes: this is
// a lighter, horizontal one (about a twentieth of the size: 1 px at 26 px, 5 px at 104 px).
int bold_smear(int px) {
    return std::max(1, static_cast<int>(std::lround(px / 20.0)));
}
}  // namespace

TTF_Font* GlyphAtlas::font_for(char32_t cp, int px) {
    TTF_Font* f = font_;
    int* f_px = &font_px_;
    if (!TTF_GlyphIsProvided32(font_, cp)) {
        if (!tried_fallback_) {
            tried_fallback_ = true;
            // fontconfig picks a font that has this character.
            if (FcInit()) {
                FcPattern* p = FcPatternCreate();
                FcCharSet* cs = FcCharSetCreate();
                FcCharSetAddChar(cs, cp);
                FcPatternAddCharSet(p, FC_CHARSET, cs);
                FcConfigSubstitute(nullptr, p, FcMatchPattern);
                FcDefaultSubstitute(p);
                FcResult r = FcResultNoMatch;
                if (FcPattern* m = FcFontMatch(nullptr, p, &r)) {
                    FcChar8* file = nullptr;
                    int index = 0;
                    FcPatternGetInteger(m, FC_INDEX, 0, &index);
                    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
                        fallback_ =
                            TTF_OpenFontIndex(reinterpret_cast<const char*>(file), 32, index);
                    FcPatternDestroy(m);
                }
                FcCharSetDestroy(cs);
                FcPatternDestroy(p);
            }
        }
        if (fallback_ && TTF_GlyphIsProvided32(fallback_, cp)) {
            f = fallback_;
            f_px = &fallback_px_;
        }
    }
    // Changing the size drops SDL_ttf's own cache, so it is changed only when needed.
    if (*f_px != px) {
        TTF_SetFontSize(f, px);
        *f_px = px;
    }
    return f;
}

const GlyphAtlas::Metrics& GlyphAtlas::metrics(int px) {
    if (auto it = metrics_.find(px); it != metrics_.end()) return it->second;
    TTF_Font* f = font_for(U'A', px);
    Metrics m{TTF_FontAscent(f), TTF_FontHeight(f), TTF_FontLineSkip(f)};
    return metrics_.emplace(px, m).first->second;
}

const Glyph* GlyphAtlas::glyph(char32_t cp, int px, bool bold) {
    const Key key{cp, px, bold};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;
    TTF_Font* f = font_for(cp, px);
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = px / 2;
    g.advance = advance;
    const bool blank = cp == U' ' || cp == U'\u3000' || cp == U'\t';
    if (cp == U' ' && f == font_ && fixed_latin_) g.advance = std::max(1, px * 3 / 10);
    if (!blank) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
        if (s) {
            SDL_Surface* argb = s;
            if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
            }
            if (argb && SDL_LockSurface(argb) == 0) {
                // Crop to the inked pixels: glyph surfaces are a full line high.
                int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
                auto alpha = [&](int x, int y) {
                    const auto* row = static_cast<const std::uint8_t*>(argb->pixels) +
                                      static_cast<std::ptrdiff_t>(y) * argb->pitch;
                    std::uint32_t v;
                    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
                    return static_cast<std::uint8_t>(v >> 24);
                };
                for (int y = 0; y < argb->h; ++y)
                    for (int x = 0; x < argb->w; ++x)
                        if (alpha(x, y)) {
                            x0 = std::min(x0, x);
                            x1 = std::max(x1, x);
                            y0 = std::min(y0, y);
                            y1 = std::max(y1, y);
                        }
                if (x1 >= x0) {
                    const int smear = bold ? bold_smear(px) : 0;
                    const int w = x1 - x0 + 1 + smear, h = y1 - y0 + 1;
                    int ax = 0, ay = 0;
                    if (!place(w, h, ax, ay)) {
                        full_ = true;
                        SDL_UnlockSurface(argb);
                        SDL_FreeSurface(argb);
                        return nullptr;
                    }
                    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * h);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            // Bold: the strongest ink of the glyph laid `smear` times, a pixel
                            // further right each time.
                            std::uint8_t a = 0;
                            for (int d = std::max(0, x - (x1 - x0)); d <= std::min(smear, x); ++d)
                                a = std::max(a, alpha(x0 + x - d, y0 + y));
                            texels[static_cast<std::size_t>(y) * w + x] = a;
                        }
                    glBindTexture(GL_TEXTURE_2D, texture_);
                    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                    glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE,
                                    texels.data());
                    g.x = ax;
                    g.y = ay;
                    g.w = w;
                    g.h = h;
                    // The surface starts left of the pen when the glyph overhangs.
                    g.left = x0 + std::min(0, minx);
                    g.top = y0;
                    g.advance += smear;
                    if (proportional_latin(f == font_ && fixed_latin_, cp)) {
                        // The rounded font is fixed-width: Latin letters get their own width
                        // back, so words do not fall apart ("N e r i").
                        const int bearing = std::max(1, static_cast<int>(std::lround(px * 0.06)));
                        g.left = bearing;
                        g.advance = w + 2 * bearing;
                    }
                }
                SDL_UnlockSurface(argb);
            }
            if (argb) SDL_FreeSurface(argb);
        }
    }
    ++rasterised_;
    return &glyphs_.emplace(key, g).first->second;
}

namespace {

struct LineItem {
    const Glyph* g;  // nullptr: a hard line break
    char32_t cp;
};
using Line = std::vector<LineItem>;

float width_of(const Line& line, std::size_t from, std::size_t to) {
    float w = 0.0f;
    for (std::size_t i = from; i < to; ++i)
        w += static_cast<float>(line[i].g->advance);
    return w;
}

struct Lines {
    std::vector<Line> lines{1};
    int inside_words = 0;  // breaks not at a space: between Japanese characters, or in a word
};

// Breaks `items` into lines no wider than `max_width` (0: only at hard breaks).
Lines break_lines(const Line& items, float max_width) {
    Lines out;
    std::vector<Line>& lines = out.lines;
    float pen = 0.0f;
    std::size_t break_at = 0;  // 0: no break opportunity on this line
    std::size_t space_at = 0;  // just after the line's last space, 0: none
    for (const LineItem& item : items) {
        if (!item.g) {
            lines.emplace_back();
            pen = 0.0f;
            break_at = space_at = 0;
            continue;
        }
        const char32_t cp = item.cp;
        const float advance = static_cast<float>(item.g->advance);
        if (max_width > 0.0f && pen + advance > max_width && !lines.back().empty() &&
            cp != U' ') {
            Line& line = lines.back();
            Line next;
            // Japanese may break between any two characters, but where the text spaces its
            // words the line breaks at a space, unless that leaves the line less than half full.
            std::size_t at = break_at;
            if (space_at > 0 && width_of(line, 0, space_at) >= max_width * 0.5f) at = space_at;
            if (at != space_at || at == 0) ++out.inside_words;
            if (at > 0 && at < line.size()) {
                next.assign(line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
                line.resize(at);
            }
            lines.push_back(std::move(next));
            pen = width_of(lines.back(), 0, lines.back().size());
            // What moved to the new line keeps its own break opportunities.
            break_at = space_at = 0;
            const Line& moved = lines.back();
            for (std::size_t i = 1; i < moved.size(); ++i) {
                if (is_cjk(moved[i].cp) && !no_break_before(moved[i].cp)) break_at = i;
                if (moved[i - 1].cp == U' ') break_at = space_at = i;
            }
        }
        Line& line = lines.back();
        if (is_cjk(cp) && !line.empty() && !no_break_before(cp)) break_at = line.size();
        line.push_back(item);
        pen += advance;
        if (cp == U' ') break_at = space_at = line.size();
    }
    return out;
}

}  // namespace

TextBlock GlyphAtlas::layout(std::string_view text, int px, bool bold, float max_width) {
    TextBlock block;
    if (!font_) return block;
    px = std::clamp(px, 4, 512);
    const Metrics& m = metrics(px);
    block.line_height = static_cast<float>(m.line_skip);

    Line items;
    std::size_t paragraphs = 1;
    for (char32_t cp : decode_utf8(text)) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            items.push_back({nullptr, cp});
            ++paragraphs;
            continue;
        }
        if (const Glyph* g = glyph(cp, px, bold))
            items.push_back({g, cp});  // else the atlas is full: the caller lays out again
    }
    Lines wrapped = break_lines(items, max_width);
    const std::size_t count = wrapped.lines.size();
    if (count > paragraphs && count <= kBalancedLines) {
        // Wrapped: the narrowest width that needs no more lines and breaks no more words, so
        // that the last line is not left holding a word or two while the others run to the edge.
        float fits = max_width, too_narrow = 0.0f;
        for (int step = 0; step < 10 && fits - too_narrow > 1.0f; ++step) {
            const float mid = 0.5f * (fits + too_narrow);
            const Lines tried = break_lines(items, mid);
            const bool worse =
                tried.lines.size() > count || tried.inside_words > wrapped.inside_words;
            (worse ? too_narrow : fits) = mid;
        }
        if (fits < max_width) wrapped = break_lines(items, fits);
    }
    const std::vector<Line>& lines = wrapped.lines;

    float y = 0.0f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        std::size_t end = line.size();
        while (end > 0 && line[end - 1].cp == U' ')
            --end;  // trailing spaces do not count
        block.line_starts.push_back(block.glyphs.size());
        float x = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph* g = line[i].g;
            if (g->w > 0)
                block.glyphs.push_back(
                    {g, x + static_cast<float>(g->left), y + static_cast<float>(g->top)});
            x += static_cast<float>(g->advance);
        }
        const float w = width_of(line, 0, end);
        block.line_widths.push_back(w);
        block.width = std::max(block.width, w);
        block.caret_x = x;
        block.caret_y = y;
        if (li + 1 < lines.size()) y += block.line_height;
    }
    block.height = y + static_cast<float>(m.height);
    return block;
}

}  // namespace nl
