/*
 * Draws images as shapes, icon glyphs or textures, and clips what lies under a mask. Draw chooses
 * the path: a whole shape is recorded and replayed while its look stays the same, and a partly
 * filled image is drawn at full size under clip lines that cut off the rest. DrawWhole then picks
 * the kind of content, and PaintFor gives each kind its colour or gradient.
 */
#include "platform/ui/image.h"

#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {
namespace {

constexpr std::string_view TexturePrefix = "texture:";
constexpr float GlowOpacity = 0.45f;

Rect CenteredSquare(const Rect& rect) {
    const Vector2 half = Vector2::One * (std::min(rect.width, rect.height) / 2);
    return Rect::FromMinMax(rect.Center() - half, rect.Center() + half);
}

Vector2 ClockHand(float turns) {
    return {std::sin(turns * 2 * Pi), std::cos(turns * 2 * Pi)};
}

Vector2 Heading(FillDirection direction) {
    switch (direction) {
    case FillDirection::Left:
        return Vector2::Left;
    case FillDirection::Up:
        return Vector2::Up;
    case FillDirection::Down:
        return Vector2::Down;
    default:
        return Vector2::Right;
    }
}

} // namespace

void Image::Describe(Fields& fields) {
    fields("color", _color);
    fields("sprite", _sprite);
    fields("shape", _shape);
    fields("corner", _corner);
    fields("border", _border);
    fields("borderColor", _borderColor); // without it a border is all that is drawn, in the image's colour
    fields("glow", _glow);
    DescribeLook(fields);
}

void Image::DescribeLook(Fields& fields) {
    fields("gradient", _gradient);
    fields("towards", _towards);
    fields("fill", _fill);
    fields("amount", _amount);
    fields("solid", _solid);
}

void Icon::Describe(Fields& fields) {
    fields("sprite", _sprite);
    fields("color", _color);
    DescribeLook(fields);
}

void Image::OnLoaded() {
    if (_sprite.IsIcon()) {
        Ui().RequireIcon(_sprite.name);
    }
}

PointerVerdict Image::JudgePointer(Vector2) const {
    // A border without a colour of its own leaves the inside unpainted, so such a shape lets the
    // pointer through unless it is set to be solid.
    const bool hollow = _border > 0 && !_borderColor;
    return _solid.value_or(ShowsShape() && !hollow) ? PointerVerdict::Catch : PointerVerdict::Pass;
}

void Image::Draw(Painter& painter) {
    const Rect local = Element().LocalRect();
    if (_amount <= 0 || local.width <= 0 || local.height <= 0 || !painter.CanShow(local)) {
        return;
    }
    if (_amount >= 1 && ShowsShape()) {
        const ShapeLook look{local, _shape, _corner, _color, _gradient, _towards, _border, _borderColor, _glow};
        // Replay can decline, and the shape is then recorded again. Whatever else DrawShape comes
        // to read from the image must join ShapeLook, or an outdated recording would be replayed.
        if (_drawnLook == look && _drawn.Replay(painter)) {
            return;
        }
        _drawnLook = look;
        _drawn.Record(painter, [&] { DrawShape(painter, painter.Snap(local)); });
        return;
    }
    const Rect rect = painter.Snap(local);
    if (_amount >= 1) {
        DrawWhole(painter, rect);
    } else if (_fill == FillDirection::Clockwise || _fill == FillDirection::CounterClockwise) {
        // Two halves, because only a convex sector can be cut out with straight lines.
        const float start = _fill == FillDirection::Clockwise ? 0 : 1 - _amount;
        // An amount of 0.75 runs from 0 to 0.75 clockwise, or from 0.25 to 1 counterclockwise.
        // Each half then spans 0.375 of a turn, below the half turn at which a sector stops being
        // convex.
        DrawSector(painter, rect, start, start + _amount / 2);
        DrawSector(painter, rect, start + _amount / 2, start + _amount);
    } else {
        const Painter::Scope scope(painter);
        const Vector2 heading = Heading(_fill);
        // The front crosses the rectangle at the filled share: 0.25 to the right puts it a quarter
        // of the width from the left edge. The line runs along the heading turned a quarter to the
        // left, so the side it keeps is the one behind the front.
        const Vector2 front = rect.Center() + Scale(heading, rect.Size()) * (_amount - 0.5f);
        painter.ClipToLeftOf(front, front + Vector2{-heading.y, heading.x});
        DrawWhole(painter, rect);
    }
}

