#pragma once

#include "client/battle/game/battle_services.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {
class ClientExecutionPipeline;
class IPerformanceService;
class ISystemEventsService;
class ITimeService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// What a client knows once the room has let it in.
struct JoinedGame {
    GameId gameId;
    RukActorId playerActorId;
    const ITimeService& time;
    ISystemEventsService& systemEvents;
    IPerformanceService* performance; ///< Null unless the battle's performance is tracked.
};

/// The whole client frame of the battle's game mode, in the scene that is loaded.
std::unique_ptr<ClientExecutionPipeline> CreateGameSystems(const BattleServices& services, const JoinedGame& game);

} // namespace Qel::Lumo::Client
