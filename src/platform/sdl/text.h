// Text for the window: finding a Japanese-capable font through fontconfig, rasterising glyphs
// with SDL2_ttf into one atlas texture, and laying out UTF-8 lines with wrapping.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace nl {

struct FontChoice {
    std::string path;  // empty: none found
    int index = 0;     // face within a collection file
    std::string family;
    bool game_font = false;  // the game's own rounded font, the first one looked for
};
// The game's soft rounded font, else a plain CJK one, else any font fontconfig says covers
// Japanese; an empty path with `error` set when there is none. `preferred`, a path, wins when
// it names a readable file.
FontChoice find_japanese_font(const std::string& preferred, std::string& error);
// The same, remembered in `cache_dir` (none when empty) once found: a later run takes the game's
// own font from there without asking fontconfig, which reads its whole configuration and cache
// first, as long as the file is still there with the size and time it had. Anything else (no
// such note, a changed or missing file, a lesser font that a newly installed one could beat)
// looks the font up again.
FontChoice find_japanese_font(const std::string& preferred, const std::string& cache_dir,
                              std::string& error);
// Where that note is kept.
std::string remembered_font_path(const std::string& cache_dir);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);
// Removes the last whole UTF-8 character.
void pop_utf8(std::string& text);
// Cuts `text` to at most `max_bytes` without splitting a character.
void truncate_utf8(std::string& text, std::size_t max_bytes);

struct Glyph {
    // Atlas rectangle in texels and its offset from the pen (x) and the line top (y), in the
    // raster's pixels.
    int x = 0, y = 0, w = 0, h = 0;
    int left = 0, top = 0;
    int advance = 0;
};

// One laid-out glyph, in the raster's pixels from the top-left of the text block.
struct PlacedGlyph {
    const Glyph* glyph;
    float x, y;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> line_widths;        // per line, for alignment
    std::vector<std::size_t> line_starts;  // index into glyphs where each line begins
    float width = 0, height = 0;           // in raster pixels
    float line_height = 0;
    float caret_x = 0, caret_y = 0;  // after the last glyph
};

class GlyphAtlas {
public:
    // The texture starts small and doubles when it fills, up to the largest size (the
    // aquarium's labels take about a fifth of the start size).
    static constexpr int kStartSize = 512;
    static constexpr int kMaxSize = 4096;
    static constexpr std::size_t kBalancedLines = 4;

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the font and makes the texture (GL context current); false with `error` on failure.
    bool open(const FontChoice& font, std::string& error);
    // Opens only the font, as open() does (which then finds it open): no GL, so it may run on
    // another thread while nothing else uses this atlas or SDL_ttf.
    bool open_face(const FontChoice& font, std::string& error);
    void close();

    // Lays out `text` at a raster size of `px` pixels, wrapping lines wider than `max_width`
    // (0: no wrapping). Text that wraps onto up to `kBalancedLines` lines is balanced: laid out
    // at the narrowest width that needs no more lines. Glyphs missing from the atlas are rasterised now; when the atlas is full
    // `full()` turns true and the caller flushes its draws and calls reset(), which starts the
    // atlas over, twice the size while it may still grow.
    TextBlock layout(std::string_view text, int px, bool bold, float max_width);
    bool full() const { return full_; }
    void reset();

    GLuint texture() const { return texture_; }
    int size() const { return size_; }  // texels on a side; glyph rectangles are in texels
    std::size_t glyph_count() const { return glyphs_.size(); }
    std::size_t rasterised() const { return rasterised_; }

private:
    struct Key {
        char32_t cp;
        int px;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(k.cp) << 17) ^
                                              (static_cast<std::uint64_t>(k.px) << 1) ^
                                              (k.bold ? 1u : 0u));
        }
    };
    struct Metrics {
        int ascent, height, line_skip;
    };
    const Glyph* glyph(char32_t cp, int px, bool bold);
    _TTF_Font* font_for(char32_t cp, int px);
    // Bold and regular text share their line metrics.
    const Metrics& metrics(int px);
    bool place(int w, int h, int& x, int& y);

    _TTF_Font* font_ = nullptr;
    _TTF_Font* fallback_ = nullptr;
    bool tried_fallback_ = false;
    bool fixed_latin_ = false;
    int font_px_ = -1;
    int fallback_px_ = -1;
    void allocate(int size);

    GLuint texture_ = 0;
    int size_ = kStartSize;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::unordered_map<int, Metrics> metrics_;
    int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
    bool full_ = false;
    std::size_t rasterised_ = 0;
    bool ttf_inited_ = false;
};

}  // namespace nl
