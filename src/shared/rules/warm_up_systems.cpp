/*
 * Holds the game in warm-up until the battle may start, then clears the field. The first join
 * starts a countdown kept on the game entity; its end, a full room, a start request or the
 * tutorial mode leads to StartBattle. That adds GameTimeComponent to the game entity, and this
 * addition is what triggers ServerClearOnStartGameSystem, so the two classes share no other link.
 */
#include "shared/rules/warm_up_systems.h"

#include "base/text.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/game_mode.h"
#include "shared/combat/kill_utils.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/matchmaking/matched_players_collection.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_message.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Shared {

WarmUpStateServerSystem::WarmUpStateServerSystem(Contexts& contexts, TimeSpan minWarmupTime,
                                                 const MatchedPlayersCollection& matchedPlayers,
                                                 const ITimeService& time, const GameServerSettings& settings)
    : EventSystem(contexts), _contexts(contexts), _minWarmupTime(minWarmupTime), _matchedPlayers(matchedPlayers),
      _time(time), _settings(settings), _networkMessages(contexts.network().GetGroup(NetworkMatcher::NetworkMessage)) {}

void WarmUpStateServerSystem::Initialize() {
    if (_contexts.server().hasGame()) {
        GameUtils::ChangeGameState(_contexts, GameStates::WarmUp);
    }
}

// Only the first join changes the state; later ones neither restart nor extend the countdown.
// Without StartGameAutomatically the state stays at WaitFirstPlayer, and only the tutorial or a
// start request begins the battle.
void WarmUpStateServerSystem::OnEvent(const PlayerJoinedEventComponent&) {
    if (_settings.StartGameAutomatically && _waitState == WaitState::WaitFirstPlayer) {
        _waitState = WaitState::WaitOtherPlayers;
    }
}

void WarmUpStateServerSystem::Execute() {
    if (_waitState == WaitState::Complete) {
        return;
    }
    const bool isTutorial =
        Text::EqualsIgnoreCase(_contexts.server().game().gameMode, Model::GameMode::Tutorial.Code());
    ServerEntity& game = *_contexts.server().gameEntity();
    // The order matters because CountDown changes the remaining time: it runs only when nothing
    // else starts the battle and a player has joined. A start request works even before the first
    // join.
    if (isTutorial || IsStartRequested() || (_waitState == WaitState::WaitOtherPlayers && CountDown(game))) {
        StartBattle(game);
    }
}

// Scripted scenarios start their battles this way too, so the request counts in a room without cheats.
bool WarmUpStateServerSystem::IsStartRequested() const {
    return std::ranges::any_of(_networkMessages, [](const NetworkEntity& entity) {
        return entity.networkMessage().Message->As<CheatStartGameRequest>() != nullptr;
    });
}

bool WarmUpStateServerSystem::CountDown(ServerEntity& game) const {
    const auto fullTime = static_cast<float>(_settings.WarmupTime.TotalSeconds());
    if (!game.hasWarmUpTime()) {
        // The first call only sets the clock to the full time; time is taken off from the next
        // frame on.
        EntityUtils::GetOrAdd<WarmUpTimeComponent>(game, ReplicationKind::Public).seconds = fullTime;
        return false;
    }
    const float remaining = game.warmUpTime().seconds -= _time.TimeSinceLastFrameSeconds();
    // With a WarmupTime of 30 s and a minimum of 5 s, a full room starts once 25 s or less remain,
    // any other room at 0.
    return remaining <= 0 ||
           (fullTime - remaining >= _minWarmupTime.TotalSeconds() && _matchedPlayers.IsMaxMembersCountReached());
}

void WarmUpStateServerSystem::StartBattle(ServerEntity& game) {
    EntityUtils::SafeRemoveComponent<WarmUpTimeComponent>(game);
    GameUtils::ChangeGameState(_contexts, GameStates::Battle);
    // Assigns a whole new component, so the fields other than gameDuration go back to their
    // defaults even if one was already there.
    EntityUtils::GetOrAdd<GameTimeComponent>(game) = {.gameDuration =
                                                          static_cast<float>(_settings.GameDuration.TotalSeconds())};
    _waitState = WaitState::Complete;
}

ServerClearOnStartGameSystem::ServerClearOnStartGameSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::GameTime.Added()), _server(contexts.server()) {}

void ServerClearOnStartGameSystem::React(EntityBatch<ServerEntity>) {
    // Acts on the first batch only. A later GameTime change during the battle would otherwise kill
    // the robots that are fighting in it.
    if (std::exchange(_gameStarted, true)) {
        return;
    }
    for (ServerEntity& actor :
         _server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::SpawnedCharacter))) {
        ServerEntity* character = _server.FindEntity(actor.spawnedCharacter().CharacterId);
        // The System actor keeps its character, and an actor whose character is already gone is
        // skipped.
        if (character && actor.actor().ActorId != RukActorId::System) {
            KillUtils::KillViaSystem(*character);
            actor.RemoveSpawnedCharacter();
            DestroyDescendants(*character);
        }
    }
}

// Walks the tree depth first and marks the children, their children and so on, but not the parent
// passed in. Parent links must not form a loop, or the recursion would not end.
void ServerClearOnStartGameSystem::DestroyDescendants(const ServerEntity& parent) const {
    if (!parent.hasEntityIdentity()) {
        return;
    }
    for (ServerEntity& child : _server.GetEntitiesWithParent(parent.entityIdentity().value)) {
        DestroyDescendants(child);
        child.ReplaceDestroy({.delay = 0});
    }
}

} // namespace Qel::Lumo::Shared
