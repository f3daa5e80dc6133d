#pragma once

#include <memory>
#include <string>

#include "meta_model/config/lazy_bundle.h"
#include "meta_model/liveops/quests/quest_descriptions.h"

namespace Qel::Lumo::Meta::Model {

/// One step of an activity track, as the screens show it.
struct ActivityRewardState {
    std::string DescriptionId;
    int CurrentPoints = 0;
    int TargetPoints = 0;
    /// Every step has been claimed.
    bool IsCompleted = false;
    RewardsContainer Reward;
    /// The seed with which a claim will open `Reward`.
    int RollSeed = 0;

    bool IsClaimAvailable() const { return !IsCompleted && CurrentPoints >= TargetPoints; }
    RewardThings GetPredictedRewardThings() const;
};

/// A player's way along the reward track of a quest group. This is a view: copies are the same track.
class PlayerActivityReward {
public:
    PlayerActivityReward(const Player& player, std::shared_ptr<const ActivityRewardDescription> description);

    const ActivityRewardDescription& Description() const { return *_description; }
    int CurrentPoints() const;
    int ClaimedEntries() const;
    int Seed() const;

    ActivityRewardState GetCurrentState() const;
    /// The step that was reached but not claimed when the track was last reset.
    Maybe<ActivityRewardState> GetPreviousState() const;

    void GrantPoints(int points);
    void Claim(IRewardsGranter& rewardsGranter);
    void ClaimForgotten(IRewardsGranter& rewardsGranter);
    void Reset();

private:
    bool HasEntry(int index) const { return index < std::ssize(_description->Entries); }
    /// 0 before the first step.
    int TargetOf(int index) const { return index < 0 ? 0 : At(_description->Entries, index).TargetPoints; }
    bool IsNextStepReached() const;
    ActivityRewardState StateOf(int index, int points) const;
    void GrantStep(int index, IRewardsGranter& rewardsGranter) const;

    std::shared_ptr<const ActivityRewardDescription> _description;
    LazyBundle _backedBundle;
};

} // namespace Qel::Lumo::Meta::Model
