/*
 * Operations on the closed set of reward kinds held in the `RewardThing` variant: dispatch,
 * classification, adding up and printing. Each one takes the reward by const reference and picks
 * its branch from the alternative held, so nothing here changes a reward or keeps state. Merging
 * builds a new value, which the container code uses to fold like amounts together.
 */
#include "meta_model/economy/reward_things.h"

#include "base/overloaded.h"

namespace Qel::Lumo::Meta::Model {

// The generic lambda is instantiated for each alternative, so overload resolution picks the
// matching `Visit` at compile time. An alternative without an overload in `IRewardThingVisitor`
// does not compile.
void Accept(const RewardThing& thing, IRewardThingVisitor& visitor) {
    std::visit([&visitor](const auto& held) { visitor.Visit(held); }, thing);
}

// The answer comes from the base class of the held type, not from a list of kinds. The faction
// unlock token therefore counts as an unlock too.
bool IsUnlockReward(const RewardThing& thing) {
    return std::visit([]<class T>(const T&) { return std::derived_from<T, IUnlockReward>; }, thing);
}

// Both sides must hold the same kind and the same currency or faction: 100 and 50 of one currency
// give 150, while two different currencies give an empty result.
Maybe<RewardThing> TryMerge(const RewardThing& thing, const RewardThing& other) {
    const auto* money = std::get_if<RewardThingCurrency>(&thing);
    const auto* moreMoney = std::get_if<RewardThingCurrency>(&other);
    if (money && moreMoney && money->Currency == moreMoney->Currency) {
        return RewardThing(RewardThingCurrency{money->Currency, CheckedAdd(money->Amount, moreMoney->Amount)});
    }
    const auto* exp = std::get_if<RewardThingFactionExp>(&thing);
    const auto* moreExp = std::get_if<RewardThingFactionExp>(&other);
    if (exp && moreExp && exp->Faction == moreExp->Faction) {
        return RewardThing(RewardThingFactionExp{exp->Faction, CheckedAdd(exp->Amount, moreExp->Amount)});
    }
    return {};
}

// There is no catch-all lambda, so a new kind of reward fails to compile until it gets its text
// here. The doubled braces are format escapes that print as single ones; the plain strings bypass
// `Format` and need no doubling.
std::string ToString(const RewardThing& thing) {
    const Overloaded print{
        [](const RewardThingCurrency& held) {
            return Format("RewardThingCurrency {{ Currency = {0}, Amount = {1} }}", held.Currency, held.Amount);
        },
        [](const RewardThingFactionExp& held) {
            return Format("RewardThingFactionExp {{ Faction = {0}, Amount = {1} }}", held.Faction, held.Amount);
        },
        [](const RewardThingCharacterUnlock& held) {
            return Format("RewardThingCharacterUnlock {{ Id = {0} }}", held.Id);
        },
        [](const RewardThingWeaponUnlock& held) { return Format("RewardThingWeaponUnlock {{ Id = {0} }}", held.Id); },
        [](const RewardThingGameModeUnlock& held) {
            return Format("RewardThingGameModeUnlock {{ GameMode = {0} }}", held.GameMode);
        },
        [](const RewardThingDropTeamSlotUnlock& held) {
            return Format("RewardThingDropTeamSlotUnlock {{ Faction = {0}, SlotIndex = {1} }}", held.Faction,
                          held.SlotIndex);
        },
        [](const RewardThingNothing&) { return std::string("RewardThingNothing { }"); },
        [](const FakePremiumRewardThing& held) {
            return Format("FakePremiumRewardThing {{ Duration = {0} }}", held.Duration);
        },
        [](const RewardThingFactionUnlockToken&) { return std::string("RewardThingFactionUnlockToken { }"); },
        [](const RewardThingSubscription& held) {
            return Format("RewardThingSubscription {{ SubscriptionId = {0}, Days = {1} }}", held.SubscriptionId,
                          held.Days);
        },
    };
    return std::visit(print, thing);
}

} // namespace Qel::Lumo::Meta::Model
