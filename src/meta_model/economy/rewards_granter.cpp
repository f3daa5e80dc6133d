/*
 * Applies the contents of a container to a player and reports them to analytics. A granter is
 * bound to a player, a reason and a source: the reason goes with the changes to the wallet and
 * faction experience, and the source goes into the analytics event. `Grant` opens the container,
 * passes each thing through `Apply`, which changes the player and fills the event, and then tracks
 * the event once. Faction experience receives a factory in turn, so further granters can be made
 * for the same player and reason.
 */
#include "meta_model/economy/rewards_granter.h"

#include "base/overloaded.h"
#include "meta_model/economy/analytics_events.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Meta::Model {

// A reason has two halves, one for currency moves and one for faction experience. Several of the
// functions below set only the first and leave the experience half at its default.
RewardGrantReason RewardGrantReason::Cheat() {
    return {CurrencyMoveReason::Generic("cheat", "cheat"), FactionGrantExpReason::Cheat()};
}

RewardGrantReason RewardGrantReason::Progression() {
    return {CurrencyMoveReason::Generic("account_progression", "reward"), FactionGrantExpReason::Balance()};
}

RewardGrantReason RewardGrantReason::Game() {
    return {CurrencyMoveReason::Generic("game", "game"), FactionGrantExpReason::Game()};
}

RewardGrantReason RewardGrantReason::Quest(std::string_view questId, QuestType questType) {
    return {CurrencyMoveReason::Quest(questId, questType), FactionGrantExpReason::Quest(questId, questType)};
}

RewardGrantReason RewardGrantReason::QuestsActivityReward() {
    return {CurrencyMoveReason::Generic("quests_activity_reward", "quests_activity_reward")};
}

RewardGrantReason RewardGrantReason::CurrencyPack(std::string_view packId) {
    return {CurrencyMoveReason::CurrencyPack(packId)};
}

RewardGrantReason RewardGrantReason::Iap(std::string_view productId) {
    return {CurrencyMoveReason::Iap(productId)};
}

// The day is passed as text, so day 3 becomes "3".
RewardGrantReason RewardGrantReason::WeeklyCalendar(int day) {
    return {CurrencyMoveReason::Generic("weekly_calendar", std::to_string(day))};
}

RewardGrantReason RewardGrantReason::LootBoxShop(std::string_view slotId) {
    return {CurrencyMoveReason::Generic("loot_box_shop", slotId)};
}

// The player is captured by reference and must outlive the factory and the granters it makes. The
// reason is copied, so the caller's object may go away. Only the source varies from one granter to
// the next.
RewardsGranterFactory DefaultRewardsGranter::Factory(LumoPlayer& player, const RewardGrantReason& reason) {
    return [&player, reason](const RewardSource& source) {
        return std::make_unique<DefaultRewardsGranter>(player, reason, source);
    };
}

// Things are applied in the order drawn. If one throws, the earlier ones stay applied, and the
// event is not tracked.
RewardThings DefaultRewardsGranter::Grant(const RewardsContainer& rewardsContainer, Random& random) {
    RewardReceivedEvent event(_source, rewardsContainer.Id);
    RewardThings things = rewardsContainer.Open(random);
    for (const RewardThing& thing : things) {
        Apply(thing, event);
    }
    event.TrackTo(_player.Analytics);
    return things;
}

void DefaultRewardsGranter::Apply(const RewardThing& thing, RewardReceivedEvent& event) {
    // Money and the faction unlock token share this path, so the wallet and the event receive the
    // same amount. A zero amount touches neither.
    const auto put = [&](const Currency& currency, int amount) {
        if (amount != 0) {
            _player.Wallet.Put(currency, amount, _reason.CurrencyMove);
            event.RegisterGrantedCurrency(currency, amount);
        }
    };
    const auto isLocked = [](const auto& faction) { return !faction.second.IsUnlocked(); };
    // Overload resolution prefers a typed lambda to the generic one. A new kind of reward without
    // its own lambda therefore compiles and is ignored, so a kind that should change the player
    // needs a branch here.
    std::visit(Overloaded{
                   [&](const RewardThingCurrency& money) { put(money.Currency, money.Amount); },
                   [&](const RewardThingFactionExp& exp) {
                       // The factory is built again from the same player and reason, without this
                       // granter's source: whoever calls it supplies a new source for each further
                       // grant.
                       _player.AccountProgression.GrantExp(exp.Faction, exp.Amount, Factory(_player, _reason),
                                                           _player.Analytics, _reason.FactionGrantExp);
                       event.RegisterGrantedFactionExp(exp.Faction, exp.Amount);
                   },
                   [&](const RewardThingFactionUnlockToken&) {
                       // The token is put into the wallet only while some faction is still locked.
                       // Otherwise neither the wallet nor the event changes, though `Grant` still
                       // returns the token among the drawn things.
                       if (std::ranges::any_of(_player.AccountProgression.Factions(), isLocked)) {
                           put(AuxiliaryCurrencies::FactionUnlockToken, 1);
                       }
                   },
                   [&](const RewardThingSubscription& time) {
                       // The configured number of days is turned into a time span and granted as
                       // of the player's current time. `Open` leaves blanks out, so the branch for
                       // `RewardThingNothing` below throws only if one arrives another way.
                       _player.Subscriptions.GrantSubscription(_player.Now, time.SubscriptionId,
                                                               TimeSpan::FromDays(time.Days));
                   },
                   [](const RewardThingNothing&) { throw InvalidOperationException("Nothing thing can't be granted"); },
                   // The rest only tell the player what has become available.
                   [](const auto&) {},
               },
               thing);
}

} // namespace Qel::Lumo::Meta::Model
