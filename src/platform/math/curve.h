#pragma once

#include <vector>

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Platform {

/// A value that a curve passes through, with the slopes (value per unit of time) on either side.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// A cubic Hermite curve. It holds its end values outside its keys, and is 0 without any.
/// An infinite tangent makes a step.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    static Curve Constant(float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// Straight lines between the keys, whatever tangents they come with.
    static Curve Polyline(std::vector<CurveKey> keys);

    float Evaluate(float time) const;

    /// In order of time.
    const std::vector<CurveKey>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }

    /// The time of the last key.
    float Duration() const { return _keys.empty() ? 0 : _keys.back().time; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> _keys;
};

/// A number, or a list of keys: [time, value] for straight lines, [time, value, tangent] or [time, value, in, out].
void DescribeValue(Fields& fields, Curve& curve);

} // namespace Qel::Platform
