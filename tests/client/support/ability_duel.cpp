/*
 * Plays a duel around the ability of the player's robot: keys go in on the client's side, while
 * damage and lookups go straight to the hosted room. DropWithAbility comes first, since it drops
 * the robot and fills the ability that tests then use.
 */
#include "client/support/ability_duel.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "shared/abilities/abilities.h"
#include "shared/combat/damage_utils.h"
#include "shared/entities/core_components.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {

void AbilityDuel::DropWithAbility(const std::string& character, const std::string& weapons) {
    Drop(character, weapons);
    ability = CharacterAbilityIndexCompanion::GetAbility(*Robot(), Ecs().client(), 1);
    // A failed assertion leaves only this function, so the calling test goes on unless it checks
    // for fatal failures.
    ASSERT_TRUE(ability);
}

ServerContext& AbilityDuel::Room() {
    return HostedRoom().World().server();
}

ServerEntity& AbilityDuel::InRoom(const ClientEntity& entity) {
    // Client and room keep separate entities for one thing, matched by their identity. The entity
    // must still exist in the room.
    return *Ref<ServerEntity>(Room().FindEntity(entity.entityIdentity().value));
}

void AbilityDuel::Tap() {
    Devices().FeedKey(KeyCode::Space, true);
    // Frames must run between press and release, or none would see the key held.
    RunFor(0.05F);
    Devices().FeedKey(KeyCode::Space, false);
}

std::uint32_t AbilityDuel::Hit(const ServerEntity& victim, std::uint32_t damage, DamageKind kind, bool isEffect) {
    return DamageUtils::DoDamage(HostedRoom().World(), {.sourceActorId = Robot()->ownerId().Value,
                                                        .sourceId = FirstWeapon().entityIdentity().value,
                                                        .targetId = victim.entityIdentity().value,
                                                        .damageKind = kind,
                                                        .isEffect = isEffect,
                                                        .hitsCount = 1,
                                                        .damageAmount = damage});
}

} // namespace Qel::Lumo::Client
