#pragma once

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/random.h"
#include "meta_model/economy/reward_things.h"
#include "meta_model/items/upgrade_tokens.h"

namespace Qel::Lumo::Meta::Model {

/// One weighted draw of a container.
struct RewardsGroup {
    /// One thing that the draw may give, at most once.
    struct Entry {
        int Weight = 1;
        /// The volume that taking it uses up.
        int Cost = 1;
        RewardThing Thing;
    };

    int Volume = 1;
    std::vector<Entry> Entries;
};

/// What a quest, level, box or pack gives. While the configuration compiles, one with only an id refers to the real
/// one.
struct RewardsContainer {
    /// What one unit of a group's volume may give, for display.
    struct Chances {
        /// That it gives anything.
        float Chance = 1;
        /// The share of each prize among the non-blank ones, in configured order.
        std::vector<std::pair<std::pair<Currency, int>, float>> Currencies;
        std::vector<std::pair<std::tuple<Faction, ProgressionType, int>, float>> Tokens;
    };

    std::string Id;
    std::vector<RewardsGroup> Groups = {};

    static RewardsContainer Single(std::string id, RewardThing thing);

    bool ContainsRandomContent() const;
    /// Takes one number from `random` for every entry of every group.
    RewardThings Open(Random& random) const;
    RewardThings Open() const { return Open(Random::Shared()); }
    std::vector<Chances> CalculateChances() const;
    /// The thing of every entry, blanks included.
    RewardThings GetAllThings() const;
};

namespace RewardsContainerExtensions {

/// One fixed container in which like amounts are added up. Containers with random content are refused.
RewardsContainer Merge(const std::vector<RewardsContainer>& innerContainers);
RewardsContainer Merge(const std::vector<RewardThings>& innerContainers);

} // namespace RewardsContainerExtensions

/// Opens containers for one player and applies what they give.
class IRewardsGranter {
public:
    virtual ~IRewardsGranter() = default;

    /// Returns everything that was drawn.
    virtual RewardThings Grant(const RewardsContainer& rewardsContainer, Random& random) = 0;

    RewardThings Grant(const RewardsContainer& rewardsContainer) { return Grant(rewardsContainer, Random::Shared()); }
};

} // namespace Qel::Lumo::Meta::Model
