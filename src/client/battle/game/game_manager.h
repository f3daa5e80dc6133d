#pragma once

#include "client/battle/game/battle_services.h"
#include "client/battle/game/frame_services.h"
#include "client/battle/game/network/network_events_provider.h"
#include "shared/foundation/time_provider.h"
#include "shared/services/performance_service.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Client {

/// The client's side of one battle. It waits for the room to let it in, and from then on runs the client's frame.
class RukNetworkGame {
public:
    explicit RukNetworkGame(const BattleServices& services);

    /// One frame.
    void Service();
    /// These three do nothing before the join.
    void Play();
    void Pause();
    void MatchComplete(const EndGameResult& result);
    /// Tears the systems down and disposes the connection. May be called twice.
    void Destroy();

private:
    void ServiceJoin();
    void CreateGame(const RukClientConnected& join, std::vector<RukSystemEvent> eventsSinceConnection);

    const BattleServices& _services;
    StatisticsService _statistics;
    TimeService _time;
    RukNetworkEventsProvider _eventsProvider;
    std::unique_ptr<IPerformanceService> _performance; ///< Null unless the battle's performance is tracked.
    std::optional<NetworkGameSystemEventsService> _systemEvents;
    std::optional<Shared::Game> _game;
};

/// Runs a battle on the application's tick, until it has a result.
class GameManager {
public:
    explicit GameManager(BattleServices services);

    RukNetworkGame& Game() { return _game; }
    /// Ends the battle. Its systems are freed with the manager.
    void Dispose();

private:
    void HandleUpdate(float deltaTime);

    BattleServices _services;
    RukNetworkGame _game{_services};
    TickSubscription _tick{{this, &GameManager::HandleUpdate}};
};

} // namespace Qel::Lumo::Client
