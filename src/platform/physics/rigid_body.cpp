#include "platform/physics/rigid_body.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

/// Kept between the ball and what it rests on, since a cast that starts inside a collider misses it.
constexpr float Skin = 0.001F;
/// Bounces worked out in one step; a ball caught in a corner stops there for the rest of the step.
constexpr int MostBounces = 3;

} // namespace

void RigidBody::Describe(Fields& fields) {
    fields("velocity", _velocity);
    fields("mass", _mass);
    fields("radius", _radius);
    fields("useGravity", _useGravity);
    fields("gravity", _gravity);
    fields("bounciness", _bounciness);
    fields("layers", _layers);
}

void RigidBody::OnFixedUpdate() {
    float seconds = World().Time().fixedDelta;
    if (_useGravity) {
        _velocity += _gravity * seconds;
    }
    auto& physics = World().Get<PhysicsWorld>();
    Vector3 position = Object().Position();
    for (int bounce = 0; bounce < MostBounces && seconds > 0; ++bounce) {
        const Vector3 move = _velocity * seconds;
        const float distance = Length(move);
        if (distance <= Skin) {
            break;
        }
        const auto hit = physics.SphereCast(position, _radius, move, distance, _layers, Triggers::Ignore);
        if (!hit) {
            position += move;
            break;
        }
        position += move * (std::max(hit->distance - Skin, 0.0F) / distance);
        const Vector3 into = hit->normal * Dot(_velocity, hit->normal);
        _velocity = _velocity - into - into * _bounciness;
        seconds *= 1 - hit->distance / distance;
    }
    Object().SetPosition(position);
}

} // namespace Qel::Platform
