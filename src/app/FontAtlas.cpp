/*
 * Turns a TrueType font into one texture of distance-field glyphs plus the metrics to place them.
 * Bake opens the font, takes its line metrics, has RenderGlyphs make one bitmap per code point,
 * and hands these to Pack, which lays them out and fills the glyph map that Find reads.
 * LoadSystemFont feeds Bake from a file on disk. A failed step yields a null atlas, which callers
 * have to expect.
 */
#include "app/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>
#include <stb/stb_truetype.h>

#include "app/FontFile.h"

namespace citadel {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kPadding = 4;                          // texels of distance field around each glyph
constexpr unsigned char kOnEdge = 128;               // the field's value on the outline
// This gives 128 / 4 = 32 steps per texel, so a texel two outside the outline holds 128 - 64 = 64,
// and one four outside reaches 0.
constexpr float kDistanceScale = 128.0f / kPadding;  // field steps per texel: the padding spans 0..128
constexpr char32_t kMissing = '?';

// A file that cannot be opened gives an empty vector, which Bake reports as not being a font.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<uint8_t>& fontFile, std::string& error) {
    stbtt_fontinfo info;
    // stb reads the header bytes straight away, so empty input has to be turned into -1 before the
    // call.
    const int offset = fontFile.empty() ? -1 : stbtt_GetFontOffsetForIndex(fontFile.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, fontFile.data(), offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    int ascender = 0, descender = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascender, &descender, &gap);
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->ascent = static_cast<float>(ascender) * scale;
    // The descender is negative below the baseline, so subtracting it adds height. The scale makes
    // ascender minus descender 32 pixels, and the font's line gap comes on top.
    atlas->lineHeight = static_cast<float>(ascender - descender + gap) * scale;
    atlas->Pack(RenderGlyphs(&info, scale));
    // Find falls back to this glyph with `at`, which would throw if it were absent.
    if (!atlas->glyphs.contains(kMissing)) {
        error = "the font has no '?' glyph";
        return nullptr;
    }
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::LoadSystemFont() {
    const std::string path = FontFile::Find();
    if (path.empty()) {
        spdlog::warn("No DejaVu Sans font found (install fonts-dejavu-core); texts are not drawn");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<FontAtlas> atlas = Bake(ReadFile(path), error);
    if (!atlas) spdlog::warn("Font {} cannot be used ({}); texts are not drawn", path, error);
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint) const {
    const auto found = glyphs.find(codePoint);
    return found != glyphs.end() ? found->second : glyphs.at(kMissing);
}

std::vector<FontAtlas::Bitmap> FontAtlas::RenderGlyphs(const void* fontInfo, float scale) {
    const auto* info = static_cast<const stbtt_fontinfo*>(fontInfo);
    std::vector<Bitmap> bitmaps;
    for (char32_t codePoint = kFirst; codePoint <= kLast; ++codePoint) {
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(codePoint));
        // Index 0 means the font lacks the character. Skipping it leaves the code point out of the
        // map, while the space gets an entry in any case.
        if (index == 0 && codePoint != ' ') continue;  // not in the font: drawn as '?'
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
        Bitmap bitmap{codePoint, glm::ivec2(0), glm::vec2(0.0f), static_cast<float>(advance) * scale, {}};
        int xoff = 0, yoff = 0;
        unsigned char* values = stbtt_GetGlyphSDF(info, scale, index, kPadding, kOnEdge, kDistanceScale, &bitmap.size.x,
                                                  &bitmap.size.y, &xoff, &yoff);
        if (values) {
            bitmap.values.assign(values, values + bitmap.size.x * bitmap.size.y);
            // stb measures y downwards from the baseline to the bitmap's top row.
            bitmap.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + bitmap.size.y)};
            stbtt_FreeSDF(values, nullptr);
        } else {
            bitmap.size = glm::ivec2(0);  // a blank glyph such as the space
        }
        // Blank glyphs are kept too: their advance still moves the pen, and with size zero Pack
        // copies nothing for them.
        bitmaps.push_back(std::move(bitmap));
    }
    return bitmaps;
}

// Shelves left to right, a new shelf below when a row is full; the atlas grows downwards as far as it needs.
void FontAtlas::Pack(const std::vector<Bitmap>& bitmaps) {
    // Places are settled in a first pass because the atlas height, needed for the pixel buffer and
    // the texture coordinates, is known only after the last shelf.
    std::vector<glm::ivec2> places;
    glm::ivec2 pen{0};
    int shelfHeight = 0;
    for (const Bitmap& bitmap : bitmaps) {
        // With the pen at 500, a bitmap 20 wide would end at 520, past 512, so it starts a new
        // shelf below the tallest bitmap of this one.
        if (pen.x + bitmap.size.x > kAtlasWidth) {
            pen = {0, pen.y + shelfHeight};
            shelfHeight = 0;
        }
        places.push_back(pen);
        pen.x += bitmap.size.x;
        shelfHeight = std::max(shelfHeight, bitmap.size.y);
    }
    // At least one row, so that the divisions by the atlas size below never divide by zero.
    size = {kAtlasWidth, std::max(pen.y + shelfHeight, 1)};
    pixels.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
    const glm::vec2 atlas(size);
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& bitmap = bitmaps[i];
        for (int y = 0; y < bitmap.size.y; ++y)
            std::copy_n(&bitmap.values[static_cast<size_t>(y * bitmap.size.x)], bitmap.size.x,
                        &pixels[static_cast<size_t>((places[i].y + y) * size.x + places[i].x)]);
        const glm::vec2 place(places[i]);
        // A 20x28 bitmap at (100, 40) in a 512x256 atlas gets uvMin (0.195, 0.156) and uvMax
        // (0.234, 0.266). uvMin belongs to the top row, whereas the offset names the lower-left
        // corner.
        glyphs[bitmap.codePoint] = {bitmap.offset, glm::vec2(bitmap.size), place / atlas,
                                    (place + glm::vec2(bitmap.size)) / atlas, bitmap.advance};
    }
}

}  // namespace citadel
