#pragma once

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class ILocalizationManager;

/// What the HUD's systems ask about the battle. A pointer is null while there is no such thing.
namespace HudQueries {

/// The room has its descriptions and has sent its first state.
bool HasGameData(const Contexts& contexts);
const ServerEntity* FindLocalActor(const Contexts& contexts);
Maybe<Team> FindLocalTeam(const Contexts& contexts);
/// Neutral for no team at all.
Union SideOf(Maybe<Team> team, Team myTeam);
bool IsSpectating(const Contexts& contexts);
/// The player controls a robot, or spectates.
bool IsWatchingRobot(const Contexts& contexts);
/// The actor of the player, or while spectating that of the watched robot's owner.
const ServerEntity* FindWatchedActor(const Contexts& contexts, RukActorId playerId);
ClientEntity* FindRobotOf(const Contexts& contexts, const ServerEntity* actor);
bool AimsAt(const ClientEntity& robot, RukEntityId targetId);
/// Within the range of the robot's longest weapon.
bool IsInRange(const Contexts& contexts, const ClientEntity& robot, const ClientEntity& target);
/// Seconds.
Maybe<float> FindTimeToEnd(const Contexts& contexts);

} // namespace HudQueries

namespace GuiNameUtils {

/// The name of the entity's player. A boss's name is translated.
std::string GetLocalizedName(const Contexts& contexts, const ServerEntity& entity,
                             const ILocalizationManager& localization);

} // namespace GuiNameUtils

} // namespace Qel::Lumo::Client
