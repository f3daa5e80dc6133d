/*
 * Opens reward containers, works out the chances shown for them and merges fixed ones. A container
 * is a list of independent groups; opening draws entries from each until its volume is used up,
 * and blanks use volume without giving anything. The chances are computed from the configured
 * weights alone, without drawing. Merging works on plain lists of things and wraps each resulting
 * thing in a group of its own, which makes it a certain reward.
 */
#include "meta_model/economy/rewards_container.h"

#include <algorithm>
#include <variant>

#include "meta_model/economy/sequences.h"
#include "meta_model/economy/weighted_draw.h"

namespace Qel::Lumo::Meta::Model {

namespace {

bool IsBlank(const RewardsGroup::Entry& entry) {
    return std::holds_alternative<RewardThingNothing>(entry.Thing);
}

// The defaults of `RewardsGroup` do the work: one entry of cost 1 in a volume of 1 is always
// taken.
RewardsGroup FixedGroup(const RewardThing& thing) {
    return {.Entries = {{.Thing = thing}}};
}

// A linear search instead of a map keeps the order of first appearance. The key includes the
// amount, so 50 and 100 of one currency stay separate.
template <class TKey>
void AddShare(std::vector<std::pair<TKey, float>>& shares, const TKey& key, float share) {
    if (const auto found = std::ranges::find(shares, key, &std::pair<TKey, float>::first); found != shares.end()) {
        found->second += share;
    } else {
        shares.emplace_back(key, share);
    }
}

// Blanks lower `Chance`, while the shares are taken among prizes only. With a blank of weight 1
// and prizes of weights 1 and 2, `Chance` is 0.75 and the shares are 1/3 and 2/3. Experience,
// unlocks and subscriptions count in the prize weights but are not listed, so the listed shares
// can add up to less than 1.
RewardsContainer::Chances ChancesOf(const RewardsGroup& group) {
    float allWeights = 0;
    float prizeWeights = 0;
    for (const auto& entry : group.Entries) {
        allWeights += static_cast<float>(entry.Weight);
        prizeWeights += IsBlank(entry) ? 0.0F : static_cast<float>(entry.Weight);
    }

    RewardsContainer::Chances chances;
    for (const auto& entry : group.Entries) {
        const auto weight = static_cast<float>(entry.Weight);
        if (IsBlank(entry)) {
            chances.Chance -= weight / allWeights;
        } else if (const auto* money = std::get_if<RewardThingCurrency>(&entry.Thing)) {
            if (const auto token = UpgradeTokens::IsUpgradeToken(money->Currency)) {
                AddShare(chances.Tokens, std::tuple(token->Faction, token->Type, money->Amount), weight / prizeWeights);
            } else {
                AddShare(chances.Currencies, std::pair(money->Currency, money->Amount), weight / prizeWeights);
            }
        }
    }
    return chances;
}

// The sum stays at the place of the earlier thing: 100 soft, an unlock and 50 soft become 150 soft
// and the unlock.
void MergeInto(RewardThings& merged, const RewardThing& thing) {
    for (RewardThing& earlier : merged) {
        if (const auto sum = TryMerge(earlier, thing)) {
            earlier = *sum;
            return;
        }
    }
    merged.push_back(thing);
}

} // namespace

RewardsContainer RewardsContainer::Single(std::string id, RewardThing thing) {
    return {std::move(id), {FixedGroup(thing)}};
}

// Goes by the number of entries alone. A group whose volume would cover all its entries still
// counts as random.
bool RewardsContainer::ContainsRandomContent() const {
    return std::ranges::any_of(Groups, [](const RewardsGroup& group) { return group.Entries.size() > 1; });
}

RewardThings RewardsContainer::Open(Random& random) const {
    RewardThings things;
    for (const RewardsGroup& group : Groups) {
        int remaining = group.Volume;
        for (const auto* entry : InDrawOrder(group.Entries, random, &RewardsGroup::Entry::Weight)) {
            // An entry that does not fit is passed over, and cheaper ones after it may still be
            // taken. With volume 3 and costs 2, 2, 1 in draw order, the first and third are taken.
            if (remaining <= 0 || entry->Cost > remaining) {
                continue;
            }
            remaining -= entry->Cost;
            if (!IsBlank(*entry)) {
                things.push_back(entry->Thing);
            }
        }
    }
    return things;
}

std::vector<RewardsContainer::Chances> RewardsContainer::CalculateChances() const {
    std::vector<Chances> chances;
    for (const RewardsGroup& group : Groups) {
        // A group of volume 3 adds three equal elements. The clamp matters because the count of
        // `insert` is unsigned, and a negative volume would turn into a huge one.
        chances.insert(chances.end(), std::max(group.Volume, 0), ChancesOf(group));
    }
    return chances;
}

RewardThings RewardsContainer::GetAllThings() const {
    RewardThings things;
    for (const RewardsGroup& group : Groups) {
        for (const auto& entry : group.Entries) {
            things.push_back(entry.Thing);
        }
    }
    return things;
}

// All offending ids are gathered before throwing, so the message names every one. Once each group
// has at most one entry, `GetAllThings` can stand in for a draw.
RewardsContainer RewardsContainerExtensions::Merge(const std::vector<RewardsContainer>& innerContainers) {
    std::vector<std::string> randomIds;
    for (const auto& container : innerContainers) {
        if (container.ContainsRandomContent()) {
            randomIds.push_back(container.Id);
        }
    }
    if (!randomIds.empty()) {
        throw ArgumentException(
            Format("Can't merge rewards containers, because containers (`{0}`) contains random rewards",
                   Base::Join(", ", randomIds)));
    }
    return Merge(Mapped(innerContainers, &RewardsContainer::GetAllThings));
}

// Things that cannot be added up, such as two equal unlocks, remain separate. Empty input gives a
// container without groups.
RewardsContainer RewardsContainerExtensions::Merge(const std::vector<RewardThings>& innerContainers) {
    RewardThings merged;
    for (const RewardThings& things : innerContainers) {
        for (const RewardThing& thing : things) {
            MergeInto(merged, thing);
        }
    }
    return {"merged_container", Mapped(merged, FixedGroup)};
}

} // namespace Qel::Lumo::Meta::Model
