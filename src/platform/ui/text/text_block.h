#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/ui/text/font_library.h"
#include "platform/ui/text/rich_text.h"

namespace Qel::Platform {

/// The look that a label gives all of its text, before markup.
struct TextLook {
    bool bold = false;
    bool italic = false;
    bool upperCase = false;
    float spacing = 0; ///< extra room after each letter, in ems
};

/// Text turned into glyphs once, which can then be measured and arranged at any size and width.
class TextBlock {
public:
    static constexpr float LineHeight = 1.25f; ///< in ems

    /// A character or an icon.
    struct Letter {
        char32_t character = 0;
        Glyph glyph;
        float advance = 0; ///< in ems of the label's size, with kerning and spacing
        float scale = 1;
        bool italic = false;
        std::optional<Color> color;
        Vector2 pen; ///< set by `Arrange`
    };

    void Shape(std::span<const TextRun> runs, const TextLook& look, FontLibrary& fonts, const Theme& theme);

    /// Lines break at spaces, or inside a word that is wider than `maxWidth` by itself.
    Vector2 Measure(float size, float maxWidth) const;
    /// `alignment` runs from (0, 0), the bottom left of the box, to (1, 1).
    void Arrange(float size, float maxWidth, const Rect& box, Vector2 alignment);

    const std::vector<Letter>& Letters() const { return _letters; }
    /// Where a caret before that letter, or after the last one, meets the baseline.
    Vector2 CaretAt(std::size_t index) const { return index < _letters.size() ? _letters[index].pen : _endPen; }

private:
    struct Line {
        std::size_t end = 0;
        float width = 0; ///< in ems, without trailing spaces
        float scale = 0; ///< of its largest letter
    };

    Line BreakLine(std::size_t start, float maxEms) const;
    std::vector<Line> BreakLines(float maxEms) const;

    std::vector<Letter> _letters;
    Vector2 _endPen;
};

} // namespace Qel::Platform
