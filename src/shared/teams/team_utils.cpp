/*
 * Resolves the team of an entity through a chain of fallbacks and compares teams to tell allies
 * from enemies. A client entity without a team is resolved through its twin in the server context.
 * The comparisons run through one helper, except the one with the local player, and both treat a
 * missing team as matching nothing, so two entities without teams are enemies.
 */
#include "shared/teams/team_utils.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"

namespace Qel::Lumo::Shared {

namespace {

// Accepts null so that the result of an actor lookup can be passed straight in.
Maybe<Team> OwnTeam(const Entity* entity) {
    const auto* team = entity != nullptr ? entity->Find<TeamComponent>() : nullptr;
    return team != nullptr ? Some(team->value) : std::nullopt;
}

bool AreSameTeam(Maybe<Team> a, Maybe<Team> b) {
    // The test of `a` matters because two empty values compare equal; without it, two entities
    // without teams would be allies.
    return a && a == b;
}

} // namespace

Maybe<Team> TeamUtils::GetTeam(const ServerEntity& entity, const Contexts& contexts) {
    // An owner id stops the climb to the parent, even if that owner has no team or does not exist.
    if (entity.hasTeam() || entity.hasOwnerId()) {
        return EcsTeamExtensions::TryGetTeam(entity, contexts.server());
    }
    const ServerEntity* parent = entity.hasParent() ? contexts.server().FindEntity(entity.parent().Value) : nullptr;
    // The climb repeats the whole rule for each parent and ends at the first one that has a team
    // or an owner id, or that has no parent.
    return parent != nullptr ? GetTeam(*parent, contexts) : std::nullopt;
}

Maybe<Team> TeamUtils::GetTeam(const ClientEntity& entity, const Contexts& contexts) {
    // An own team needs no twin. Without an identity there is no way to find one, so the result is
    // then empty.
    if (entity.hasTeam() || !entity.hasEntityIdentity()) {
        return OwnTeam(&entity);
    }
    const ServerEntity* twin = contexts.server().FindEntity(entity.entityIdentity().value);
    return twin != nullptr ? GetTeam(*twin, contexts) : std::nullopt;
}

bool TeamUtils::IsAllyOf(const ServerEntity& entity, Maybe<Team> optTeam, const Contexts& contexts) {
    return AreSameTeam(optTeam, GetTeam(entity, contexts));
}

bool TeamUtils::IsEnemyOf(const ServerEntity& entity, Maybe<Team> optTeam, const Contexts& contexts) {
    return !IsAllyOf(entity, optTeam, contexts);
}

bool TeamUtils::IsAlly(const ServerEntity& entity, const ServerEntity& otherEntity) {
    return AreSameTeam(OwnTeam(&entity), OwnTeam(&otherEntity));
}

bool TeamUtils::IsEnemy(const ServerEntity& entity, const ServerEntity& otherEntity) {
    return !IsAlly(entity, otherEntity);
}

Team TeamUtils::GetEnemyTeam(Team team) {
    if (!IsPlayerTeam(team)) {
        return Team::None;
    }
    return team == Team::A ? Team::B : Team::A;
}

bool TeamUtils::IsPlayerTeam(Team team) {
    return team == Team::A || team == Team::B;
}

bool EcsTeamExtensions::IsUnionToLocalPlayer(const Contexts& contexts, RukActorId targetActorId) {
    // A missing actor and an actor without a team both become `None`, which the return below
    // rejects, so a local player without a team has no allies.
    const auto teamOf = [&](RukActorId id) { return OwnTeam(contexts.server().FindActor(id)).GetOrElse(Team::None); };
    const Team local = teamOf(contexts.client().localPlayer().Id);
    return local != Team::None && local == teamOf(targetActorId);
}

bool EcsTeamExtensions::IsUnionToLocalPlayer(const ClientEntity& entity, const Contexts& contexts) {
    // The owner id is read without a test, so the entity must have one.
    return IsUnionToLocalPlayer(contexts, entity.ownerId().Value);
}

Maybe<Team> EcsTeamExtensions::TryGetTeam(const Entity& entity, const ServerContext& context) {
    if (const Maybe<Team> team = OwnTeam(&entity)) {
        return team;
    }
    const auto* owner = entity.Find<OwnerIdComponent>();
    // This goes one step only: the owner's own team counts, not that of the owner's owner.
    return owner != nullptr ? OwnTeam(context.FindActor(owner->Value)) : std::nullopt;
}

Union EcsTeamExtensions::GetUnion(const Entity& entity1, const Entity& entity2, const ServerContext& context) {
    return AreSameTeam(TryGetTeam(entity1, context), TryGetTeam(entity2, context)) ? Union::Union : Union::Enemy;
}

} // namespace Qel::Lumo::Shared
