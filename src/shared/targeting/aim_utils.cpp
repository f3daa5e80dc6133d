/*
 * Writes and reads the aim components of a robot and its weapons. The writers all go through
 * ForCharacterAndEachWeapon, so that the robot and its weapons carry the same target, point or
 * target list. The readers turn a stored target back into an entity and a world position.
 */
#include "shared/targeting/aim_utils.h"

#include "ecs_world/client_context.h"
#include "platform/scene/scene_object.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/aim_interfaces.h"

namespace Qel::Lumo::Shared::AimUtils {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Aiming.AimUtils");

// Acts on the robot first, then on those of its direct children that are weapons; other children
// are left alone. The children are looked up by the robot's identity, so it must have one.
void ForCharacterAndEachWeapon(ClientEntity& character, ClientContext& client, auto action) {
    action(character);
    for (ClientEntity& child : client.GetEntitiesWithParent(character.entityIdentity().value)) {
        if (child.hasWeapon()) {
            action(child);
        }
    }
}

} // namespace

void SetAimTarget(ClientEntity& character, ClientContext& client, RukEntityId target, int aimPointIndex,
                  AimZoneKind aimZoneKind) {
    // The index is stored in one byte, so only 0 to 255 keep their value.
    const AimTargetComponent aim{target, aimZoneKind, static_cast<std::uint8_t>(aimPointIndex)};
    ForCharacterAndEachWeapon(character, client, [&](ClientEntity& aimer) { aimer.ReplaceAimTarget(aim); });
}

void SetAimPoint(ClientEntity& character, ClientContext& client, Vector3 aimPoint) {
    ForCharacterAndEachWeapon(character, client, [&](ClientEntity& aimer) { aimer.ReplaceAimPoint({aimPoint}); });
}

void SetAimTargetAndPoint(ClientEntity& character, ClientContext& client, RukEntityId target, int aimPointIndex,
                          Vector3 aimPoint, AimZoneKind aimZoneKind) {
    // Two passes: the robot and all its weapons have the new target before the first of them gets
    // the new point.
    SetAimTarget(character, client, target, aimPointIndex, aimZoneKind);
    SetAimPoint(character, client, aimPoint);
}

// Leaves the single target and the aim point as they are; the two clearing functions in turn leave
// this list alone.
void SetMultiTarget(ClientEntity& character, ClientContext& client,
                    const std::vector<AimMultipleTargetEntry>& targets) {
    ForCharacterAndEachWeapon(character, client,
                              [&](ClientEntity& aimer) { aimer.ReplaceAimMultipleTargets({targets}); });
}

// The aim point stays, so the robot still has a place to aim at; ClearAimTargetAndPoint takes
// both.
void ClearAimTarget(ClientEntity& character, ClientContext& client) {
    ForCharacterAndEachWeapon(character, client, EntityUtils::SafeRemoveComponent<AimTargetComponent>);
}

void ClearAimTargetAndPoint(ClientEntity& character, ClientContext& client) {
    ClearAimTarget(character, client);
    ForCharacterAndEachWeapon(character, client, EntityUtils::SafeRemoveComponent<AimPointComponent>);
}

Vector3 GetTargetAimPoint(const ClientContext& client, const ClientEntity& target,
                          const AimTargetComponent& aimTarget) {
    if (target.hasAimPointProvider()) {
        // The index goes to the provider as it is, so it must belong to this target's set of
        // points.
        return target.aimPointProvider().provider->GetAimPoint(aimTarget.aimPointIndex).Position();
    }
    // A robot loses its view as it dies, a moment before those who aim at it let go.
    if (!target.hasDead()) {
        // Only the warning depends on the target being alive; the position below is returned for
        // dead and living targets alike.
        Log.Warn("Target without aim point provider:\r\n{0}", LogUtils::DumpSignificantEntity(target, client));
    }
    return target.position().value;
}

// The target is kept as an id and looked up at each call, so no pointer to it outlives its entity.
ClientEntity* FindAimTarget(const ClientContext& client, const ClientEntity& aimer) {
    return aimer.hasAimTarget() ? client.FindEntity(aimer.aimTarget().id) : nullptr;
}

} // namespace Qel::Lumo::Shared::AimUtils
