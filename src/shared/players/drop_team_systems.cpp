/*
 * Charges a drop team for its dead robots and keeps the count of slots still open. The first
 * system finds each newly dead robot, puts the owner's drop-team entity on cooldown and flags the
 * slot that the robot came from as blocked. That flag triggers the second system, which recounts
 * the open slots of every actor. The two share no fields and meet only in the server entities.
 */
#include "shared/players/drop_team_systems.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/loadout/cooldown.h"
#include "shared/netcode/srv_actor.h"
#include "shared/players/drop_team_components.h"
#include "shared/rules/statistic_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.DropTeam.DropTeamDefaultSystem");

}

DropTeamDefaultSystem::DropTeamDefaultSystem(Contexts& contexts, float cooldownAfterDeath)
    : _contexts(contexts),
      _deadCharacters(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Dead))),
      _cooldownAfterDeath(cooldownAfterDeath) {}

void DropTeamDefaultSystem::Execute() {
    // A dead robot can stay in the group for many frames, so its id is remembered to keep the
    // cooldown from restarting on each pass. The insert stands first in the condition: a death
    // seen before the battle is also remembered, and is not charged once the battle begins.
    for (const ServerEntity& character : _deadCharacters) {
        // A robot spawned on its own, as the tutorial's and the console's are, has one life and no team to block.
        if (_processed.insert(character.entityIdentity().value).second && _gameStarted &&
            HasDropTeam(character.ownerId().Value)) {
            SetSpawnCooldown(character.ownerId().Value);
            BlockSlot(character);
        }
    }
    // Set after the loop, so deaths found in the very pass that first sees the game time still
    // count as warm-up. Once true, it stays true.
    _gameStarted = _gameStarted || _contexts.server().gameEntity()->hasGameTime();
}

bool DropTeamDefaultSystem::HasDropTeam(RukActorId owner) const {
    for (const ServerEntity& owned : _contexts.server().GetEntitiesWithOwnerId(owner)) {
        if (owned.isDropTeam()) {
            return true;
        }
    }
    return false;
}

void DropTeamDefaultSystem::SetSpawnCooldown(RukActorId owner) const {
    for (ServerEntity& owned : _contexts.server().GetEntitiesWithOwnerId(owner)) {
        if (owned.isDropTeam()) {
            Cooldown::PutOnCooldown(owned, _cooldownAfterDeath);
            return;
        }
    }
    Log.Warn("Drop team not found (actor_id={0})", owner);
}

void DropTeamDefaultSystem::BlockSlot(const ServerEntity& character) const {
    ServerContext& server = _contexts.server();
    const RukActorId owner = character.ownerId().Value;
    if (!character.hasCharacterDropTeamSlotNumber()) {
        Log.Warn("Dead character without drop team slot (game_id={0},actor_id={1},character_id={2})", server.game().id,
                 owner, character.entityIdentity().value);
        return;
    }
    const std::uint32_t slotNumber = character.characterDropTeamSlotNumber().slotNumber;
    ServerEntity* actor = server.FindActor(owner);
    // A missing actor and an unknown slot number both give null here and end in the same warning,
    // with nothing blocked.
    if (ServerEntity* slot = actor != nullptr ? SrvActor(*actor, _contexts).GetDropTeamMember(slotNumber) : nullptr) {
        slot->isDropTeamSlotBlocked(true);
    } else {
        Log.Warn("Drop team slot number not found (game_id={0},actor_id={1},character_id={2},slot_number={3})",
                 server.game().id, owner, character.entityIdentity().value, slotNumber);
    }
}

// Runs when a slot appears or becomes blocked.
DropTeamCacheMembersCountSystem::DropTeamCacheMembersCountSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(),
                     {ServerMatcher::DropTeamSlot.Added(), ServerMatcher::DropTeamSlotBlocked.Added()}),
      _server(contexts.server()), _actors(_server.GetGroup(ServerMatcher::Actor)) {}

// The batch only serves as a signal; all actors are recounted from their owned entities. With four
// slots of which one is blocked, the count becomes 3.
void DropTeamCacheMembersCountSystem::React(EntityBatch<ServerEntity>) {
    for (ServerEntity& actor : _actors) {
        const auto open =
            std::ranges::count_if(_server.GetEntitiesWithOwnerId(actor.actor().ActorId), [](const ServerEntity& owned) {
                return owned.hasDropTeamSlot() && !owned.isDropTeamSlotBlocked();
            });
        actor.ReplaceMechCount({static_cast<std::uint8_t>(open)});
    }
}

} // namespace Qel::Lumo::Shared
