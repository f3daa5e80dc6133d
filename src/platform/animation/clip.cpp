/*
 * Turns keyed content into curves and answers questions about a clip's time. A track's keys are
 * split into one curve for each part of the value, and Evaluate puts the parts together again.
 * Once its tracks and events are read, a clip sorts the events and settles its length. MomentAt
 * and CollectEvents divide by that length and so rely on it being above zero. Both take the played
 * time unwrapped, and SendAnimationEvents hands the collected events to an object's components.
 */
#include "platform/animation/clip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animatable.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

// Lets a loop reach a part by number. The order must match that of `ClipTrack::curves` and of the
// letters in TakeFirstPart.
constexpr std::array Parts{&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};

/// A clip of no length still has one pose to show, and times are divided by its length.
constexpr float ShortestClip = 1e-3F;

std::vector<float> ReadKeyValue(const Document& value, const FieldOptions& options) {
    if (value.IsBool()) {
        return {value.AsBool() ? 1.0F : 0.0F};
    }
    if (value.IsNumber()) {
        return {FromDocument<float>(value)};
    }
    // A list of numbers is taken at whatever length it has, and the caller checks that it fits.
    // Other values have to be readable as a colour.
    if (value.IsList() && std::ranges::all_of(value.AsList(), &Document::IsNumber)) {
        return FromDocument<std::vector<float>>(value);
    }
    const auto color = FromDocument<Color>(value, options);
    return {color.r, color.g, color.b, color.a};
}

/// Smooth keys are passed at the slope between their neighbours; turning points and the two ends are eased into.
Curve ToCurve(std::vector<CurveKey> keys, ClipTrack::Blend blend) {
    if (blend == ClipTrack::Blend::Linear) {
        return Curve::Polyline(std::move(keys));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        CurveKey& key = keys[i];
        if (blend == ClipTrack::Blend::Step) {
            key.outTangent = Infinity;
        } else if (i > 0 && i + 1 < keys.size() &&
                   (key.value - keys[i - 1].value) * (keys[i + 1].value - key.value) > 0) {
            // The product is above zero only where the value keeps rising or keeps falling through
            // the key. For the keys (0, 0), (1, 1) and (2, 4) the middle slope is (4 - 0) / (2 -
            // 0) = 2.
            key.inTangent = key.outTangent =
                (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time);
        }
    }
    return Curve(std::move(keys));
}

/// Takes ".y" off "position.y" and gives 1.
std::size_t TakeFirstPart(std::string& property) {
    // At least one character must stand before the dot. A last letter other than these four leaves
    // the property as it is, with part 0.
    const bool hasSuffix = property.size() > 2 && property[property.size() - 2] == '.';
    const std::size_t part = hasSuffix ? std::string_view("xyzw").find(property.back()) : std::string::npos;
    if (part == std::string::npos) {
        return 0;
    }
    property.resize(property.size() - 2);
    return part;
}

} // namespace

void ClipTrack::Describe(Fields& fields) {
    Blend blend = Blend::Linear;
    std::vector<std::array<Document, 2>> keys;
    fields("target", target);
    fields.Required("property", property);
    fields("relative", relative);
    fields("blend", blend);
    fields.Required("keys", keys);

    // Must be asked before the suffix is taken off, or a lone number for "scale.x" would spread
    // over all three axes.
    const bool isUniformScale = property == "scale";
    const std::size_t firstPart = TakeFirstPart(property);
    std::array<std::vector<CurveKey>, Parts.size()> partKeys;
    for (const auto& [time, value] : keys) {
        std::vector<float> numbers = ReadKeyValue(value, fields.Options());
        if (isUniformScale && numbers.size() == 1) {
            // The braces make a copy, because `assign` must not be given a reference into the
            // vector that it overwrites.
            numbers.assign(3, float{numbers.front()});
        }
        // A suffix moves the start: "position.y" begins at part 1, so its keys may hold up to
        // three numbers. One number fills y alone and leaves the other curves empty.
        if (firstPart + numbers.size() > Parts.size()) {
            value.Fail("too many numbers in a key");
        }
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            partKeys[firstPart + i].push_back({FromDocument<float>(time), numbers[i]});
        }
    }
    for (std::size_t part = 0; part < Parts.size(); ++part) {
        // A flag has no values in between, so "active" steps whichever blend the content asks for.
        curves[part] = ToCurve(std::move(partKeys[part]), property == "active" ? Blend::Step : blend);
    }
}

