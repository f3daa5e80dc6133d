/*
 * Runs one process that handles the quests claimed for the player, then the skipped activity
 * steps, and last waits for the reward queue to finish its screens. The two parts settle in
 * opposite orders: quests are queued for display and then confirmed, while a step is claimed first
 * and shown only if the claim succeeded. The handle _process marks a run under way: it blocks a
 * second start, keeps WaitForFinish waiting, and is cleared at the end or by Dispose.
 */
#include "client/lobby/flow/forgotten_quest_rewards.h"

#include "base/text.h"
#include "client/meta/player_facade.h"
#include "client/meta/wallet_cache.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

namespace {

const Logger Log("Qel.Lumo.Client.UI.Quests.ForgottenPlayerQuestActivityRewardController");

/// The type of the group whose track this is; daily once the group is gone.
Model::QuestType TypeOfGroupWith(const Model::QuestsManager& quests, const Model::PlayerActivityReward& reward) {
    for (const Model::PlayerQuestGroup& group : quests.Groups()) {
        // A group without a track is passed over; tracks are matched by the id of their
        // description, and the first match wins.
        if (group.ActivityReward() && group.ActivityReward()->Description().Id == reward.Description().Id) {
            return group.QuestType();
        }
    }
    return Model::QuestType::Daily;
}

} // namespace

void ForgottenPlayerQuestActivityRewardController::TryShowForgottenRewards() {
    if (!_process) {
        _process = _processAggregator->Register(TryShowForgottenRewardsProcess());
    }
}

Routine ForgottenPlayerQuestActivityRewardController::WaitForFinish() const {
    // Looks once a frame, and finishes at once when no run is under way.
    while (_process) {
        co_yield NextFrame;
    }
}

void ForgottenPlayerQuestActivityRewardController::Dispose() {
    // Clearing the handle also ends the loop of a routine still in WaitForFinish.
    _process = nullptr;
    _processAggregator->UnInit();
}

// A reward that cannot be shown is logged and passed over, so that the main screen's pop-ups, which wait for this,
// go on.
Routine ForgottenPlayerQuestActivityRewardController::TryShowForgottenRewardsProcess() {
    co_yield ShowAutoClaimedQuests();
    co_yield ShowSkippedActivityRewards();
    co_yield _rewardScreensQueue.WaitForScreensFinish();
    // Cleared only after the screens have finished, so that WaitForFinish also covers the time the
    // player spends on them.
    _process = nullptr;
}

Routine ForgottenPlayerQuestActivityRewardController::ShowAutoClaimedQuests() {
    const SharedPlayer player = _playerManager.SharedPlayerState();
    const std::vector<Model::QuestDescription> unclaimed = player->QuestsManager.GetUnclaimedQuests();
    // With no unclaimed quests, neither a screen is queued nor a confirmation sent.
    if (unclaimed.empty()) {
        co_return;
    }
    try {
        std::vector<Model::RewardsContainer> containers;
        for (const Model::QuestDescription& quest : unclaimed) {
            containers.push_back(quest.Rewards);
        }
        // Three quests give three containers but one merged one, and so a single screen under one
        // header.
        const Model::RewardsContainer merged = Model::RewardsContainerExtensions::Merge(containers);
        RewardScreenViewOptions options = RewardScreenViewOptions::Default();
        options.rewardOriginHeaderLocalizationKey = "quests_window_completed_header";
        _rewardScreensQueue.ShowRewards(RewardsCollection(merged), options,
                                        WalletCache::CreateFromRewards(_playerManager, std::span(&merged, 1)));
    } catch (const std::exception& error) {
        Log.Error("The quests claimed while the player was away cannot be shown: {0}", error.what());
    }
    // Stands after the catch, so that the quests are confirmed even when their screen could not be
    // built.
    co_yield WaitWithRoutine(_playerManager.ExecuteCommand(Model::ConfirmAutoClaimedQuestsCommand{}));
}

// The screen of a step is queued only once the server has granted it.
Routine ForgottenPlayerQuestActivityRewardController::ShowSkippedActivityRewards() {
    // Held for the whole loop, which goes on reading this player's rewards after each wait.
    const SharedPlayer player = _playerManager.SharedPlayerState();
    for (const auto& [id, reward] : player->QuestsManager.ActivityRewards()) {
        const Maybe<Model::ActivityRewardState> previous = reward.GetPreviousState();
        if (!previous) {
            continue;
        }
        // The predicted things and the wallet are taken before the claim is sent, so they describe
        // the player as they were before the reward.
        const Model::RewardThings things = previous->GetPredictedRewardThings();
        const WalletCache wallet = WalletCache::Create(_playerManager);
        const Task<SharedPlayer> claim =
            _playerManager.ExecuteCommand(Model::ClaimQuestActivityRewardCommand::Create(*previous, true));
        co_yield WaitWithRoutine(claim);
        // A failed claim gives up this step only; the loop goes on with the next reward.
        if (!claim.IsCompletedSuccessfully()) {
            continue;
        }
        try {
            RewardScreenViewOptions options = RewardScreenViewOptions::Default();
            // The key ends in the group's type in lower case, so a type named "Daily" gives
            // "rewards_screen_title_quest_activity_rewards_daily".
            options.rewardOriginHeaderLocalizationKey =
                "rewards_screen_title_quest_activity_rewards_" +
                Text::ToLower(EnumName(TypeOfGroupWith(player->QuestsManager, reward)));
            _rewardScreensQueue.ShowRewards(RewardsCollection(previous->Reward, things), options, wallet);
        } catch (const std::exception& error) {
            Log.Error("The activity reward '{0}' cannot be shown: {1}", id, error.what());
        }
    }
}

} // namespace Qel::Lumo::Client
