#pragma once

#include <string>
#include <vector>

#include "app/InterfaceQuad.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextAnchor.h"

namespace citadel {

class FontAtlas;

// Sets a label's text as glyph quads inside its rectangle: lines break at '\n' and, where a line is wider than
// the rectangle, at the last space that fits; the block of lines is placed by the alignment. Text that does not
// fit the rectangle's height runs over it rather than being cut.
class TextLayout {
public:
    struct Style {
        float pixelSize = 14;  // the font's height in screen pixels
        _TextAnchor alignment = _TextAnchor::UpperLeft;
        glm::vec4 color{1.0f};
    };

    TextLayout(const FontAtlas& font, Style style) : font(font), style(style) {}

    // Appends the glyphs of `utf8` set in `rect` (screen pixels); invalid UTF-8 bytes show as '?'.
    void Lay(const std::string& utf8, const RectTransform::Rect& rect, std::vector<InterfaceQuad>& into) const;

    static std::u32string Decode(const std::string& utf8);

private:
    static constexpr float kSpacesPerTab = 4;

    std::vector<std::u32string> Lines(const std::u32string& text, float maxWidth) const;
    void BreakParagraph(const std::u32string& paragraph, float maxWidth, std::vector<std::u32string>& into) const;
    // In screen pixels.
    float Width(const std::u32string& line) const;
    // The pen's position after `codePoint` drawn at `x`, both in the font's baked units.
    float Advance(char32_t codePoint, float x) const;
    float Scale() const;
    void LayLine(const std::u32string& line, glm::vec2 pen, std::vector<InterfaceQuad>& into) const;

    const FontAtlas& font;
    Style style;
};

}  // namespace citadel
