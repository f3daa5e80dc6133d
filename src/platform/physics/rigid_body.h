#pragma once

#include "platform/math/vector.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {

/// A ball that flies under gravity and bounces off the colliders of the world, swept by sphere casts at each fixed
/// step so that it never passes through a wall. It has no collider of its own, so nothing else runs into it and it
/// never turns: it is for loose things that fly, such as a showcase's shot, not for what the game's rules touch.
class RigidBody final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    /// Metres a second.
    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(Vector3 velocity) { _velocity = velocity; }
    /// A push all at once: the velocity changes by the impulse over the mass.
    void AddForce(Vector3 impulse) { _velocity += impulse / _mass; }

private:
    void OnFixedUpdate() override;

    Vector3 _velocity;
    float _mass = 1;       ///< Kilograms.
    float _radius = 0.25F; ///< Metres.
    bool _useGravity = true;
    Vector3 _gravity{0, -9.81F, 0};     ///< Metres a second squared.
    float _bounciness = 0.3F;           ///< The share of the speed into a surface that comes back out of it.
    LayerMask _layers = LayerMask::All; ///< What it bounces off; triggers never.
};

} // namespace Qel::Platform
