#pragma once

#include "platform/physics/colliders.h"
#include "platform/scene/layers.h"

namespace Qel::Platform {

/// An upright capsule that moves its object through the solid colliders: it slides along walls, walks up slopes and
/// steps within its limits, and passes through nothing at any speed. It applies no gravity.
class CharacterController final : public CapsuleCollider {
public:
    void Describe(Fields& fields) override;

    /// Moves by as much of `motion` as it can and returns the object's new position. Does nothing unless running.
    Vector3 Move(Vector3 motion);

    /// Whether a move straight down from where the last move ended would go nowhere, as that move found the colliders
    /// around it: to be asked before anything near has moved. False where that cannot be told so.
    bool StandsWhereMoved() const;

    /// Whether the last move ended on something to stand on.
    bool IsGrounded() const { return _grounded; }

    /// The last move over the frame's time.
    Vector3 Velocity() const { return _velocity; }

    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float metres) { _stepOffset = metres; }
    float SkinWidth() const { return _skinWidth; }

    /// The layers that it passes through. It always passes through the colliders of its own object and those below.
    LayerMask IgnoredLayers() const { return _ignoredLayers; }
    void SetIgnoredLayers(LayerMask layers) { _ignoredLayers = layers; }

private:
    /// A collider that it stood firm on, as it was then.
    struct FirmOn {
        const Collider* collider;
        std::uint64_t serial;
        std::uint32_t revision;
        int layer; ///< Whose queries found it.
    };

    Shapes::Shape BuildShape(const Pose& pose) const override;
    /// Whether `capsule`, its skin counted, is the one last told to stand firm and touches what it touched then.
    bool StandsFirmAsBefore(const Shapes::Capsule& capsule) const;

    float _slopeLimit = 45;
    float _stepOffset = 0.3F;
    float _skinWidth = 0.05F; ///< The distance that it keeps from everything.
    LayerMask _ignoredLayers;

    bool _grounded = false;
    Vector3 _velocity;
    /// The last full move's count on its thread, while it was the last there, what it searched and where it ended.
    std::uint64_t _lastMove = 0;
    Bounds _lastReach;
    std::uint64_t _lastReachChanges = 0; ///< The world's `PhysicsWorld::Changes` as it searched.
    Vector3 _movedTo;
    /// Where it was last told to stand firm, with what it touched there: nothing else had a say in that.
    mutable Shapes::Capsule _firmCapsule;
    mutable std::pair<float, float> _firmSettings;
    mutable std::vector<FirmOn> _firmOn;
    mutable LayerMask _firmLayers;          ///< That it looked among.
    mutable std::uint64_t _firmChanges = 0; ///< The world's `PhysicsWorld::Changes` when that held last.
};

} // namespace Qel::Platform
