#pragma once

// Teams and identities: which team an actor plays for, who owns and drives an entity, how many of a team are alive, and
// the state of the match. The ids themselves are in foundation/identities.h and foundation/team.h.

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Shared {

namespace TeamUtils {

/// The entity's own team, else its owner's, else its parent's. None when an owner or parent does not exist.
Maybe<Team> GetTeam(const ServerEntity& entity, const Contexts& contexts);
/// The entity's own team, else that of its twin in the server context.
Maybe<Team> GetTeam(const ClientEntity& entity, const Contexts& contexts);

/// Without a team on either side, an entity is an enemy.
bool IsAllyOf(const ServerEntity& entity, Maybe<Team> optTeam, const Contexts& contexts);
bool IsEnemyOf(const ServerEntity& entity, Maybe<Team> optTeam, const Contexts& contexts);

/// These look only at the two entities' own teams, not at their owners'.
bool IsAlly(const ServerEntity& entity, const ServerEntity& otherEntity);
bool IsEnemy(const ServerEntity& entity, const ServerEntity& otherEntity);

/// B for A, A for B, and `None` for any other.
Team GetEnemyTeam(Team team);
/// True for A and B only.
bool IsPlayerTeam(Team team);

} // namespace TeamUtils

namespace EcsTeamExtensions {

bool IsUnionToLocalPlayer(const Contexts& contexts, RukActorId targetActorId);
/// By the entity's owner.
bool IsUnionToLocalPlayer(const ClientEntity& entity, const Contexts& contexts);

/// The own team of a client or server entity, else its owner's.
Maybe<Team> TryGetTeam(const Entity& entity, const ServerContext& context);
/// Never `Neutral`: an entity without a team is an enemy.
Union GetUnion(const Entity& entity1, const Entity& entity2, const ServerContext& context);

} // namespace EcsTeamExtensions

} // namespace Qel::Lumo::Shared
