#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace citadel {

// The glyphs of one typeface as signed distance fields in a single-channel texture: a value of 0.5 is the glyph's
// outline, more is inside. Distance fields stay sharp when a label is drawn larger or smaller than they were
// baked, so one atlas serves every font size. Holds no graphics objects; the renderer uploads `Pixels()`.
class FontAtlas {
public:
    // Glyph metrics in pixels of `kBakedSize`, y up from the baseline.
    struct Glyph {
        glm::vec2 offset{0.0f};  // lower-left corner of the bitmap from the pen position
        glm::vec2 size{0.0f};    // of the bitmap, including its distance-field margin
        glm::vec2 uvMin{0.0f};   // atlas coordinates, y down as the texture rows are stored
        glm::vec2 uvMax{0.0f};
        float advance = 0;
    };

    static constexpr float kBakedSize = 32;
    // Printable ASCII and Latin-1: enough for the game's texts; anything else is drawn as '?'.
    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 255;

    // Bakes the atlas from a TrueType file's bytes, or returns nullptr with `error` naming what is wrong.
    static std::unique_ptr<FontAtlas> Bake(const std::vector<uint8_t>& fontFile, std::string& error);
    // Bakes DejaVu Sans as found on this machine; without it logs one warning and returns nullptr.
    static std::unique_ptr<FontAtlas> LoadSystemFont();

    // The glyph drawn for a code point; never null.
    const Glyph& Find(char32_t codePoint) const;
    // Baseline to baseline, in pixels of `kBakedSize`.
    float LineHeight() const { return lineHeight; }
    // Baseline below the top of a line.
    float Ascent() const { return ascent; }

    glm::ivec2 Size() const { return size; }
    // One byte per texel, rows from the top.
    const std::vector<uint8_t>& Pixels() const { return pixels; }

private:
    struct Bitmap {
        char32_t codePoint;
        glm::ivec2 size;
        glm::vec2 offset;
        float advance;
        std::vector<uint8_t> values;
    };

    static std::vector<Bitmap> RenderGlyphs(const void* fontInfo, float scale);
    void Pack(const std::vector<Bitmap>& bitmaps);

    std::unordered_map<char32_t, Glyph> glyphs;
    float lineHeight = 0;
    float ascent = 0;
    glm::ivec2 size{0};
    std::vector<uint8_t> pixels;
};

}  // namespace citadel
