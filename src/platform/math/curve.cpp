/*
 * Builds curves from keys and evaluates them; the constructor puts the keys in order of time,
 * which the search in `Evaluate` needs.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

namespace Qel::Platform {
namespace {

float Hermite(const CurveKey& from, const CurveKey& to, float time) {
    // The polynomial cannot take infinity, so the segment holds its first value until the next
    // key.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) {
        return from.value;
    }
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    // The slope term vanishes at both keys. From (0, 0) to (1, 1) with flat tangents, time 0.25
    // gives 0.0625 * 2.5 = 0.156.
    return from.value + (to.value - from.value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.outTangent * rest - to.inTangent * t);
}

} // namespace

Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    std::ranges::stable_sort(_keys, {}, &CurveKey::time);
}

Curve Curve::Constant(float value) {
    return Curve({CurveKey{0, value}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return Polyline({{startTime, startValue}, {endTime, endValue}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue}, {endTime, endValue}});
}

Curve Curve::Polyline(std::vector<CurveKey> keys) {
    Curve curve(std::move(keys));
    for (std::size_t i = 1; i < curve._keys.size(); ++i) {
        CurveKey& from = curve._keys[i - 1];
        CurveKey& to = curve._keys[i];
        // Keys at the same time get slope 0, which avoids dividing by zero.
        from.outTangent = to.inTangent = to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    // `next` is later than `time` and the key before it is not, so the span in `Hermite` is above
    // zero even where keys share a time.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &CurveKey::time);
    if (next == _keys.begin()) {
        return next->value;
    }
    return next == _keys.end() ? _keys.back().value : Hermite(*(next - 1), *next, time);
}

} // namespace Qel::Platform