// Parts without keys come back as they were passed in, so the caller picks what is neutral: the
// base value, zero or one.
Vector4 ClipTrack::Evaluate(float time, Vector4 unkeyed) const {
    for (std::size_t part = 0; part < Parts.size(); ++part) {
        if (!curves[part].IsEmpty()) {
            unkeyed.*Parts[part] = curves[part].Evaluate(time);
        }
    }
    return unkeyed;
}

void ClipEvent::Describe(Fields& fields) {
    fields("time", time);
    fields.Required("name", name);
    fields("argument", argument);
}

void AnimationClip::Describe(Fields& fields) {
    fields("name", name);
    fields("length", length);
    fields("wrap", wrap);
    fields("tracks", tracks);
    fields("events", events);
}

void AnimationClip::OnLoaded() {
    // Events at the same time keep their order from content. The length below relies on the last
    // event being the latest.
    std::ranges::stable_sort(events, {}, &ClipEvent::time);
    // A positive length from content stands, even if keys or events lie beyond it.
    if (length > 0) {
        return;
    }
    length = std::max(ShortestClip, events.empty() ? 0 : events.back().time);
    for (const ClipTrack& track : tracks) {
        for (const Curve& curve : track.curves) {
            length = std::max(length, curve.Duration());
        }
    }
}

float AnimationClip::MomentAt(double time, WrapMode mode) const {
    // The floor brings negative times into the period too: -0.25 with a period of 1 gives 0.75.
    // The work is done in double so that a long-running loop keeps its precision.
    const auto wrapped = [time](double period) {
        return static_cast<float>(time - std::floor(time / period) * period);
    };
    if (mode == WrapMode::Loop) {
        return wrapped(length);
    }
    return mode == WrapMode::PingPong ? PingPong(wrapped(2.0 * length), length)
                                      : Clamp(static_cast<float>(time), 0, length);
}

void AnimationClip::CollectEvents(double from, double to, WrapMode mode, std::vector<ClipEvent>& passed) const {
    // A ping-pong period covers the way there and back, so an event within the clip's length comes
    // up on the way there only.
    const double period = mode == WrapMode::PingPong ? 2.0 * length : length;
    const bool repeats = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    for (const ClipEvent& event : events) {
        // The first time at or after `from` that the event comes up. With a period of 1, an event
        // at 0.25 and `from` at 2.5, ceil(2.25) is 3 and the result is 3.25.
        const double next = repeats ? event.time + std::ceil((from - event.time) / period) * period : event.time;
        // A clip that stops gets no later span to catch an event on its very end, so `to` counts
        // here. Once `from` has reached the length, the test below keeps it from being passed
        // again.
        const bool endsOnIt = !repeats && next == to && to >= length && from < to;
        if (next >= from && (next < to || endsOnIt) && (repeats || from < length)) {
            passed.push_back(event);
        }
    }
}

void SendAnimationEvents(SceneObject& object, const std::vector<ClipEvent>& events) {
    for (const ClipEvent& event : events) {
        for (IAnimationEventReceiver* receiver : object.FindAll<IAnimationEventReceiver>()) {
            // The guard is around each single call, so that one failure need not cost the other
            // receivers their event. The list must not change while this runs.
            RunGuarded("An animation event failed", [&] { receiver->OnAnimationEvent(event.name, event.argument); });
        }
    }
}

} // namespace Qel::Platform
