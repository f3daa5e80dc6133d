#pragma once

#include <optional>

#include "platform/ui/graphic.h"
#include "platform/ui/painter.h"
#include "platform/ui/shapes.h"
#include "platform/ui/sprite.h"

namespace Qel::Platform {

struct Paint;

/// The way in which an image grows with its fill amount. The radial ones start at the top.
enum class FillDirection { Right, Left, Up, Down, Clockwise, CounterClockwise };
QEL_ENUM_NAMES(FillDirection, Right, Left, Up, Down, Clockwise, CounterClockwise);

/// Shows its sprite, or without one a shape: flat or as a gradient, with a border and a glow. Corners and borders
/// keep their size however the shape is stretched. A shape takes the pointer; a sprite lets it through.
class Image : public Graphic {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    /// The colour at the far end; the image's own is at the near end.
    const std::optional<Color>& GradientColor() const { return _gradient; }
    void SetGradientColor(std::optional<Color> color) { _gradient = color; }
    void SetBorderColor(std::optional<Color> color) { _borderColor = color; }
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    float FillAmount() const { return _amount; }
    void SetFillAmount(float amount) { _amount = Clamp01(amount); }
    void SetSolid(bool solid) { _solid = solid; }

    void Draw(Painter& painter) override;
    PointerVerdict JudgePointer(Vector2 localPoint) const override;

protected:
    virtual bool ShowsShape() const { return !_sprite; }
    void DescribeLook(Fields& fields);

    Color _color = Color::White;
    Sprite _sprite;

private:
    Paint PaintFor(const Rect& rect, Color tint) const;
    void DrawSector(Painter& painter, const Rect& rect, float fromTurns, float toTurns) const;
    void DrawWhole(Painter& painter, const Rect& rect) const;
    void DrawShape(Painter& painter, const Rect& rect) const;
    void DrawIcon(Painter& painter, const Rect& rect) const;
    void DrawPicture(Painter& painter, const Rect& rect) const;

    /// All that a whole shape's triangles depend on, but the painter.
    struct ShapeLook {
        Rect rect;
        UiShape shape;
        float corner;
        Color color;
        std::optional<Color> gradient;
        Alignment towards;
        float border;
        std::optional<Color> borderColor;
        float glow;

        bool operator==(const ShapeLook&) const = default;
    };

    UiShape _shape = UiShape::Box;
    float _corner = 0;
    std::optional<Color> _gradient;
    Alignment _towards = Alignment::Bottom;
    float _border = 0;
    std::optional<Color> _borderColor;
    float _glow = 0;
    FillDirection _fill = FillDirection::Right;
    float _amount = 1;
    std::optional<bool> _solid;

    // Most shapes look the same from one frame to the next.
    std::optional<ShapeLook> _drawnLook;
    Painter::Recording _drawn;
};

/// An image that shows nothing while it has no sprite.
class Icon final : public Image {
public:
    void Describe(Fields& fields) override;

private:
    bool ShowsShape() const override { return false; }
};

/// Hides whatever of its children lies outside its rectangle, from the eye and from the pointer.
class Mask final : public UiComponent {
public:
    void Describe(Fields& fields) override;
    void PrepareChildren(Painter& painter) override;
    PointerVerdict JudgePointer(Vector2 localPoint) const override;

private:
    UiShape _shape = UiShape::Box;
    float _corner = 0;
};

} // namespace Qel::Platform
