#pragma once

#include "base/task.h"
#include "ecs_world/fwd.h"
#include "meta_model/liveops/quests/quest_statistics.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Shared {

class IGameServerClient;
class ITimeService;
class Room;

/// Scores the players, names the best, and sends everyone's statistics to the meta server, which rewards them.
/// The room never waits for a send, and a send may outlive the room.
class QuestSendStatisticSystem final : public IServerMatchCompletedSystem {
public:
    /// Seconds of silence after which a player counts as gone.
    static constexpr float RecentOnlineTimeout = 15;

    QuestSendStatisticSystem(Contexts& contexts, IGameServerClient& gameServerClient, Room& room,
                             const ITimeService& time)
        : _contexts(contexts), _gameServerClient(gameServerClient), _room(room), _time(time) {}

    void OnPlayerFinishGame(RukActorId actorId, bool isEscape) override;
    void OnMatchCompleted() override;

private:
    /// None for an actor without a drop team.
    Maybe<Model::QuestStatisticModel> Describe(ServerEntity& actor) const;
    int CalcPlayerScores(const Model::QuestStatisticModel& model) const;
    void AddOutcome(Model::QuestStatisticModel& model, const ServerEntity& actor) const;
    std::vector<Model::QuestStatisticModel> PrepareFinalResults() const;
    bool IsShouldSkipActorResults(ServerEntity& actor) const;

    Contexts& _contexts;
    IGameServerClient& _gameServerClient;
    Room& _room;
    const ITimeService& _time;
    std::unordered_set<RukActorId> _playersWithEarlyResults;
    std::vector<Task<>> _delayedPlayerResults;
};

} // namespace Qel::Lumo::Shared
