/*
 * Sorts physical entities into locally and remotely controlled ones, and resets the local bodies
 * to server state after a join. Both systems look up the server's mirror of a client entity
 * through FindTwin. The first sets two flags on each run. The second runs when a JoinResponse
 * arrives, copies the mirror's state over the entity and pushes it into the view.
 */
#include "shared/physics/control_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/physics/local_move_systems.h"
#include "shared/physics/transform_components.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Physics.PhysicsRollbackAfterJoinSystem");

}

// Projectiles are left out, so this system does not touch their control flags.
PhysicsResolveControlKindSystem::PhysicsResolveControlKindSystem(Contexts& contexts)
    : _contexts(contexts),
      _controlledEntities(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::Physics, ClientMatcher::OwnerId).NoneOf(ClientMatcher::Projectile))) {}

// Both flags are written on every run, so a body changes sides when its mirror's controller
// changes. Without a mirror both are false, and with one exactly one of them is true.
void PhysicsResolveControlKindSystem::Execute() {
    for (ClientEntity& entity : _controlledEntities) {
        const ServerEntity* mirror = FindTwin(entity, _contexts);
        const bool isLocal = mirror != nullptr && IsLocal(*mirror);
        entity.isLocalControl(isLocal);
        entity.isRemoteControl(mirror != nullptr && !isLocal);
    }
}

// Tries the mirror itself first and then the actor that owns it. The second lookup is made just
// for a mirror that has an owner but no brain, and a missing owner means not local.
bool PhysicsResolveControlKindSystem::IsLocal(const ServerEntity& mirror) const {
    const RukActorId localPlayer = _contexts.client().localPlayer().Id;
    if (AiCompanion::OwnerIs(mirror, localPlayer)) {
        return true;
    }
    // What a bot has deployed may have no brain of its own, and goes with the bot.
    const ServerEntity* owner =
        !mirror.hasAiBrain() && mirror.hasOwnerId() ? _contexts.server().FindActor(mirror.ownerId().Value) : nullptr;
    return owner != nullptr && AiCompanion::ControlledBy(*owner, localPlayer);
}

PhysicsRollbackAfterJoinSystem::PhysicsRollbackAfterJoinSystem(Contexts& contexts)
    : NetworkMessageHandlerBase(contexts), _contexts(contexts), _entities(contexts.client().GetGroup(LocalBodies())) {}

void PhysicsRollbackAfterJoinSystem::Handle(const JoinResponse&) {
    for (ClientEntity& entity : _entities) {
        const ServerEntity* mirror = FindTwin(entity, _contexts);
        // The server has no state for this body, so it keeps its own.
        if (mirror == nullptr) {
            continue;
        }
        // Each component is copied only if the mirror has it, and the entity's own value stays
        // otherwise.
        if (mirror->hasPosition()) {
            entity.ReplacePosition(mirror->position());
        }
        if (mirror->hasVelocity()) {
            entity.ReplaceVelocity(mirror->velocity());
        }
        if (mirror->hasTowerRotation()) {
            entity.ReplaceTowerRotation(mirror->towerRotation());
        }
        // Move behaviours read the position back from the view, which would undo the rollback.
        if (auto* view = ViewControllerCompanion::FindViewAs<IPhysicsViewController>(entity)) {
            view->UpdateViewWithDataFromEntity(true);
        }
        // The check avoids building the dump, which is costly text, when debug logging is off.
        if (Log.IsDebugEnabled()) {
            Log.Debug("Rollback entity physics: {0}", LogUtils::DumpSignificantEntity(*mirror, _contexts.server()));
        }
    }
}

} // namespace Qel::Lumo::Shared
