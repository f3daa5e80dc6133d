#pragma once

#include <deque>
#include <vector>

#include "platform/graphics/renderable.h"
#include "platform/math/curve.h"

namespace Qel::Platform {

/// A strip through points that always faces the eye. Width and colour run from its first point (0) to its last (1).
class Ribbon : public Renderable {
public:
    void Describe(Fields& fields) override;

    /// Metres; multiplies the width curve.
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    void SetColors(Gradient colors) { _colors = std::move(colors); }
    /// Over the ribbon's length, from 0 to 1.
    void SetWidthCurve(Curve curve) { _widthCurve = std::move(curve); }

    Bounds WorldBounds() const override;
    void Draw(DrawSet& set) const override;

protected:
    struct Knot {
        Vector3 position; ///< In world space.
        float along = 0;
    };

    virtual void ListKnots(std::vector<Knot>& knots) const = 0;

private:
    const std::vector<Knot>& Knots() const;

    float _width = 0.2F;
    Curve _widthCurve = Curve::Constant(1);
    Gradient _colors;
    mutable std::vector<Knot> _knots;
};

/// A ribbon through given points: beams and guide arcs.
class Line final : public Ribbon {
public:
    void Describe(Fields& fields) override;

    /// Change them freely.
    std::vector<Vector3>& Points() { return _points; }
    const std::vector<Vector3>& Points() const { return _points; }

    /// Otherwise the points are in the object's space.
    bool InWorldSpace() const { return _worldSpace; }
    void SetInWorldSpace(bool worldSpace) { _worldSpace = worldSpace; }

private:
    void ListKnots(std::vector<Knot>& knots) const override;

    std::vector<Vector3> _points;
    bool _worldSpace = false;
};

/// A ribbon from its object back through where it has lately been.
class Trail final : public Ribbon {
public:
    void Describe(Fields& fields) override;

    void Clear() { _marks.clear(); }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    std::size_t PointCount() const { return _marks.size(); }

    /// Seconds that a point lasts.
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }

private:
    struct Mark {
        Vector3 position;
        float time = 0;
    };

    void OnLateUpdate() override;
    void OnDisabled() override;
    void ListKnots(std::vector<Knot>& knots) const override;

    float _lifetime = 0.4F;
    float _spacing = 0.6F;
    bool _emitting = true;
    std::deque<Mark> _marks; ///< Newest first.
};

} // namespace Qel::Platform
