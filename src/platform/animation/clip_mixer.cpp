/*
 * Blends the clips of several layers into the properties of objects. Bind resolves a clip's tracks
 * to channels, one for each property of an object, which clips share. For each pose, Sample adds
 * weighted values to the channels, EndLayer folds those sums over the layers before it, and Apply
 * writes the results out. A channel's rest value is read when the channel is made, so binding has
 * to happen while the object is still in its own pose. Apply puts each result back to that rest,
 * ready for the next pose.
 */
#include "platform/animation/clip_mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "base/exceptions.h"

namespace Qel::Platform {
namespace {

// Channels hold each kind of value as a Vector4, so that one set of sums can blend them all.
Vector4 Widen(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}

Vector4 Widen(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

Vector3 ToVector3(Vector4 v) {
    return {v.x, v.y, v.z};
}

Quaternion ToQuaternion(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}

} // namespace

// Throws at the first track that finds nothing to drive, where Bind skips such a track and goes
// on.
void ClipMixer::Verify(const SceneObject& root, const AnimationClip& clip) {
    for (const ClipTrack& track : clip.tracks) {
        if (!Resolve(root, track)) {
            throw ArgumentException(Format("the clip '{0}' animates '{1}' of '{2}', which '{3}' lacks", clip.name,
                                           track.property, track.target, root.Name()));
        }
    }
}

void ClipMixer::Bind(SceneObject& root, const std::shared_ptr<const AnimationClip>& clip) {
    // A clip is bound once, recognised by its pointer. The binding holds on to the clip, which
    // keeps the track pointers stored below valid.
    if (std::ranges::find(_bindings, clip, &Binding::clip) != _bindings.end()) {
        return;
    }
    Binding& binding = _bindings.emplace_back(Binding{clip, {}});
    for (const ClipTrack& track : clip->tracks) {
        const std::optional<Channel> wanted = Resolve(root, track);
        if (!wanted) {
            continue;
        }
        const auto existing = std::ranges::find_if(_channels, [&](const Channel& channel) {
            return channel.object == wanted->object && channel.property == wanted->property;
        });
        // For a new channel the search ends at the size of the list, which is the index that the
        // push below gives it. So this has to come before the push.
        binding.channelOfTrack.emplace_back(&track, existing - _channels.begin());
        if (existing == _channels.end()) {
            _channels.push_back(*wanted);
        }
    }
    // Brings the tracks of one channel together. The sort must be stable, because a later track of
    // the same property builds on the earlier one.
    std::ranges::stable_sort(binding.channelOfTrack, {}, [](const auto& pair) { return pair.second; });
    binding.knownTurns.resize(binding.channelOfTrack.size());
    const auto& tracks = binding.channelOfTrack;
    // Cuts the sorted tracks into runs of one channel: channels 0, 0, 2 give the runs [0, 2) and
    // [2, 3). A run holds still only if every curve of its tracks does.
    for (std::size_t begin = 0, end = 0; begin < tracks.size(); begin = end) {
        Run run{.begin = begin, .channel = tracks[begin].second, .holdsStill = true};
        for (end = begin; end < tracks.size() && tracks[end].second == run.channel; ++end) {
            run.holdsStill = run.holdsStill && std::ranges::all_of(tracks[end].first->curves, &ClipMixer::HoldsStill);
        }
        run.end = end;
        binding.runs.push_back(run);
    }
}

void ClipMixer::Sample(const AnimationClip& clip, float moment, float weight) {
    const auto binding = std::ranges::find(_bindings, &clip, [](const Binding& one) { return one.clip.get(); });
    // A clip that was not bound, or one without weight, adds nothing.
    if (binding == _bindings.end() || weight <= 0) {
        return;
    }
    const auto& tracks = binding->channelOfTrack;
    // Compares the bits, so that a kept value is used again only for exactly the same moment.
    const bool again = binding->sampled && std::memcmp(&binding->moment, &moment, sizeof(moment)) == 0;
    const bool fresh = !std::exchange(binding->sampled, true);
    binding->moment = moment;
    for (Run& run : binding->runs) {
        Channel& channel = _channels[run.channel];
        // The run's kept value depends on the moment and the rest pose alone. It is worked out at
        // the first sample, and after that only if the moment changed and the run moves.
        if (fresh || !(again || run.holdsStill)) {
            // Several tracks may key the parts of one property: each builds on the one before.
            const std::size_t first = run.begin;
            // With one track for "position.x" and one for "position.y", the first gives the new x
            // with y and z at rest, and the second replaces y in that.
            run.value = ValueOf(*tracks[first].first, moment, channel.kind, channel.rest, binding->knownTurns[first],
                                &channel.restAngles);
            for (std::size_t track = first + 1; track < run.end; ++track) {
                run.value = ValueOf(*tracks[track].first, moment, channel.kind, run.value, binding->knownTurns[track]);
            }
        }
        const Vector4 value = run.value;
        // A quaternion and its negative are the same turn but would cancel in a sum. Each one is
        // flipped to the side of the layer's sum so far or, for the layer's first sample, of the
        // result beneath it.
        const Vector4 side = channel.layerWeight > 0 ? channel.layerSum : channel.result;
        channel.layerSum += value * (channel.kind == Kind::Rotation ? weight * Sign(Dot(value, side)) : weight);
        channel.layerWeight += weight;
    }
}

void ClipMixer::EndLayer(float weight) {
    for (Channel& channel : _channels) {
        if (channel.layerWeight > 0 && weight > 0) {
            // Weights below 1 let the layers beneath show through, and larger sums are averaged.
            // Samples of 10 and 20 at weight 0.25 each sum to 7.5 with a layer weight of 0.5. At
            // full layer weight the share is 0.5, so half the old result stays and 7.5 is added.
            const float share = std::min(channel.layerWeight, 1.0F) * std::min(weight, 1.0F);
            channel.result = channel.result * (1 - share) + channel.layerSum * (share / channel.layerWeight);
            channel.sampled = true;
        }
        // Cleared even if the layer had no weight, or its samples would leak into the next layer.
        channel.layerSum = {};
        channel.layerWeight = 0;
    }
}

void ClipMixer::Apply(Write write) {
    // By index: activating an object runs its callbacks, which may bind more clips.
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        Channel& channel = _channels[i];
        // The result is taken and reset before anything is written, since writing may run
        // callbacks.
        const Vector4 value = std::exchange(channel.result, channel.rest);
        // The exchange stands first so that the flag is cleared under `Write::All` too. That mode
        // also writes channels without a sample, which puts them back at rest.
        if ((std::exchange(channel.sampled, false) || write == Write::All) && channel.object) {
            WriteOut(channel, value);
        }
    }
}

bool ClipMixer::HoldsStill(const Curve& curve) {
    // A flat key's tangents add nothing but zeros, which leave its value as it is unless that is -0.
    const std::vector<CurveKey>& keys = curve.Keys();
    // Keys of 5, 5, 5 with flat tangents hold still, but with a slope the curve would leave 5
    // between them. Answering false only costs a new evaluation, while a wrong true would freeze a
    // moving track.
    const auto isFirst = [&keys](const CurveKey& key) {
        return std::bit_cast<std::uint32_t>(key.value) == std::bit_cast<std::uint32_t>(keys.front().value) &&
               key.inTangent == 0 && key.outTangent == 0;
    };
    return keys.size() <= 1 || (!std::signbit(keys.front().value) && std::ranges::all_of(keys, isFirst));
}

std::optional<ClipMixer::Channel> ClipMixer::Resolve(const SceneObject& root, const ClipTrack& track) {
    SceneObject* object = root.FindDescendant(track.target);
    if (object == nullptr) {
        return std::nullopt;
    }
    // The rest value is also the channel's first result. For a rotation its angles are worked out
    // once here, to fill the axes that a track leaves unkeyed.
    const auto channel = [&](Kind kind, Vector4 rest, IAnimatable* animatable = nullptr) {
        const Vector3 angles = kind == Kind::Rotation ? ToQuaternion(rest).EulerAngles() : Vector3::Zero;
        return Channel{kind, track.property, object, animatable, rest, angles, rest, {}};
    };
    if (track.property == "position") {
        return channel(Kind::Position, Widen(object->LocalPosition()));
    }
    if (track.property == "rotation") {
        return channel(Kind::Rotation, Widen(object->LocalRotation()));
    }
    if (track.property == "scale") {
        return channel(Kind::Scale, Widen(object->LocalScale()));
    }
    if (track.property == "active") {
        return channel(Kind::Active, {object->IsActive() ? 1.0F : 0.0F});
    }
    // Reached only for names other than the four above, so a component's own value called
    // "position" can't be driven. The first component that knows the name gets the channel.
    for (IAnimatable* animatable : object->FindAll<IAnimatable>()) {
        if (const std::optional<Vector4> value = animatable->AnimatedValue(track.property)) {
            return channel(Kind::Named, *value, animatable);
        }
    }
    return std::nullopt;
}

Vector4 ClipMixer::ValueOf(const ClipTrack& track, float moment, Kind kind, Vector4 base, KnownTurn& known,
                           const Vector3* baseAngles) {
    if (kind == Kind::Rotation) {
        const Quaternion rest = ToQuaternion(base);
        // Only the first three curves are angles; a rotation makes no use of the fourth.
        const bool keysAllAxes =
            std::none_of(track.curves.begin(), track.curves.begin() + 3, std::mem_fn(&Curve::IsEmpty));
        // Unkeyed axes add no turn to a relative track and otherwise keep the base's angle. The
        // base is converted to angles only if some axis needs it and the caller has none at hand.
        const Vector3 unkeyed = track.relative || keysAllAxes ? Vector3::Zero
                                : baseAngles != nullptr       ? *baseAngles
                                                              : rest.EulerAngles();
        const Vector3 angles = ToVector3(track.Evaluate(moment, Widen(unkeyed)));
        // By the exact bits, so that the rotation is the one that `Euler` would give.
        if (!known.isSet || std::memcmp(&known.angles, &angles, sizeof(angles)) != 0) {
            Turn(known, angles);
        }
        const Quaternion keyed = known.turn;
        return Widen(track.relative ? rest * keyed : keyed);
    }
    if (!track.relative) {
        return track.Evaluate(moment, base);
    }
    if (kind == Kind::Scale) {
        // Unkeyed factors are 1: a rest scale of (2, 2, 2) with only x keyed at 1.5 gives (3, 2,
        // 2).
        return Widen(Scale(ToVector3(base), ToVector3(track.Evaluate(moment, Widen(Vector3::One)))));
    }
    // Unkeyed parts add zero and so stay at the base value.
    return base + track.Evaluate(moment, {});
}

void ClipMixer::Turn(KnownTurn& known, Vector3 angles) {
    // The turns of `Quaternion::Euler`, in its order; only those about an axis whose angle changed are worked out.
    const Vector3 half = angles * (RadiansPerDegree / 2);
    // Compares with the angles of the last call, so `known.angles` may be replaced only after all
    // three axes are done.
    const auto changed = [&](float Vector3::* part) {
        return !known.isSet || std::memcmp(&(known.angles.*part), &(angles.*part), sizeof(float)) != 0;
    };
    if (changed(&Vector3::z)) {
        // A quaternion holds the sine and cosine of half the angle: 90 degrees about z gives about
        // 0.707 for both z and w.
        known.aboutAxis[0] = {0, 0, std::sin(half.z), std::cos(half.z)};
    }
    if (changed(&Vector3::x)) {
        known.aboutAxis[1] = {std::sin(half.x), 0, 0, std::cos(half.x)};
    }
    if (changed(&Vector3::y)) {
        known.aboutAxis[2] = {0, std::sin(half.y), 0, std::cos(half.y)};
    }
    known.angles = angles;
    // The order of the factors matters, so all three are multiplied again even if one axis
    // changed.
    known.turn = known.aboutAxis[2] * known.aboutAxis[1] * known.aboutAxis[0];
    known.isSet = true;
}

void ClipMixer::WriteOut(const Channel& channel, Vector4 value) {
    switch (channel.kind) {
    case Kind::Position:
        return channel.object->SetLocalPosition(ToVector3(value));
    case Kind::Rotation:
        return channel.object->SetLocalRotation(ToQuaternion(value));
    case Kind::Scale:
        return channel.object->SetLocalScale(ToVector3(value));
    case Kind::Active:
        // Blending can leave a flag between 0 and 1. An object at rest inactive, with a clip that
        // activates it at a share of 0.3, comes to 0.3 and stays inactive.
        return channel.object->SetActive(value.x >= 0.5F);
    case Kind::Named:
        if (channel.animatable) {
            channel.animatable->SetAnimatedValue(channel.property, value);
        }
    }
}

} // namespace Qel::Platform
