#include "app/TextLayout.h"

#include <cmath>

#include "app/FontAtlas.h"

namespace citadel {
namespace {

constexpr char32_t kReplacement = '?';

// The number of continuation bytes a lead byte announces, or -1 for a byte no sequence starts with.
int ContinuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

}  // namespace

std::u32string TextLayout::Decode(const std::string& utf8) {
    std::u32string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        const int count = ContinuationCount(lead);
        char32_t codePoint = count <= 0 ? lead : lead & (0x3F >> count);
        bool valid = count >= 0;
        for (int k = 0; valid && k < count; ++k) {
            // A byte that does not continue the sequence is left to start the next character.
            valid = i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
            if (valid) codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
        }
        text += valid ? codePoint : kReplacement;
    }
    return text;
}

void TextLayout::Lay(const std::string& utf8, const RectTransform::Rect& rect, std::vector<InterfaceQuad>& into) const {
    const std::vector<std::u32string> lines = Lines(Decode(utf8), rect.Size().x);
    const float lineHeight = font.LineHeight() * Scale();
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const glm::vec2 anchor = AnchorFraction(style.alignment);
    const float top = rect.min.y + (rect.Size().y - blockHeight) * anchor.y + blockHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float x = rect.min.x + (rect.Size().x - Width(lines[i])) * anchor.x;
        const float baseline = top - font.Ascent() * Scale() - lineHeight * static_cast<float>(i);
        LayLine(lines[i], {x, baseline}, into);
    }
}

std::vector<std::u32string> TextLayout::Lines(const std::u32string& text, float maxWidth) const {
    std::vector<std::u32string> lines;
    size_t start = 0;
    for (size_t newline; (newline = text.find(U'\n', start)) != std::u32string::npos; start = newline + 1)
        BreakParagraph(text.substr(start, newline - start), maxWidth, lines);
    BreakParagraph(text.substr(start), maxWidth, lines);
    return lines;
}

// Greedy: each line takes as many words as fit; a word wider than the rectangle gets a line of its own.
void TextLayout::BreakParagraph(const std::u32string& paragraph, float maxWidth,
                                std::vector<std::u32string>& into) const {
    std::u32string line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(U' ', start);
        if (space == std::u32string::npos) space = paragraph.size();
        const std::u32string word = paragraph.substr(start, space - start);
        const std::u32string joined = line.empty() ? word : line + U' ' + word;
        if (!line.empty() && Width(joined) > maxWidth) {
            into.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        start = space + 1;
    }
    into.push_back(line);
}

float TextLayout::Width(const std::u32string& line) const {
    float width = 0;
    for (const char32_t codePoint : line) width = Advance(codePoint, width);
    return width * Scale();
}

// Tabs line stat texts up in columns: one moves the pen to the next stop, four spaces apart from the line's start.
float TextLayout::Advance(char32_t codePoint, float x) const {
    if (codePoint != U'\t') return x + font.Find(codePoint).advance;
    const float stop = kSpacesPerTab * font.Find(U' ').advance;
    return stop > 0 ? (std::floor(x / stop) + 1) * stop : x;
}

float TextLayout::Scale() const { return style.pixelSize / FontAtlas::kBakedSize; }

void TextLayout::LayLine(const std::u32string& line, glm::vec2 pen, std::vector<InterfaceQuad>& into) const {
    const float scale = Scale();
    float x = 0;  // baked units from the line's start
    for (const char32_t codePoint : line) {
        const FontAtlas::Glyph& glyph = font.Find(codePoint);
        if (glyph.size.x > 0.0f && codePoint != U'\t') {
            const glm::vec2 min = glm::vec2(pen.x + x * scale, pen.y) + glyph.offset * scale;
            // Texture rows run downwards, so the quad's bottom edge samples the glyph's last row.
            into.push_back({min,
                            min + glyph.size * scale,
                            {glyph.uvMin.x, glyph.uvMax.y},
                            {glyph.uvMax.x, glyph.uvMin.y},
                            style.color,
                            InterfaceQuad::kGlyph});
        }
        x = Advance(codePoint, x);
    }
}

}  // namespace citadel
