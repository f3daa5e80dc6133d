/*
 * Answers questions about the battle by reading the client and server contexts afresh on each
 * call, and keeps no state of its own. The client context tells who the local player is and what
 * is watched, while actors, teams and the game clock come from the server context. The queries
 * build on each other: the local team is read from the local actor, and the watched actor depends
 * on whether the player spectates. What is absent comes back as null, an empty value, false or a
 * neutral side.
 */
#include "client/scene/hud_queries.h"

#include "client/core/localization/localization_manager.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_components.h"
#include "shared/teams/game_utils.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {

bool HudQueries::HasGameData(const Contexts& contexts) {
    ServerContext& server = contexts.server();
    // The flags live on the game entity, so its presence is tested first.
    return server.hasGame() && server.game().metaDataReceived && server.game().initialDataReceived;
}

const ServerEntity* HudQueries::FindLocalActor(const Contexts& contexts) {
    ClientContext& client = contexts.client();
    return client.hasLocalPlayer() ? contexts.server().FindActor(client.localPlayer().Id) : nullptr;
}

Maybe<Team> HudQueries::FindLocalTeam(const Contexts& contexts) {
    const ServerEntity* actor = FindLocalActor(contexts);
    // Empty both without an actor and for an actor that has no team yet.
    return actor && actor->hasTeam() ? Some(actor->team().value) : std::nullopt;
}

Union HudQueries::SideOf(Maybe<Team> team, Team myTeam) {
    if (!team) {
        return Union::Neutral;
    }
    return *team == myTeam ? Union::Union : Union::Enemy;
}

bool HudQueries::IsSpectating(const Contexts& contexts) {
    const ClientEntity* player = contexts.client().localPlayerEntity();
    return player && player->isSpectatorState();
}

bool HudQueries::IsWatchingRobot(const Contexts& contexts) {
    const ClientEntity* player = contexts.client().localPlayerEntity();
    return player && (player->isControlledCharacterStateRole() || player->isSpectatorState());
}

const ServerEntity* HudQueries::FindWatchedActor(const Contexts& contexts, RukActorId playerId) {
    const ServerContext& server = contexts.server();
    const ClientEntity* player = contexts.client().localPlayerEntity();
    // IsSpectating is false without a local player, so the test after it never dereferences a null
    // one. A spectator who has no watch target yet still gets the actor of playerId.
    if (!IsSpectating(contexts) || !player->hasSpectatorWatchTarget()) {
        return server.FindActor(playerId);
    }
    // From here playerId plays no part: a watched robot that is gone or has no owner gives null,
    // not the player's own actor.
    const ServerEntity* robot = server.FindEntity(player->spectatorWatchTarget().watchTarget);
    return robot && robot->hasOwnerId() ? server.FindActor(robot->ownerId().Value) : nullptr;
}

ClientEntity* HudQueries::FindRobotOf(const Contexts& contexts, const ServerEntity* actor) {
    return actor && actor->hasSpawnedCharacter() ? contexts.client().FindEntity(actor->spawnedCharacter().CharacterId)
                                                 : nullptr;
}

bool HudQueries::AimsAt(const ClientEntity& robot, RukEntityId targetId) {
    return robot.hasAimTarget() && robot.aimTarget().id == targetId;
}

bool HudQueries::IsInRange(const Contexts& contexts, const ClientEntity& robot, const ClientEntity& target) {
    // A target exactly at the longest range still counts as in range.
    return Distance(robot.position().value, target.position().value) <=
           WeaponUtils::GetMaxWeaponRange(contexts.client(), robot.entityIdentity().value);
}

Maybe<float> HudQueries::FindTimeToEnd(const Contexts& contexts) {
    const ServerEntity* game = contexts.server().gameEntity();
    if (!game || !game->hasGameTime()) {
        return {};
    }
    // Overtime reads as zero: a duration of 300 with 310 elapsed gives 0, not -10. An empty result
    // means instead that there is no clock yet.
    return std::max(game->gameTime().gameDuration - game->gameTime().timeFromStart, 0.0F);
}

std::string GuiNameUtils::GetLocalizedName(const Contexts& contexts, const ServerEntity& entity,
                                           const ILocalizationManager& localization) {
    const std::string name = GameUtils::GetName(entity, contexts);
    // For a boss the name found is a key to translate; other names are returned as they are.
    return entity.hasBigTurretBoss() ? localization.GetTranslate(name) : name;
}

} // namespace Qel::Lumo::Client
