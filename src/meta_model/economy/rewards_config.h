#pragma once

#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/text.h"
#include "meta_engine/model/game_config.h"
#include "meta_model/config/parsed.h"
#include "meta_model/economy/rewards_container.h"

namespace Qel::Lumo::Meta::Model {

struct SubscriptionsCollection;

/// The containers of one compilation. Only those that some feature refers to reach the compiled configuration.
class RewardsIntermediateConfig {
public:
    /// Reads every table tagged "reward".
    static Parsed<RewardsIntermediateConfig> From(const GameConfig& rawConfig,
                                                  const SubscriptionsCollection& subscriptions);

    /// Counts a reference when the container is there.
    bool Contains(const std::string& rewardContainerId);
    /// Adds an empty container that is always kept.
    void RegisterNewRewardsContainer(const std::string& rewardsContainerId);
    void AddRewardToExistedContainer(const std::string& rewardsContainerId, RewardThingCategory thingCategory,
                                     const std::string& thingName);
    /// The number of entries in all its groups.
    int GetRewardsCount(const std::string& rewardsContainerId) const;

    std::vector<Blueprint> GetBlueprints() const;
    std::vector<BlueprintId> AllIds() const;

private:
    struct Holder {
        Blueprint TransformedBlueprint;
        int ReferencesCount = 0;
    };

    const Holder& HolderOf(const std::string& rewardsContainerId) const;

    OrderedMap<std::string, Holder, Text::IgnoreCase, Text::IgnoreCase> _rewardContainers;
};

/// The containers of a compiled configuration, by id, ignoring case.
struct RewardsCollection {
    OrderedMap<std::string, RewardsContainer, Text::IgnoreCase, Text::IgnoreCase> Containers;

    static RewardsCollection From(const GameConfig& intermediateConfig);

    const RewardsContainer& GetById(const std::string& id) const { return Containers.at(id); }
};

namespace ToModelConverter {

RewardsContainer ToModel(const Blueprint& blueprint);

} // namespace ToModelConverter

} // namespace Qel::Lumo::Meta::Model
