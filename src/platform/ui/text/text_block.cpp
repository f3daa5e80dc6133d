/*
 * Shape turns runs into letters whose advances are in ems, so one shaping serves every size.
 * Measure and Arrange both break lines through BreakLines, which keeps a measured box and the
 * final layout in agreement. Pens and the caret have meaning only after Arrange, which has to run
 * again after each Shape.
 */
#include "platform/ui/text/text_block.h"

#include "base/text.h"
#include "platform/ui/theme.h"

namespace Qel::Platform {
namespace {

/// Icons fill less of their em than letters do.
constexpr float IconScale = 1.1f;
/// Lets a text fit a box that was made exactly as wide as it measured.
constexpr float WidthTolerance = 1e-3f;
// Marks icons among the letters. It lies above the space, so line breaking treats an icon as part
// of a word.
constexpr char32_t IconCharacter = U'\uFFFC';

} // namespace

void TextBlock::Shape(std::span<const TextRun> runs, const TextLook& look, FontLibrary& fonts, const Theme& theme) {
    _letters.clear();
    for (const TextRun& run : runs) {
        const TextMarks& marks = run.marks;
        if (const auto icon = run.icon.empty() ? std::nullopt : theme.FindIcon(run.icon, fonts)) {
            const float scale = marks.scale * IconScale;
            // An icon advances by its scale, one em of its own size, whatever the font says.
            _letters.push_back(
                {IconCharacter, icon->glyph, scale, scale, false, marks.color ? marks.color : icon->color, {}});
        }
        for (const char32_t character : Text::ToCodePoints(look.upperCase ? Text::ToUpper(run.text) : run.text)) {
            // Control characters borrow the glyph of the space, but keep their code so that a
            // newline can still break the line.
            const Glyph glyph = fonts.Find(character < U' ' ? U' ' : character, look.bold || marks.bold);
            if (!_letters.empty()) {
                // Kerning belongs to the gap before this glyph, so it goes into the previous
                // letter's advance.
                _letters.back().advance += fonts.Kerning(_letters.back().glyph, glyph) * marks.scale;
            }
            const float advance = character == U'\n' || character == U'\r' ? 0 : glyph.advance + look.spacing;
            _letters.push_back(
                {character, glyph, advance * marks.scale, marks.scale, look.italic || marks.italic, marks.color, {}});
        }
    }
}

TextBlock::Line TextBlock::BreakLine(std::size_t start, float maxEms) const {
    Line line{start, 0, 0};
    std::optional<Line> atLastSpace;
    float pen = 0;
    while (line.end < _letters.size()) {
        const Letter& letter = _letters[line.end];
        const bool blank = letter.character <= U' ';
        pen += letter.advance;
        // Blanks may hang over the edge. The last condition guarantees one letter per line,
        // without which BreakLines would not end.
        if (!blank && pen > maxEms + WidthTolerance && line.end > start) {
            return atLastSpace.value_or(line);
        }
        ++line.end;
        // Undoes IconScale, so that an icon does not make its line taller.
        line.scale = std::max(line.scale, letter.character == IconCharacter ? letter.scale / IconScale : letter.scale);
        if (letter.character == U'\n') {
            break;
        }
        if (blank) {
            // Remembers the line up to this space. With advances of 0.5 and a limit of 2 ems, "aa
            // bb" overflows at the last b and returns to end 3, width 1.
            atLastSpace = line;
        } else {
            line.width = pen;
        }
    }
    return line;
}

std::vector<TextBlock::Line> TextBlock::BreakLines(float maxEms) const {
    std::vector<Line> lines;
    for (std::size_t start = 0; start < _letters.size(); start = lines.back().end) {
        lines.push_back(BreakLine(start, maxEms));
    }
    // Gives empty text and a final newline a line of normal height, where a caret can stand.
    if (_letters.empty() || _letters.back().character == U'\n') {
        lines.push_back({_letters.size(), 0, 1});
    }
    return lines;
}

Vector2 TextBlock::Measure(float size, float maxWidth) const {
    Vector2 ems;
    for (const Line& line : BreakLines(maxWidth / size)) {
        ems = {std::max(ems.x, line.width), ems.y + line.scale * LineHeight};
    }
    return ems * size;
}

void TextBlock::Arrange(float size, float maxWidth, const Rect& box, Vector2 alignment) {
    const float height = Measure(size, maxWidth).y;
    float top = box.y + (box.height - height) * alignment.y + height;
    std::size_t index = 0;
    for (const Line& line : BreakLines(maxWidth / size)) {
        const float lineSize = line.scale * size;
        // Centres capitals on the line: at size 20 the line is 25 high and the baseline 19.1 below
        // its top, leaving 5.9 above and below the letters.
        _endPen = {box.x + (box.width - line.width * size) * alignment.x,
                   top - (LineHeight + FontLibrary::CapHeight) / 2 * lineSize};
        for (; index < line.end; ++index) {
            Letter& letter = _letters[index];
            letter.pen = _endPen;
            if (letter.character == IconCharacter) {
                // Brings the icon's middle to the middle of the capitals; at size 20 and scale 1
                // it moves down by 1.65.
                letter.pen.y += FontLibrary::CapHeight / 2 * lineSize - FontLibrary::IconMiddle * letter.scale * size;
            }
            _endPen.x += letter.advance * size;
        }
        top -= LineHeight * lineSize;
    }
}

} // namespace Qel::Platform
