#pragma once

#include "ecs_world/client_entity.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "shared/foundation/identities.h"
#include "shared/targeting/aim_interfaces.h"

namespace Qel::Platform {
class Camera;
}

namespace Qel::Lumo::Shared {

class HierarchyLocator;
class IScreenService;
class ITimeService;

/// Moves the local player's crosshair towards the target, and aims the robot and its weapons at what lies behind it.
class AimPointMoveSystem final : public IExecuteSystem {
public:
    AimPointMoveSystem(Contexts& contexts, const IScreenService& screen, const ITimeService& time,
                       const IAimSettings& aimSettings, const IAimZoneResolver& aimZoneResolver);
    void Execute() override;

private:
    /// The aim point that the crosshair followed in the last frame. It keeps its offset to that while the camera turns.
    struct FollowedTarget {
        RukEntityId id;
        Vector3 position;
        bool inYellowZone = false;
        Vector2 crosshairOffset;
    };

    Vector2 CurrentCrosshairPosition(const ClientEntity& character, const Camera& camera) const;
    Maybe<FollowedTarget> FindTarget(const ClientEntity& character, const Camera& camera) const;
    Vector2 Project(const FollowedTarget& target, const Camera& camera) const;
    float AimDistance(const ClientEntity& character, const Camera& camera) const;

    Contexts& _contexts;
    const IScreenService& _screen;
    const ITimeService& _time;
    const IAimSettings& _aimSettings;
    const IAimZoneResolver& _aimZoneResolver;
    Maybe<FollowedTarget> _lastTarget;
};

/// Shows the crosshair where the aim is, lit while shots can reach the target, and flashes it when an enemy is hit.
class AimRenderCrosshairSystem final : public IExecuteSystem {
public:
    AimRenderCrosshairSystem(Contexts& contexts, ICrosshairUI& crosshair);
    void Execute() override;

private:
    bool IsAimActive(const ClientEntity& character) const;
    bool IsEnemyHit(const ClientEntity& character) const;

    Contexts& _contexts;
    ICrosshairUI& _crosshair;
    Group<ClientEntity>& _hits;
};

/// Keeps the screen rectangle of the local player's target, for the HUD's aim frame.
class AimScreenRectSystem final : public IExecuteSystem {
public:
    explicit AimScreenRectSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

private:
    Contexts& _contexts;
};

/// Has the crosshair mark each kill of the local player.
class KillVisualizerSystem final : public IExecuteSystem {
public:
    KillVisualizerSystem(Contexts& contexts, ICrosshairUI& crosshair);
    void Execute() override;

private:
    ClientContext& _client;
    ICrosshairUI& _crosshair;
    Group<EventsEntity>& _kills;
};

/// Aims a scripted robot at the scene node that it is told to.
class AimToSceneNodeClientSystem final : public ReactiveSystem<ClientEntity> {
public:
    AimToSceneNodeClientSystem(Contexts& contexts, const HierarchyLocator& hierarchyLocator);

private:
    bool Filter(const ClientEntity& entity) const override { return entity.hasAimToSceneNodeCommand(); }
    void React(EntityBatch<ClientEntity> entities) override;

    ClientContext& _client;
    const HierarchyLocator& _hierarchyLocator;
};

} // namespace Qel::Lumo::Shared
