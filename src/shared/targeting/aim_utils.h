#pragma once

// Targeting: sight and visibility, aiming, shots, hit scans and the paths of thrown things.

#include <vector>

#include "ecs_world/fwd.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {

/// A robot and its weapons always aim alike: each of the writers here changes them together.
namespace AimUtils {

void SetAimTarget(ClientEntity& character, ClientContext& client, RukEntityId target, int aimPointIndex,
                  AimZoneKind aimZoneKind);
void SetAimPoint(ClientEntity& character, ClientContext& client, Vector3 aimPoint);
void SetAimTargetAndPoint(ClientEntity& character, ClientContext& client, RukEntityId target, int aimPointIndex,
                          Vector3 aimPoint, AimZoneKind aimZoneKind);
void SetMultiTarget(ClientEntity& character, ClientContext& client, const std::vector<AimMultipleTargetEntry>& targets);
void ClearAimTarget(ClientEntity& character, ClientContext& client);
void ClearAimTargetAndPoint(ClientEntity& character, ClientContext& client);

/// Falls back, with a warning, to the position of a target that has no aim points.
Vector3 GetTargetAimPoint(const ClientContext& client, const ClientEntity& target, const AimTargetComponent& aimTarget);

/// The entity that `aimer` aims at; null when it has no target or the target is gone.
ClientEntity* FindAimTarget(const ClientContext& client, const ClientEntity& aimer);

} // namespace AimUtils

} // namespace Qel::Lumo::Shared
