/*
 * Queues reward and level-up screens and shows them one after another, and starts them when the
 * player's state reveals levels not yet viewed. The queue stores functions that open a screen; a
 * single routine runs the front one, waits for its claim, closes it and goes on until none are
 * left. The level-up controller listens for state changes, marks the new levels as viewed through
 * commands and passes each level to the queue. It stops listening while it does so, and listens
 * again once the queue has finished.
 */
#include "client/screens/reward_screens_queue.h"

#include "client/core/events/meta_tutorial_events.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/player_queries.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {
namespace {

// Shared by the whole process and kept until it is set again, so it outlives any one controller.
bool disableMessagesInCurrentSession = false;

// Decided by type: a reward kind counts as an unlock when it derives from `IUnlockReward`, so a
// new kind needs no change here.
bool IsUnlock(const Model::RewardThing& thing) {
    return std::visit(
        [](const auto& reward) { return std::is_base_of_v<Model::IUnlockReward, std::decay_t<decltype(reward)>>; },
        thing);
}

} // namespace

// `level` indexes the progression's entries directly. The empty faction marks the screen as the
// account's.
void RewardScreensQueue::ShowAccountLevelUp(const Model::AccountProgression& progression, int level,
                                            const WalletCache& initialWallet) {
    EnqueueLevelUpScreens(At(progression.Description().Entries, level).Rewards, {}, initialWallet, level);
    Show();
}

void RewardScreensQueue::ShowFactionLevelUp(const Model::AccountProgression& progression, Model::Faction faction,
                                            int level, const WalletCache& initialWallet) {
    EnqueueLevelUpScreens(At(progression[faction].Description().Entries, level).Rewards, faction, initialWallet, level);
    Show();
}

void RewardScreensQueue::ShowRewards(const Model::RewardsContainer& container, const WalletCache& initialWallet) {
    ShowRewards(container, container.GetAllThings(), RewardScreenViewOptions::Default(), initialWallet);
}

void RewardScreensQueue::ShowRewards(const Model::RewardsContainer& container, Model::RewardThings things,
                                     const WalletCache& initialWallet) {
    ShowRewards(container, std::move(things), RewardScreenViewOptions::Default(), initialWallet);
}

void RewardScreensQueue::ShowRewards(const Model::RewardsContainer& container, Model::RewardThings things,
                                     RewardScreenViewOptions viewOptions, const WalletCache& initialWallet) {
    ShowRewards(RewardsCollection(container, std::move(things)), std::move(viewOptions), initialWallet);
}

// The other overloads end up here. The captures are copies because the screen may open many frames
// later, after the caller's arguments are gone.
void RewardScreensQueue::ShowRewards(RewardsCollection rewardsCollection, RewardScreenViewOptions viewOptions,
                                     const WalletCache& initialWallet) {
    _screensInitializations.push_back([this, rewardsCollection = std::move(rewardsCollection),
                                       viewOptions = std::move(viewOptions), initialWallet]() mutable {
        // Filled in when the screen opens, so it takes the queue's context of that moment. The
        // lambda is mutable for the sake of this write.
        if (!viewOptions.resourceContext) {
            viewOptions.resourceContext = _resourceContext;
        }
        _dialog = RewardsPopup::ShowRewardsPopup(_guiManager, rewardsCollection, viewOptions, initialWallet);
    });
    Show();
}

