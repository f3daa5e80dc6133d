#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "ecs_world/fwd.h"
#include "meta_model/config/game_mode.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"

namespace Qel::Lumo::Shared {

class ClientExecutionPipeline;
class ITimeService;
struct EndGameResult;

/// Where the client's battle reports how it spends its time.
class IStatisticsService {
public:
    virtual ~IStatisticsService() = default;

    /// The length of a frame.
    virtual void AddIdle(float seconds) = 0;
    /// The part of a frame that the systems took.
    virtual void AddActive(float milliseconds) = 0;
    virtual void AddConnected(TimeSpan connectionTime) = 0;
    virtual void AddDisconnected() = 0;
    virtual void SetGameFrame(std::uint32_t frame) = 0;
};

/// Drives the client's side of a battle: its clock and its pipeline, once a frame.
class Game {
public:
    using PipelineFactory = std::function<std::unique_ptr<ClientExecutionPipeline>(Contexts&)>;

    Game(const std::string& gameId, Model::GameMode gameMode, const std::string& map, RukActorId localActorId,
         const PipelineFactory& createPipeline, ITimeService& time, IStatisticsService& statistics, Contexts& contexts);
    ~Game();

    const Shared::GameId& GameId() const { return _gameId; }

    void Init();
    void Play() { _paused = false; }
    void Pause() { _paused = true; }
    /// One frame of that many unscaled seconds. Nothing happens while paused or after `Destroy`.
    void Execute(float frameSeconds);
    void MatchComplete(const EndGameResult& result);
    /// Tears the systems down. They are freed with the game, so a system may be the cause of this call.
    void Destroy();

private:
    Shared::GameId _gameId;
    ITimeService& _time;
    IStatisticsService& _statistics;
    ClientContext& _client;
    std::unique_ptr<ClientExecutionPipeline> _pipeline;
    bool _paused = false;
    bool _destroyed = false;
};

} // namespace Qel::Lumo::Shared
