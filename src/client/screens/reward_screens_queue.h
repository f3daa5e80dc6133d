#pragma once

#include <deque>
#include <functional>

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/screens/reward_screen.h"
#include "meta_model/liveops/progression.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;

/// Shows reward screens one after another, each after the previous one was claimed and closed.
class IRewardScreensQueue {
public:
    virtual ~IRewardScreensQueue() = default;

    virtual void ShowAccountLevelUp(const Model::AccountProgression& progression, int level,
                                    const WalletCache& initialWallet) = 0;
    virtual void ShowFactionLevelUp(const Model::AccountProgression& progression, Model::Faction faction, int level,
                                    const WalletCache& initialWallet) = 0;
    virtual void ShowRewards(const Model::RewardsContainer& container, const WalletCache& initialWallet) = 0;
    virtual void ShowRewards(const Model::RewardsContainer& container, Model::RewardThings things,
                             const WalletCache& initialWallet) = 0;
    virtual void ShowRewards(RewardsCollection rewardsCollection, RewardScreenViewOptions viewOptions,
                             const WalletCache& initialWallet) = 0;
    /// Each time the queue has run empty.
    virtual GameEvent<>& OnAllScreensShowed() = 0;
    /// While a screen is open or about to open.
    virtual bool HasScreensInQueue() const = 0;
    /// Ends once nothing is left to show; at once on an idle queue.
    virtual Routine WaitForScreensFinish() const = 0;
};

class RewardScreensQueue final : public IRewardScreensQueue, public IDisposable {
public:
    RewardScreensQueue(IGuiManager& guiManager, MetaTutorialEventsAggregator* metaTutorialEventsAggregator,
                       ISoundService& soundService, IProcessAggregatorsFactory& processAggregatorsFactory,
                       std::string resourceContext = ResourcesContextsMap::Lobby)
        : _guiManager(guiManager), _metaTutorialEventsAggregator(metaTutorialEventsAggregator),
          _soundService(soundService), _processAggregators(processAggregatorsFactory.Create()),
          _resourceContext(std::move(resourceContext)) {}

    void ShowAccountLevelUp(const Model::AccountProgression& progression, int level,
                            const WalletCache& initialWallet) override;
    void ShowFactionLevelUp(const Model::AccountProgression& progression, Model::Faction faction, int level,
                            const WalletCache& initialWallet) override;
    void ShowRewards(const Model::RewardsContainer& container, const WalletCache& initialWallet) override;
    void ShowRewards(const Model::RewardsContainer& container, Model::RewardThings things,
                     const WalletCache& initialWallet) override;
    void ShowRewards(RewardsCollection rewardsCollection, RewardScreenViewOptions viewOptions,
                     const WalletCache& initialWallet) override;
    void ShowRewards(const Model::RewardsContainer& container, Model::RewardThings things,
                     RewardScreenViewOptions viewOptions, const WalletCache& initialWallet);
    GameEvent<>& OnAllScreensShowed() override { return _onAllScreensShowed; }
    bool HasScreensInQueue() const override { return _showProcess != nullptr; }
    Routine WaitForScreensFinish() const override;

    void OverrideResourceContext(std::string resourceContext) { _resourceContext = std::move(resourceContext); }
    void Dispose() override;

    /// Null while none is open.
    GuiControllerRewardScreen* OpenScreen() const { return _dialog.get(); }

private:
    void EnqueueLevelUpScreens(const Model::RewardsContainer& rewardsContainer, Maybe<Model::Faction> faction,
                               const WalletCache& initialWallet, int level);
    void Show();
    Routine ShowProcess();

    IGuiManager& _guiManager;
    MetaTutorialEventsAggregator* _metaTutorialEventsAggregator;
    ISoundService& _soundService;
    std::unique_ptr<IProcessAggregator> _processAggregators;
    std::deque<std::function<void()>> _screensInitializations;
    std::shared_ptr<GuiControllerRewardScreen> _dialog;
    RoutineHandle _showProcess;
    std::string _resourceContext;
    GameEvent<> _onAllScreensShowed;
};

/// Set for the rest of the session by tools that grant experience in bulk, whose level-ups nobody should see.
namespace LevelUpControllerSetup {
bool DisableMessagesInCurrentSession();
void SetDisableMessagesInCurrentSession(bool disabled);
} // namespace LevelUpControllerSetup

/// Queues the screens of the level-ups of the factions and the account that the player has not seen yet, after
/// marking them as seen. It starts by itself on every change of the player, unless told not to listen.
class LevelUpController final : public IDisposable {
public:
    LevelUpController(IRewardScreensQueue& rewardScreensQueue, IPlayerManagerHighLevel& playerManager,
                      IProcessAggregatorsFactory& processAggregatorsFactory);

    void TryShowRewards();
    bool IsLevelUpRewardsInProgress() const {
        return _showRewardsScreenProcess || _rewardScreensQueue.HasScreensInQueue();
    }
    Routine WaitForFinish() const;
    void DisableStateListening();
    void Dispose() override;

private:
    void Listen();
    Routine ShowRewardsScreenProcess();

    IRewardScreensQueue& _rewardScreensQueue;
    IPlayerManagerHighLevel& _playerManager;
    std::unique_ptr<IProcessAggregator> _processAggregators;
    SubscribeAggregator _stateSubscription;
    bool _isStateListeningDisabled = false;
    RoutineHandle _showRewardsScreenProcess;
};

} // namespace Qel::Lumo::Client
