/*
 * Works out which actor stands behind an entity, from its AI brain, its actor id and its owner id.
 * The tests on server entities hold the rules; the overloads for client entities and for players
 * first find the matching server entity and answer false if there is none. The functions that take
 * a scene object start from the view found at or above it, and read ownership from that view's
 * entity but health from its server twin.
 */
#include "shared/teams/ai_companion.h"

#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

bool HasBrain(const ServerEntity& entity, RukActorId actorId) {
    return entity.hasAiBrain() && entity.aiBrain().ownerId == actorId;
}

/// Null unless the view shows an entity.
const IViewController* FindBoundView(const SceneObject& transform) {
    // A view can exist without an entity, so both are tested here; callers may then use `Entity()`
    // after a null check alone.
    const auto* view = ViewControllerCompanion::FindViewInParents(transform);
    return view != nullptr && view->FindEntity() != nullptr ? view : nullptr;
}

} // namespace

bool AiCompanion::ControlledBy(const ServerEntity& entity, RukActorId actorId) {
    // For an entity with an actor, the owner id is not consulted: only the brain's owner or the
    // actor itself controls it. The rest fall to `OwnerIs`, which accepts the brain's owner as
    // well.
    return entity.hasActor() ? HasBrain(entity, actorId) || entity.actor().ActorId == actorId
                             : OwnerIs(entity, actorId);
}

bool AiCompanion::ControlledBy(const ClientEntity& entity, const Contexts& contexts, RukActorId actorId) {
    const ServerEntity* twin = FindTwin(entity, contexts);
    return twin != nullptr && ControlledBy(*twin, actorId);
}

bool AiCompanion::ControlledBy(const ServerEntity& entity, const Contexts& contexts, const PlayerId& sender) {
    const ServerEntity* actor = contexts.server().GetEntityWithSrvPlayerIdentity(sender);
    return actor != nullptr && ControlledBy(entity, actor->actor().ActorId);
}

bool AiCompanion::RunsAi(const Contexts& contexts, const PlayerId& sender) {
    const ServerEntity* actor = contexts.server().GetEntityWithSrvPlayerIdentity(sender);
    // One brain owned by the sender's actor is enough, whichever entity carries it.
    return actor != nullptr &&
           std::ranges::any_of(contexts.server().GetGroup(ServerMatcher::AiBrain),
                               [&](const ServerEntity& entity) { return HasBrain(entity, actor->actor().ActorId); });
}

bool AiCompanion::OwnerIs(const ServerEntity& entity, RukActorId actorId) {
    return HasBrain(entity, actorId) || (entity.hasOwnerId() && entity.ownerId().Value == actorId);
}

bool AiCompanion::OwnerIs(const ClientEntity& entity, const Contexts& contexts, RukActorId actorId) {
    const ServerEntity* twin = FindTwin(entity, contexts);
    return twin != nullptr && OwnerIs(*twin, actorId);
}

bool AiCompanion::IsAlive(const SceneObject& transform) {
    const IViewController* view = FindBoundView(transform);
    // Health comes from the server twin, so an object with no bound view, no twin or no health
    // component counts as not alive.
    const ServerEntity* twin = view != nullptr ? FindTwin(view->Entity(), view->EcsContexts()) : nullptr;
    return twin != nullptr && twin->hasHealth() && twin->health().value != 0;
}

Maybe<RukActorId> AiCompanion::GetOwner(const SceneObject& transform) {
    const IViewController* view = FindBoundView(transform);
    return view != nullptr && view->Entity().hasOwnerId() ? Some(view->Entity().ownerId().Value) : std::nullopt;
}

Team AiCompanion::GetTeam(const SceneObject& transform) {
    const Maybe<RukActorId> owner = GetOwner(transform);
    // An owner can only have come from a bound view, so the second lookup needs no null check of
    // its own.
    const ServerEntity* actor = owner ? FindBoundView(transform)->EcsContexts().server().FindActor(*owner) : nullptr;
    return actor != nullptr && actor->hasTeam() ? actor->team().value : Team::None;
}

bool AiCompanion::IsEnemy(const SceneObject& transform, Team ourTeam, Maybe<RukActorId> ownerId) {
    const Team team = GetTeam(transform);
    // One player team among the two is enough to decide by team: A against `None` is an enemy, A
    // against A is not, even with different owners. Ownership counts only when neither is a player
    // team.
    return team.IsPlayerTeam() || ourTeam.IsPlayerTeam() ? team != ourTeam : IsNotMyObject(transform, ownerId);
}

bool AiCompanion::IsNotMyObject(const SceneObject& transform, Maybe<RukActorId> originalOwnerId) {
    // Without an owner to compare with, everything is foreign. An object that has no owner also
    // differs from any given owner.
    return !originalOwnerId || GetOwner(transform) != originalOwnerId;
}

} // namespace Qel::Lumo::Shared
