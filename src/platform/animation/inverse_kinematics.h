#pragma once

#include <optional>
#include <vector>

#include "platform/scene/scene_object.h"

namespace Qel::Platform {

/// Lets its object turn only about one of its own axes, between two angles from its rest rotation.
/// A running limit applies itself late in every frame; a disabled one still binds a solver, and can be applied by hand.
class HingeLimit final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override { CaptureRest(); }

    /// Makes the current local rotation the one that the angles count from.
    void CaptureRest();

    Vector3 Axis() const { return _axis; }
    float Min() const { return _min; }
    float Max() const { return _max; }
    void Configure(Vector3 axis, float minDegrees, float maxDegrees);

    /// The allowed local rotation that is nearest to this one.
    Quaternion Limited(Quaternion localRotation) const;

    /// Whether the range runs upwards, once round at most, about an axis that is not zero. Such a hinge's rotations
    /// can also be told by their twist alone: the cosine and sine of half its angle from the rest rotation.
    bool LimitsTwist() const { return _ordinary; }
    Vector3 UnitAxis() const { return _unitAxis; }
    /// Of a limit that `LimitsTwist`: the allowed twist nearest to this one, which is at unit length, as `Limited`
    /// would give it.
    Vector2 LimitedTwist(Vector2 halfAngle) const;
    /// The same of the twist of a local rotation: `Twisted` gives `Limited` from it.
    Vector2 LimitedTwistOf(Quaternion localRotation) const;
    /// The local rotation of a twist, to the bit as `Limited` gives it.
    Quaternion Twisted(Vector2 halfAngle) const {
        const Vector3 axis = _unitAxis * halfAngle.y;
        return _rest * Quaternion{axis.x, axis.y, axis.z, halfAngle.x};
    }
    /// Of a limit that `LimitsTwist`: the twist of a local rotation that turns from the rest rotation about the axis
    /// alone, to within rounding; nothing for one that also swings off it.
    std::optional<Vector2> TwistOf(Quaternion localRotation) const;

    /// Returns whether the object had to be turned.
    bool Apply();

private:
    void OnLateUpdate() override { Apply(); }

    Vector3 _axis = Vector3::Right;
    float _min = -180;
    float _max = 180;
    Quaternion _rest;
    Quaternion _fromRest;               ///< The inverse of the rest rotation,
    Vector3 _unitAxis = Vector3::Right; ///< and the axis at unit length, both kept from `CaptureRest`.
    Vector2 _middle{1, 0};              ///< The cosine and sine of half the middle angle of the range.
    float _halfWidthCosine = 0;         ///< The cosine of a quarter of the range's width.
    bool _ordinary = true;              ///< Whether the range runs upwards, once round at most, about an axis.
    Vector2 _minTwist{1, 0};            ///< The twists at either end of the range.
    Vector2 _maxTwist{1, 0};
};

/// Bends a chain of bones so that its tip reaches for a target, by cyclic coordinate descent. It solves when told to.
class CcdSolver final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    /// From the root of the chain to its tip, which is not turned itself.
    const std::vector<Ref<SceneObject>>& Bones() const { return _bones; }
    void SetBones(std::vector<Ref<SceneObject>> bones) {
        _bones = std::move(bones);
        _links.clear();
    }

    const Ref<SceneObject>& Target() const { return _target; }
    void SetTarget(Ref<SceneObject> target) { _target = std::move(target); }

    /// How much of the way from its animated place to the target the tip goes, from 0 to 1.
    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = Clamp01(weight); }

    int MaxIterations() const { return _maxIterations; }
    void SetMaxIterations(int count) { _maxIterations = count; }

    /// Does nothing without a target.
    void Solve();
    void SolveFor(Vector3 target);

private:
    /// The chain as it is being bent, from the first bone down to the tip, without touching the objects until the end.
    /// Each pose is worked out as the objects' own would be from the local rotations; a hinge's twist is turned by
    /// its angle alone, which differs from turning its quaternion only by rounding.
    struct Link {
        SceneObject* object = nullptr;
        Pose local;
        Pose world;         ///< Of the tip, the position alone; below the last link that turns, as read.
        Vector3 offset;     ///< The local position, at the parent's scale.
        Quaternion written; ///< What the local rotation is set from; it is normalised on the way in.
        HingeLimit* hinge = nullptr;
        Vector2 twist;           ///< Of a hinge that `LimitsTwist`, while the local rotation is that twist alone:
        bool twistKnown = false; ///< the cosine and sine of half its angle.
        bool turned = false;
        Ref<HingeLimit> limit;          ///< Of a bone, as found when the chain was traced,
        std::size_t componentCount = 0; ///< and how many components its object had then.
    };

    /// False if the bones are not one line of descent, in order. The line is traced again only when it has changed.
    bool TraceChain();
    /// Whether the links still run from the first bone to the tip, with the same limits.
    bool ChainHolds() const;
    /// Starts the links from their objects' poses as they are now.
    void ReadChain();
    /// Leaves the poses below the link as they were; `UpdateWorldFrom` brings them up to date. A turn by a hundredth of
    /// a degree or less is left out. Returns whether the link turned, and raises `largestTurn` to the square of the
    /// sine of half the turn that it wanted.
    bool TurnLink(std::size_t link, std::size_t bone, Vector3 goal, float& largestTurn);
    /// The same for a link whose hinge's twist is known: all of it about the hinge's axis, without quaternions.
    bool TwistLink(Link& turned, float weight, Vector3 toTip, Vector3 toGoal, float& largestTurn);
    void UpdateWorldFrom(std::size_t link);
    void UpdateWorldAfterTurn(std::size_t link);
    /// For chains that are no line of descent: bends the objects themselves.
    void TurnBone(std::size_t index, Vector3 goal);

    std::vector<Ref<SceneObject>> _bones;
    Ref<SceneObject> _target;
    std::vector<float> _boneWeights; ///< How readily each bone turns; 1 where not given.
    float _weight = 1;
    int _maxIterations = 4;
    float _tolerance = 0.001F; ///< Metres.

    std::vector<Link> _links; ///< Empty until traced, and for chains that are no line of descent.
    std::vector<std::size_t> _linkOfBone;
    std::optional<Pose> _above; ///< The world pose of the first bone's parent, if it has one.
    Vector3 _tipOffset;         ///< Where the tip lies from the last link that turns, in that link's world rotation.
};

} // namespace Qel::Platform