// Splits a level's rewards into one or two screens. With unlocks and other rewards, the level-up
// screen shows the unlocks and a plain reward screen follows with the rest; with only one kind,
// the level-up screen shows that kind alone.
void RewardScreensQueue::EnqueueLevelUpScreens(const Model::RewardsContainer& rewardsContainer,
                                               Maybe<Model::Faction> faction, const WalletCache& initialWallet,
                                               int level) {
    Model::RewardThings unlocks;
    Model::RewardThings rest;
    for (const Model::RewardThing& thing : rewardsContainer.GetAllThings()) {
        (IsUnlock(thing) ? unlocks : rest).push_back(thing);
    }
    const bool isUnlocks = !unlocks.empty();
    // Tells the level-up screen that another follows. With 1 unlock and 2 other rewards it is
    // true; with 0 unlocks it is false, since the level-up screen itself then shows the rest.
    const bool hasRewardsAfter = isUnlocks && !rest.empty();
    _screensInitializations.push_back([this, rewards = RewardsCollection(rewardsContainer, isUnlocks ? unlocks : rest),
                                       faction, initialWallet, level, hasRewardsAfter, isUnlocks] {
        _dialog =
            GuiManagerCompanion::CreateScreen<GuiControllerRewardScreen>(_guiManager, GuiMap::RewardsScreens::LevelUp);
        _dialog->LoadResources(_resourceContext);
        _dialog->InitLevelUp(rewards, faction, initialWallet, level, hasRewardsAfter, isUnlocks);
        _soundService.SendUISoundEvent(UISoundEventTypes::LevelUp);
    });
    if (hasRewardsAfter) {
        _screensInitializations.push_back([this, rewards = RewardsCollection(rewardsContainer, rest), initialWallet] {
            RewardScreenViewOptions options = RewardScreenViewOptions::WithContext(_resourceContext);
            _dialog = RewardsPopup::ShowRewardsPopup(_guiManager, rewards, options, initialWallet);
        });
    }
}

// Safe to call after each addition: while the routine runs, its loop picks up the new entry by
// itself.
void RewardScreensQueue::Show() {
    if (!_showProcess) {
        _showProcess = _processAggregators->Register(ShowProcess());
    }
}

Routine RewardScreensQueue::ShowProcess() {
    while (!_screensInitializations.empty()) {
        // Taken out of the queue before it runs, so an entry added while the screen opens does not
        // disturb the one in hand.
        const std::function<void()> open = std::move(_screensInitializations.front());
        _screensInitializations.pop_front();
        open();
        bool claimed = false;
        SubscribeAggregator claim;
        // The flag lives in the coroutine frame and the subscription is dropped before the screen
        // closes. A repeated claim merely sets it again.
        claim.ListenEvent(_dialog->OnClaim, [&claimed] { claimed = true; });
        while (!claimed) {
            co_yield NextFrame;
        }
        claim.Unsubscribe();
        // The member is emptied before the close, so `Dispose` does not find this screen and close
        // it a second time.
        std::exchange(_dialog, nullptr)->Close();
    }
    _screensInitializations.clear();
    // Cleared before the listeners are told, so that one of them can queue another screen and have
    // `Show` start a new routine.
    _showProcess = nullptr;
    _onAllScreensShowed.Dispatch(this);
    if (_metaTutorialEventsAggregator) {
        _metaTutorialEventsAggregator->NotifyRewardsScreensShowed();
    }
}

Routine RewardScreensQueue::WaitForScreensFinish() const {
    while (_showProcess) {
        co_yield NextFrame;
    }
}

// The routine is stopped before the open screen is closed, so it cannot go on to the next entry.
// The event for all screens shown is not dispatched from here.
void RewardScreensQueue::Dispose() {
    _processAggregators->UnInit();
    _showProcess = nullptr;
    _screensInitializations.clear();
    if (_dialog) {
        std::exchange(_dialog, nullptr)->Close();
    }
}

bool LevelUpControllerSetup::DisableMessagesInCurrentSession() {
    return disableMessagesInCurrentSession;
}

void LevelUpControllerSetup::SetDisableMessagesInCurrentSession(bool disabled) {
    disableMessagesInCurrentSession = disabled;
}

LevelUpController::LevelUpController(IRewardScreensQueue& rewardScreensQueue, IPlayerManagerHighLevel& playerManager,
                                     IProcessAggregatorsFactory& processAggregatorsFactory)
    : _rewardScreensQueue(rewardScreensQueue), _playerManager(playerManager),
      _processAggregators(processAggregatorsFactory.Create()) {
    Listen();
}

// Drops the old subscription first, so repeated calls do not lead to double handling, and
// subscribes again only if listening has not been disabled.
void LevelUpController::Listen() {
    _stateSubscription.Unsubscribe();
    if (!_isStateListeningDisabled) {
        _stateSubscription.ListenEvent(_playerManager.OnPlayerStateChanged(), [this] { TryShowRewards(); });
    }
}

