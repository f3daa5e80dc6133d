/*
 * Turns text and an optional leading icon into glyphs, fits them to the element and draws them.
 * The work is kept in two stages: Shape rebuilds the block after a setter has cleared the shaped
 * flag, and Arranged lays the block out when the rectangle differs from the last one. The label's
 * own colour takes part in neither, so changing it costs no new layout.
 */
#include "platform/ui/label.h"

#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {
namespace {

constexpr float SmallestShare = 0.5f;
constexpr float ShrinkStep = 0.94f;
constexpr float ItalicSlant = 0.2f;
constexpr Vector2 ShadowOffset{0.04f, -0.06f}; // ems
constexpr float ShadowOpacity = 0.75f;
/// The leading above the first line and below the last one may stick out of the rectangle.
constexpr float SpareLeading = TextBlock::LineHeight - 1;
constexpr float FitTolerance = 0.01f;

} // namespace

void Label::Describe(Fields& fields) {
    fields("text", _text);
    fields("icon", _icon);
    fields("style", _style);
    fields("size", _size);
    fields("color", _color);
    fields("bold", _bold);
    fields("upper", _upper);
    fields("italic", _italic);
    fields("align", _alignment);
    fields("wrap", _wrap);
    fields("shrink", _shrink);
    fields("shadow", _shadow);
    fields("rich", _rich);
}

void Label::OnLoaded() {
    Ui().CurrentTheme().Style(_style);
    Ui().RequireIcon(_icon);
    if (FontSize() <= 0) {
        throw ArgumentException("a label's size must be positive");
    }
}

Color Label::GetColor() const {
    return _color ? *_color : Ui().CurrentTheme().Style(_style).color;
}

float Label::FontSize() const {
    return _size ? *_size : Ui().CurrentTheme().Style(_style).size;
}

bool Label::IsBold() const {
    return _bold ? *_bold : Ui().CurrentTheme().Style(_style).bold;
}

void Label::Shape() {
    if (std::exchange(_shaped, true)) {
        return;
    }
    const Theme& theme = Ui().CurrentTheme();
    const Theme::TextStyle& style = theme.Style(_style);
    std::vector runs = _rich ? ParseRichText(_text, FontSize(), theme) : std::vector{TextRun{_text, {}, {}}};
    if (!_icon.empty()) {
        // The icon goes in front as a run of its own, with a space after it only if text follows.
        runs.insert(runs.begin(), {_text.empty() ? "" : " ", _icon, {}});
    }
    _block.Shape(runs, {IsBold(), _italic, _upper.value_or(style.upper), style.spacing}, Ui().Fonts(), theme);
    _naturalSize = _block.Measure(FontSize(), Infinity);
    // The old arrangement belongs to the old glyphs, so it must be forgotten even if the rectangle
    // stays the same.
    _arrangedIn.reset();
}

float Label::WrapWidth() const {
    return _wrap ? Element().Size().x : Infinity;
}

float Label::ContentSize(Axis axis) {
    Shape();
    // Only the height of wrapped text depends on the element's present width, so it is measured
    // afresh, and the width must be settled before it is asked for. The width reported is that of
    // the unwrapped text.
    return axis == Axis::Y && _wrap ? _block.Measure(FontSize(), WrapWidth()).y : Along(axis, _naturalSize);
}

float Label::SizeThatFits(Vector2 room) const {
    const float smallest = FontSize() * SmallestShare;
    float size = FontSize();
    // Tries 20, 18.8, about 17.7 and so on. If nothing above half the size fits, the first size at
    // or below half is returned without being measured.
    for (; size > smallest; size *= ShrinkStep) {
        const Vector2 needed = _block.Measure(size, WrapWidth());
        // The tolerance keeps a rounding error from shrinking text whose element is just as wide
        // as its content.
        if (needed.x <= room.x + FitTolerance && needed.y - SpareLeading * size <= room.y) {
            break;
        }
    }
    return size;
}

const TextBlock& Label::Arranged() {
    Shape();
    const Rect rect = Element().LocalRect();
    if (_arrangedIn != rect) {
        _arrangedIn = rect;
        _shownSize = _shrink ? SizeThatFits(rect.Size()) : FontSize();
        _block.Arrange(_shownSize, WrapWidth(), rect, UnitPoint(_alignment));
    }
    return _block;
}

float Label::ShownSize() {
    Arranged();
    return _shownSize;
}

void Label::Draw(Painter& painter) {
    if (!painter.CanShow(Element().LocalRect())) {
        return;
    }
    Arranged();
    if (_shadow) {
        // The offset grows with the letters: at a size of 20 the shadow lies 0.8 to the right and
        // 1.2 down. It is drawn first, to be under them.
        DrawLetters(painter, ShadowOffset * _shownSize, Color::Black.WithAlpha(ShadowOpacity));
    }
    DrawLetters(painter, {}, std::nullopt);
}

void Label::DrawLetters(Painter& painter, Vector2 offset, const std::optional<Color>& silhouette) const {
    const Color own = GetColor();
    for (const TextBlock::Letter& letter : _block.Letters()) {
        if (letter.character > U' ') {
            // The label's alpha is applied once, in the next step, so it is taken out of the
            // fallback colour here. At an alpha of 0.5 the shadow's 0.75 becomes 0.375.
            const Color color = silhouette.value_or(letter.color.value_or(own.WithAlpha(1)));
            painter.DrawGlyph(letter.glyph, letter.pen + offset, letter.scale * _shownSize,
                              {color.WithAlpha(color.a * own.a)}, letter.italic ? ItalicSlant : 0);
        }
    }
}

} // namespace Qel::Platform
