#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animatable.h"
#include "platform/animation/clip.h"
#include "platform/scene/scene_object.h"

namespace Qel::Platform {

/// Blends clips over the objects below one root. A pose is made by sampling the clips of a layer, ending that layer,
/// going on to the layers above it, and applying the result.
class ClipMixer {
public:
    /// Which of the bound properties `Apply` writes: those that were sampled, or all, the others as they were at rest.
    enum class Write { Sampled, All };

    /// Throws if `root` lacks something that the clip animates.
    static void Verify(const SceneObject& root, const AnimationClip& clip);

    /// Notes what the clip animates, and the rest values of that. Tracks whose target is missing are skipped.
    void Bind(SceneObject& root, const std::shared_ptr<const AnimationClip>& clip);

    void Sample(const AnimationClip& clip, float moment, float weight);

    /// Where the layer's samples weigh less than 1 together, the layers below show through.
    void EndLayer(float weight);
    void Apply(Write write);

private:
    enum class Kind { Position, Rotation, Scale, Active, Named };

    struct Channel {
        Kind kind = Kind::Named;
        std::string property;
        Ref<SceneObject> object;
        Ref<IAnimatable> animatable;
        Vector4 rest;       ///< A rotation is held as its quaternion,
        Vector3 restAngles; ///< and as Euler angles too, for the tracks that key some of them.
        Vector4 result;
        Vector4 layerSum;
        float layerWeight = 0;
        bool sampled = false;
    };

    /// The last Euler angles that a rotation track gave, and their rotation: many tracks hold still for a while, and
    /// most key one angle alone. `aboutAxis` holds the turns about z, x and y that `turn` is made of.
    struct KnownTurn {
        Vector3 angles;
        std::array<Quaternion, 3> aboutAxis;
        Quaternion turn;
        bool isSet = false;
    };

    /// The tracks of a clip that key one channel, `begin` to `end` of its `channelOfTrack`, and the value they gave
    /// last. Their value depends on the moment alone.
    struct Run {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t channel = 0;
        bool holdsStill = false; ///< Each of its curves holds one value throughout: so does the run.
        Vector4 value;
    };

    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<std::pair<const ClipTrack*, std::size_t>> channelOfTrack;
        std::vector<KnownTurn> knownTurns; ///< One for each of those.
        std::vector<Run> runs;
        /// The moment that the runs' values are of, once sampled: a clip sampled again at the same moment, as one that
        /// has stopped at its end or that stands still is, gives the same values.
        float moment = 0;
        bool sampled = false;
    };

    static std::optional<Channel> Resolve(const SceneObject& root, const ClipTrack& track);
    /// Whether the curve gives the same bits at any moment.
    static bool HoldsStill(const Curve& curve);
    /// `baseAngles` are those of a rotation `base`, if known.
    static Vector4 ValueOf(const ClipTrack& track, float moment, Kind kind, Vector4 base, KnownTurn& known,
                           const Vector3* baseAngles = nullptr);
    static void WriteOut(const Channel& channel, Vector4 value);
    /// Makes `known` hold these angles and their rotation.
    static void Turn(KnownTurn& known, Vector3 angles);

    std::vector<Channel> _channels;
    std::vector<Binding> _bindings;
};

} // namespace Qel::Platform
