#pragma once

#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/foundation/team.h"
#include "shared/weapons/aiming/aim_hold_target_logic.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// Gives the local player's robot its target: of the enemies that the team sees, the one in the innermost aim zone and
/// nearest to the crosshair, unless a lock holds the present one.
class AimResolveTargetSystem final : public IExecuteSystem {
public:
    AimResolveTargetSystem(Contexts& contexts, const ITimeService& time, const IAimSettings& aimSettings,
                           const IAimZoneResolver& screenZone, RukActorId playerActorId, const ICrosshairUI& crosshair);
    void Execute() override;

private:
    void CollectCandidates(const ClientEntity& character, Team team);
    bool IsEnemy(const ClientEntity& entity, Team team) const;
    Maybe<AimZone> FindZone(Vector2 screenPoint) const;
    void SelectNextTarget(ClientEntity& character, bool isForward);
    void ResolvePlayerTarget(ClientEntity& character);
    void AimAt(ClientEntity& character, const AimVisibleTarget& candidate);

    ClientContext& _client;
    ServerContext& _server;
    const ITimeService& _time;
    const IAimZoneResolver& _screenZone;
    const ICrosshairUI& _crosshair;
    RukActorId _playerActorId;
    Group<ClientEntity>& _visibleByTeam;
    Maybe<AimHoldTargetLogic> _hold;
    std::vector<AimVisibleTarget> _candidates; ///< the best first
};

} // namespace Qel::Lumo::Shared
