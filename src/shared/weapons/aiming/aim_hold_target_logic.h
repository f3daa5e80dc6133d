#pragma once

#include <span>

#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/targeting/aim_interfaces.h"

namespace Qel::Lumo::Shared {

/// An enemy that the local player could aim at in this frame.
struct AimVisibleTarget {
    RukEntityId EntityId;
    int AimPointIndex = 0;
    Shared::AimZone AimZone{};
    float SqrDistance = 0; ///< from the crosshair's capture position, in pixels
};

/// The local player's target lock. Firing at a target earns time; enough of it locks the target, and the target is
/// held until the time is used up.
class AimHoldTargetLogic {
public:
    explicit AimHoldTargetLogic(const HoldTargetSettings& settings) : _settings(settings) {}

    /// True when the robot keeps its present target in this frame.
    bool HoldPlayerTarget(ClientEntity& character, const ClientContext& client,
                          std::span<const AimVisibleTarget> targetsVisibleByTeam, float timeDelta);

    /// Ends any lock, and leaves the aim target for the next resolution to decide. `character` may be null.
    void DropTarget(ClientEntity* character);

private:
    bool HandleAutoLock(ClientEntity& character, bool isTargetVisible, float timeDelta);
    bool HandleManualLock(ClientEntity& character, bool isTargetVisible, float timeDelta);
    void LockTarget(ClientEntity& character);

    HoldTargetSettings _settings;
    Maybe<RukEntityId> _lastTarget;
    float _timeOnTarget = 0;
    float _timeOnManualTargetLost = 0;
    bool _targetLocked = false;
};

} // namespace Qel::Lumo::Shared
