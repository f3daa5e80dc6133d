/*
 * Draws a strip as flat patches, one between each two neighbouring knots, turned towards the eye.
 * Line takes its knots from given points and Trail from marks that it drops as its object moves;
 * the base class adds width and colour by how far along each knot lies. Both the bounds and the
 * drawing list the knots afresh.
 */
#include "platform/graphics/ribbons.h"

#include "platform/graphics/draw_set.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {

void Ribbon::Describe(Fields& fields) {
    Renderable::Describe(fields);
    fields("width", _width);
    fields("widthCurve", _widthCurve);
    fields("colors", _colors);
}

const std::vector<Ribbon::Knot>& Ribbon::Knots() const {
    // One buffer is refilled on each call, so a returned reference holds these knots only until
    // the next call.
    _knots.clear();
    ListKnots(_knots);
    return _knots;
}

Bounds Ribbon::WorldBounds() const {
    const std::vector<Knot>& knots = Knots();
    Bounds bounds{knots.empty() ? Object().Position() : knots.front().position, {}};
    for (const Knot& knot : knots) {
        // A cube of the full width covers the strip whichever way it turns to the eye.
        bounds.Encapsulate(Bounds::FromSize(knot.position, Vector3::One * _width * _widthCurve.Evaluate(knot.along)));
    }
    return bounds;
}

void Ribbon::Draw(DrawSet& set) const {
    const std::vector<Knot>& knots = Knots();
    const auto across = [&](std::size_t i) {
        // Heading runs from the knot before to the knot after, or from the knot itself at an end.
        // Patches that meet at a knot thus share one edge and leave no gap.
        const Vector3 heading = knots[std::min(i + 1, knots.size() - 1)].position - knots[i > 0 ? i - 1 : 0].position;
        return Normalized(Cross(heading, knots[i].position - set.View().position)) * _width *
               _widthCurve.Evaluate(knots[i].along);
    };
    const PieceLook plain = TintedLook(set);
    const auto look = [&](std::size_t i) {
        PieceLook tinted = plain;
        tinted.Tint(ToLinear(_colors.Evaluate(knots[i].along)));
        return tinted;
    };
    for (std::size_t i = 1; i < knots.size(); ++i) {
        const Vector3 start = across(i - 1);
        const Vector3 end = across(i);
        Piece piece{.look = look(i - 1)};
        if (SharedMaterial()->GetStyle() == Style::Beam) {
            piece.look.detail = look(i).color;
        }
        // Since the patch has y = x * z, the middle slot takes the change in width: at z = 0.5 the
        // edge is x * end, at z = -0.5 it is x * start.
        piece.shape.Place((start + end) / 2, end - start, knots[i].position - knots[i - 1].position,
                          (knots[i].position + knots[i - 1].position) / 2);
        set.Add(Primitive::Patch, *SharedMaterial(), piece);
    }
}

void Line::Describe(Fields& fields) {
    Ribbon::Describe(fields);
    fields("points", _points);
    fields("worldSpace", _worldSpace);
}

void Line::ListKnots(std::vector<Knot>& knots) const {
    for (const Vector3 point : _points) {
        // The list was empty at the start, so its size is this point's index: three points lie at
        // 0, 0.5 and 1.
        knots.push_back({_worldSpace ? point : Object().TransformPoint(point),
                         InverseLerp(0, static_cast<float>(_points.size() - 1), static_cast<float>(knots.size()))});
    }
}

void Trail::Describe(Fields& fields) {
    Ribbon::Describe(fields);
    fields("lifetime", _lifetime);
    fields("spacing", _spacing);
    fields("emitting", _emitting);
}

void Trail::OnLateUpdate() {
    const float now = Time().now;
    // One expired mark stays, so that the tail shrinks smoothly towards the next.
    while (!_marks.empty() && now - _marks[_marks.size() > 1 ? _marks.size() - 2 : 0].time >= _lifetime) {
        // The last mark goes once the one before it has expired: with a lifetime of 0.4, ages 0.3,
        // 0.45 and 0.5 lose only the 0.5.
        _marks.pop_back();
    }
    if (!_emitting) {
        return;
    }
    const Mark head{Object().Position(), now};
    if (_marks.size() > 1 && Distance(_marks[0].position, _marks[1].position) < _spacing) {
        // The front mark follows the object until it is a spacing away from the second, then stays
        // as a new one goes in front.
        _marks.front() = head;
    } else {
        _marks.push_front(head);
    }
}

void Trail::OnDisabled() {
    Ribbon::OnDisabled();
    Clear();
}

void Trail::ListKnots(std::vector<Knot>& knots) const {
    for (const Mark& mark : _marks) {
        Knot knot{mark.position, (Time().now - mark.time) / std::max(_lifetime, VectorTolerance)};
        if (knot.along > 1 && !knots.empty()) {
            // The expired tail is cut back to where the age reaches 1: between 0.75 and 1.25, that
            // is halfway.
            knot = {Lerp(knots.back().position, knot.position, InverseLerp(knots.back().along, knot.along, 1)), 1};
        }
        knots.push_back(knot);
    }
}

} // namespace Qel::Platform
