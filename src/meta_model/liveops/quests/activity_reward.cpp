/*
 * Leads a player through the steps of an activity reward: points add up towards the targets,
 * reached steps are claimed one at a time in order, and Reset starts a new round. A reached step
 * left unclaimed at the reset is remembered by its index and can be claimed later through
 * ClaimForgotten. Prediction and grant both start their random draw from the stored seed plus the
 * step's index, so the seed must not change between showing a reward and granting it.
 */
#include "meta_model/liveops/quests/activity_reward.h"

#include <algorithm>
#include <utility>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/weighted_draw.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;

namespace {

// These names address values in the player's stored item, so renaming one would lose the progress
// kept under it.
const BundleKey CurrentPointsKey{"points"};
const BundleKey ClaimedEntriesKey{"claimed"};
const BundleKey SeedKey{"seed"};
// Absent when there is no forgotten step; 0 is a valid index.
const BundleKey ForgottenRewardEntryIndexKey{"frei"};

} // namespace

RewardThings ActivityRewardState::GetPredictedRewardThings() const {
    Random random(RollSeed);
    return Reward.Open(random);
}

PlayerActivityReward::PlayerActivityReward(const Player& player,
                                           std::shared_ptr<const ActivityRewardDescription> description)
    : _description(std::move(description)), _backedBundle(player.Items(), ItemId(_description->Id)) {}

int PlayerActivityReward::CurrentPoints() const {
    return _backedBundle.GetAsInt(CurrentPointsKey, 0);
}

int PlayerActivityReward::ClaimedEntries() const {
    return _backedBundle.GetAsInt(ClaimedEntriesKey, 0);
}

int PlayerActivityReward::Seed() const {
    return _backedBundle.GetAsInt(SeedKey, 0);
}

ActivityRewardState PlayerActivityReward::GetCurrentState() const {
    const int next = ClaimedEntries();
    if (HasEntry(next)) {
        // Points are shown within the current step. With targets 10, 30 and 60 and one step
        // claimed, 45 points show as 30 and 5 points as 10.
        return StateOf(next, std::clamp(CurrentPoints(), TargetOf(next - 1), TargetOf(next)));
    }
    // After the last claim the first step is shown again with 0 points, marked as completed.
    auto state = StateOf(0, 0);
    state.IsCompleted = true;
    return state;
}

Maybe<ActivityRewardState> PlayerActivityReward::GetPreviousState() const {
    const auto index = FindAsInt(_backedBundle, ForgottenRewardEntryIndexKey);
    // The description may have fewer steps now than when the index was stored.
    if (!index || !HasEntry(*index)) {
        return {};
    }
    return StateOf(*index, TargetOf(*index));
}

void PlayerActivityReward::GrantPoints(int points) {
    const int lastTarget = _description->Entries.back().TargetPoints;
    int current = CurrentPoints();
    // The targets may have been raised since the claimed steps were reached.
    if (const int next = ClaimedEntries(); HasEntry(next)) {
        current = std::max(current, TargetOf(next - 1));
    }
    // Points stop at the last target: 55 plus 10 with a last target of 60 gives 60. Nothing is
    // written once they are there.
    if (current != lastTarget) {
        _backedBundle.Set(CurrentPointsKey, std::min(current + points, lastTarget));
    }
}

void PlayerActivityReward::Claim(IRewardsGranter& rewardsGranter) {
    const int next = ClaimedEntries();
    if (!IsNextStepReached()) {
        throw InvalidOperationException(
            Format("There is no available reward: currentPoints={0}, claimedEntries={1}", CurrentPoints(), next));
    }
    // The step counts as claimed only after the grant, so it stays available if the grant throws.
    GrantStep(next, rewardsGranter);
    _backedBundle.Set(ClaimedEntriesKey, next + 1);
}

void PlayerActivityReward::ClaimForgotten(IRewardsGranter& rewardsGranter) {
    const auto index = FindAsInt(_backedBundle, ForgottenRewardEntryIndexKey);
    Ensure::That(index.HasValue(), "There is no forgotten reward");
    Ensure::That(HasEntry(*index), Format("There is no config for forgotten reward with entry index {0}", *index));
    GrantStep(*index, rewardsGranter);
    // Removed last, so a failed grant keeps the forgotten step.
    _backedBundle.Remove(ForgottenRewardEntryIndexKey);
}

void PlayerActivityReward::Reset() {
    const int claimed = ClaimedEntries();
    // Must come before points and claims are cleared, as it depends on both. Just the next
    // unclaimed step is kept, replacing an earlier forgotten one.
    if (IsNextStepReached()) {
        _backedBundle.Set(ForgottenRewardEntryIndexKey, claimed);
    }
    if (CurrentPoints() > 0) {
        _backedBundle.Set(CurrentPointsKey, 0);
    }
    if (claimed > 0) {
        _backedBundle.Set(ClaimedEntriesKey, 0);
    }
    // Rewards that were shown but not claimed stay as they were shown.
    if (claimed > 0 || !_backedBundle.Contains(SeedKey)) {
        // Once a step has been claimed, the next round gets new rolls; a player without a seed
        // gets the first one here.
        _backedBundle.Set(SeedKey, FreshSeed());
    }
}

bool PlayerActivityReward::IsNextStepReached() const {
    // HasEntry comes first, since no target exists once all steps are claimed.
    return HasEntry(ClaimedEntries()) && CurrentPoints() >= TargetOf(ClaimedEntries());
}

ActivityRewardState PlayerActivityReward::StateOf(int index, int points) const {
    const auto& entry = At(_description->Entries, index);
    // Adding the index gives each step its own roll: seed 100 gives 102 for step 2. The sum wraps
    // instead of overflowing.
    return {_description->Id, points, entry.TargetPoints, false, entry.Reward, WrappingAdd(Seed(), index)};
}

void PlayerActivityReward::GrantStep(int index, IRewardsGranter& rewardsGranter) const {
    const auto step = StateOf(index, 0);
    Random random(step.RollSeed);
    rewardsGranter.Grant(step.Reward, random);
}

} // namespace Qel::Lumo::Meta::Model