void Image::DrawSector(Painter& painter, const Rect& rect, float fromTurns, float toTurns) const {
    const Painter::Scope scope(painter);
    // The first line runs in towards the centre and the second out from it, so that the left of
    // both is the sector between the hands. Only their directions matter, not the length of the
    // hands.
    painter.ClipToLeftOf(rect.Center() + ClockHand(fromTurns) * rect.width, rect.Center());
    painter.ClipToLeftOf(rect.Center(), rect.Center() + ClockHand(toTurns) * rect.width);
    DrawWhole(painter, rect);
}

void Image::DrawWhole(Painter& painter, const Rect& rect) const {
    if (ShowsShape()) {
        DrawShape(painter, rect);
    } else if (_sprite.IsIcon()) {
        DrawIcon(painter, CenteredSquare(rect));
    } else if (_sprite) {
        DrawPicture(painter, rect);
    }
}

Paint Image::PaintFor(const Rect& rect, Color tint) const {
    if (!_gradient) {
        return {_color * tint};
    }
    // The near end is the far end mirrored through the centre. In a rectangle of 100 by 40 from
    // the origin, a gradient towards the bottom runs from (50, 40) to (50, 0).
    const Vector2 end = rect.Min() + Scale(rect.Size(), UnitPoint(_towards));
    return {_color * tint, *_gradient * tint, rect.Center() * 2 - end, end};
}

void Image::DrawShape(Painter& painter, const Rect& rect) const {
    const Figure figure{_shape, rect, _corner};
    if (_glow > 0) {
        // The glow takes the border's colour if there is one, and is drawn first so that the fill
        // and the border lie over it.
        const Color color = _borderColor.value_or(_color);
        painter.Glow(figure, _glow, color.WithAlpha(color.a * GlowOpacity));
    }
    const Paint paint = PaintFor(rect, Color::White);
    // A border without its own colour takes the image's paint instead of the fill. A gradient is
    // filled as long as either end is visible.
    if ((_border <= 0 || _borderColor) && std::max(paint.from.a, paint.to.a) > 0) {
        painter.Fill(figure, paint);
    }
    if (_border > 0) {
        painter.Stroke(figure, _border, _borderColor ? Paint{*_borderColor} : paint);
    }
}

void Image::DrawIcon(Painter& painter, const Rect& rect) const {
    if (const auto icon = Ui().CurrentTheme().FindIcon(_sprite.name, Ui().Fonts())) {
        // Glyph measures are scaled by the side of the square: an advance of 1.2 in a square of 20
        // puts the pen 12 left of the centre.
        const Vector2 pen = rect.Center() - Vector2{icon->glyph.advance / 2, FontLibrary::IconMiddle} * rect.width;
        painter.DrawGlyph(icon->glyph, pen, rect.width, PaintFor(rect, icon->color.value_or(Color::White)));
    }
}

void Image::DrawPicture(Painter& painter, const Rect& rect) const {
    // A camera's picture fills the element; a portrait is square and must not be distorted.
    const bool fromCamera = _sprite.name.starts_with(TexturePrefix);
    const Rect area = fromCamera ? rect : CenteredSquare(rect);
    painter.DrawTexture(_sprite.name.substr(fromCamera ? TexturePrefix.size() : 0), area, {0, 0, 1, 1},
                        PaintFor(area, Color::White));
}

void Mask::Describe(Fields& fields) {
    fields("shape", _shape);
    fields("corner", _corner);
}

void Mask::PrepareChildren(Painter& painter) {
    const Rect rect = Element().LocalRect();
    painter.ClipTo(rect);
    if (_shape == UiShape::Box && _corner <= 0) {
        return;
    }
    const std::vector<Vector2> outline = OutlineOf(_shape, rect, _corner, painter.PixelsPerUnit());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // Each edge keeps what is on its left, so this relies on a convex outline that runs
        // counterclockwise. The remainder joins the last point to the first.
        painter.ClipToLeftOf(outline[i], outline[(i + 1) % outline.size()]);
    }
}

PointerVerdict Mask::JudgePointer(Vector2 localPoint) const {
    // A point inside passes and is not caught, so the mask itself never takes the pointer.
    return Element().LocalRect().Contains(localPoint) ? PointerVerdict::Pass : PointerVerdict::Refuse;
}

} // namespace Qel::Platform
