#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/assets/content_types.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"

namespace Qel::Platform {

/// What a clip does at its end: stop, start again, run back, or hold its last pose while it goes on playing.
enum class WrapMode { Once, Loop, PingPong, Hold };
QEL_ENUM_NAMES(WrapMode, Once, Loop, PingPong, Hold);

/// The keys of one property of one object.
struct ClipTrack {
    enum class Blend { Linear, Smooth, Step };

    /// An object's name, or names joined with "/", each anywhere below the one before. Empty for the animated object.
    std::string target;

    /// "position", "rotation" (Euler angles), "scale", "active", or a value of an `IAnimatable`.
    /// Content may add ".x", ".y", ".z" or ".w" to key that part alone.
    std::string property;

    /// The keys are offsets from the pose that the object had before it was animated (factors, for a scale).
    bool relative = false;

    /// One for each part of the value; empty where the track leaves it alone.
    std::array<Curve, 4> curves;

    /// `keys` is a list of [time, value], where a value is a number, a flag, a vector or a colour.
    void Describe(Fields& fields);

    Vector4 Evaluate(float time, Vector4 unkeyed) const;
};

QEL_ENUM_NAMES(ClipTrack::Blend, Linear, Smooth, Step);

struct ClipEvent {
    float time = 0;
    std::string name;
    std::string argument;

    void Describe(Fields& fields);
};

/// Keyframes and events, in seconds.
struct AnimationClip final : ContentRecord {
    std::string name;
    float length = 0; ///< By default, up to the last key or event.
    WrapMode wrap = WrapMode::Once;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    /// The moment of the clip that shows after it has played for `time`.
    float MomentAt(double time, WrapMode mode) const;

    /// Appends the events from `from` up to, but without, `to`. Each comes at most once, however many loops that spans.
    void CollectEvents(double from, double to, WrapMode mode, std::vector<ClipEvent>& passed) const;
};

/// Tells the `IAnimationEventReceiver` components of an object.
void SendAnimationEvents(SceneObject& object, const std::vector<ClipEvent>& events);

} // namespace Qel::Platform
