#pragma once

#include <optional>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text/text_block.h"

namespace Qel::Platform {

/// Rich text in a style of the theme. Text that is too large for its rectangle shrinks, down to half its size.
class Label final : public Graphic {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { Change(_text, std::move(text)); }
    /// An icon that leads the text.
    void SetIcon(std::string icon) { Change(_icon, std::move(icon)); }
    Color GetColor() const override;
    void SetColor(Color color) override { _color = color; }
    float FontSize() const;
    void SetFontSize(float size) { Change(_size, std::optional(size)); }
    bool IsBold() const;
    void SetBold(bool bold) { Change(_bold, std::optional(bold)); }
    bool IsItalic() const { return _italic; }
    void SetItalic(bool italic) { Change(_italic, italic); }
    void SetUpperCase(bool upper) { Change(_upper, std::optional(upper)); }
    void SetAlignment(Alignment alignment) { Change(_alignment, alignment); }
    /// Whether tags in the text are markup.
    void SetRich(bool rich) { Change(_rich, rich); }

    /// The glyphs as they now lie in the element's rectangle, and the size that they are shown at.
    const TextBlock& Arranged();
    float ShownSize();

    float ContentSize(Axis axis) override;
    void Draw(Painter& painter) override;

private:
    template <class T>
    void Change(T& field, T value) {
        if (field != value) {
            field = std::move(value);
            _shaped = false;
            MarkLayoutDirty();
        }
    }

    void Shape();
    float WrapWidth() const;
    float SizeThatFits(Vector2 room) const;
    void DrawLetters(Painter& painter, Vector2 offset, const std::optional<Color>& silhouette) const;

    std::string _text;
    std::string _icon;
    std::string _style = "Body";
    std::optional<float> _size;
    std::optional<Color> _color;
    std::optional<bool> _bold;
    std::optional<bool> _upper;
    Alignment _alignment = Alignment::Center;
    bool _italic = false;
    bool _wrap = false;
    bool _shrink = true;
    bool _shadow = false;
    bool _rich = true;

    TextBlock _block;
    bool _shaped = false;
    Vector2 _naturalSize;
    std::optional<Rect> _arrangedIn;
    float _shownSize = 0;
};

} // namespace Qel::Platform
