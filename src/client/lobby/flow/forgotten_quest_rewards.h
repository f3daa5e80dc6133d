#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "shared/foundation/processes.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;
class IRewardScreensQueue;

/// Shows a returning player what the server claimed for them while they were away: the quests it completed, in one
/// screen, and each activity step left behind when its track was reset; and settles both with the server.
class ForgottenPlayerQuestActivityRewardController final : public IDisposable {
public:
    ForgottenPlayerQuestActivityRewardController(IPlayerManagerHighLevel& playerManager,
                                                 IRewardScreensQueue& rewardScreensQueue,
                                                 IProcessAggregatorsFactory& processAggregators)
        : _playerManager(playerManager), _rewardScreensQueue(rewardScreensQueue),
          _processAggregator(processAggregators.Create()) {}

    /// Does nothing while a show runs.
    void TryShowForgottenRewards();
    Routine WaitForFinish() const;
    void Dispose() override;

private:
    Routine TryShowForgottenRewardsProcess();
    Routine ShowAutoClaimedQuests();
    Routine ShowSkippedActivityRewards();

    IPlayerManagerHighLevel& _playerManager;
    IRewardScreensQueue& _rewardScreensQueue;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    RoutineHandle _process;
};

} // namespace Qel::Lumo::Client
