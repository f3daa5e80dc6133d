#pragma once

#include "ecs_world/fwd.h"
#include "platform/physics/physics_world.h"
#include "shared/views/physics_view.h"

namespace Qel::Lumo::Client {

/// A part of a robot that remembers places in the world, such as a planted foot. When a lift or a conveyor carries the
/// robot, those places must come along.
class CarriedPart : public IPhysicsPart {
public:
    void Store(ClientEntity& root, std::shared_ptr<IPhysicsPartState>& state) final;
    void Restore(ClientEntity& root, const IPhysicsPartState& state) final;

protected:
    virtual void OnCarried(Vector3 shift) = 0;

private:
    Vector3 _storedPosition;
};

/// Where a ray meets the map, as the legs and the wheels of robots look for it.
Maybe<CastHit> ProbeGround(const SceneComponent& prober, Vector3 origin, Vector3 direction, float distance);

} // namespace Qel::Lumo::Client
