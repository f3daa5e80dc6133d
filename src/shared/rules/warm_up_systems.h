#pragma once

#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"
#include "shared/entities/event_processing.h"
#include "shared/simulation/game_server_settings.h"

namespace Qel::Lumo::Shared {

class ITimeService;
class MatchedPlayersCollection;
struct PlayerJoinedEventComponent;

/// Decides when the battle begins: when the countdown that the first player starts has run out, or sooner in a full
/// room.
class WarmUpStateServerSystem final : public IInitializeSystem,
                                      public IExecuteSystem,
                                      public EventSystem<PlayerJoinedEventComponent> {
public:
    /// Even a full room waits for `minWarmupTime`.
    WarmUpStateServerSystem(Contexts& contexts, TimeSpan minWarmupTime, const MatchedPlayersCollection& matchedPlayers,
                            const ITimeService& time, const GameServerSettings& settings);
    void Initialize() override;
    void Execute() override;

private:
    enum class WaitState { WaitFirstPlayer, WaitOtherPlayers, Complete };

    void OnEvent(const PlayerJoinedEventComponent& event) override;
    bool IsStartRequested() const;
    /// Tells whether the wait is over.
    bool CountDown(ServerEntity& game) const;
    void StartBattle(ServerEntity& game);

    Contexts& _contexts;
    TimeSpan _minWarmupTime;
    const MatchedPlayersCollection& _matchedPlayers;
    const ITimeService& _time;
    GameServerSettings _settings;
    Group<NetworkEntity>& _networkMessages;
    WaitState _waitState = WaitState::WaitFirstPlayer;
};

/// Takes the robots of the warm-up off the field when the battle begins.
class ServerClearOnStartGameSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ServerClearOnStartGameSystem(Contexts& contexts);

private:
    void React(EntityBatch<ServerEntity> entities) override;
    void DestroyDescendants(const ServerEntity& parent) const;

    ServerContext& _server;
    bool _gameStarted = false;
};

} // namespace Qel::Lumo::Shared