// Ignores state changes while messages are off or a run is already in progress.
void LevelUpController::TryShowRewards() {
    if (LevelUpControllerSetup::DisableMessagesInCurrentSession() || _showRewardsScreenProcess) {
        return;
    }
    _showRewardsScreenProcess = _processAggregators->Register(ShowRewardsScreenProcess());
}

Routine LevelUpController::WaitForFinish() const {
    while (_showRewardsScreenProcess) {
        co_yield NextFrame;
    }
}

// The flag outlasts the unsubscribing: a run in progress calls `Listen` at its end and would
// otherwise subscribe again.
void LevelUpController::DisableStateListening() {
    _isStateListeningDisabled = true;
    _stateSubscription.Unsubscribe();
}

void LevelUpController::Dispose() {
    _stateSubscription.Unsubscribe();
    _processAggregators->UnInit();
    _showRewardsScreenProcess = nullptr;
}

// Finds the levels not yet viewed, records them as viewed and queues a screen for each, factions
// before the account.
Routine LevelUpController::ShowRewardsScreenProcess() {
    // The commands below change the player themselves, and those changes must not trigger another
    // run.
    _stateSubscription.Unsubscribe();
    // The view shares the player's snapshot, so the levels stay as they were while the commands change the player.
    const SharedPlayer player = _playerManager.SharedPlayerState();
    // Refers into the snapshot, which the coroutine frame keeps alive until the last screen is
    // done.
    const Model::AccountProgression& progression = player->AccountProgression;

    std::vector<Model::RewardsContainer> unseen;
    for (const auto& [faction, factionProgression] : progression.Factions()) {
        // With level 2 viewed last and level 4 reached, this takes 3 and 4. If nothing is new, the
        // start lies above the end and the loop does not run.
        for (int level = factionProgression.LastViewedLevelUp() + 1; level <= factionProgression.Level(); ++level) {
            unseen.push_back(At(factionProgression.Description().Entries, level).Rewards);
        }
    }
    for (int level = progression.LastViewedLevelUp() + 1; level <= progression.Level(); ++level) {
        unseen.push_back(At(progression.Description().Entries, level).Rewards);
    }
    // Built from the unseen rewards of all factions and the account together, before the first
    // command runs.
    const WalletCache walletBefore = WalletCache::CreateFromRewards(_playerManager, unseen);

    for (const auto& [faction, factionProgression] : progression.Factions()) {
        const int first = factionProgression.LastViewedLevelUp() + 1;
        const int last = factionProgression.Level();
        if (last < first) {
            continue;
        }
        // A change of the player starts this, and whoever changed it may go on with the next task at once.
        co_yield PlayerManagerExtensions::WaitForTurn(_playerManager);
        // One command covers the faction's whole range, and it finishes before its screens are
        // queued. The levels therefore count as viewed even if the screens are not clicked
        // through.
        co_yield WaitWithRoutine(
            _playerManager.ExecuteCommand(Model::SetLastViewedLevelUpCommand::ForFaction(faction, last)));
        for (int level = first; level <= last; ++level) {
            _rewardScreensQueue.ShowFactionLevelUp(progression, faction, level, walletBefore);
        }
    }
    // The same bounds as for the factions: with no new account level, `last` is below `first` and
    // no command is sent.
    const int first = progression.LastViewedLevelUp() + 1;
    const int last = progression.Level();
    if (last >= first) {
        co_yield PlayerManagerExtensions::WaitForTurn(_playerManager);
        co_yield WaitWithRoutine(_playerManager.ExecuteCommand(Model::SetLastViewedLevelUpCommand::ForAccount(last)));
        for (int level = first; level <= last; ++level) {
            _rewardScreensQueue.ShowAccountLevelUp(progression, level, walletBefore);
        }
    }
    co_yield _rewardScreensQueue.WaitForScreensFinish();
    // Cleared before listening resumes, since `TryShowRewards` ignores changes while the handle is
    // set.
    _showRewardsScreenProcess = nullptr;
    Listen();
}

} // namespace Qel::Lumo::Client
