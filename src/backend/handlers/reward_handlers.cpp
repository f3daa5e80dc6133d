/*
 * Carries out player commands for purchases, quest and calendar claims, offers and level-up views.
 * A handler gets the context, the player and one command; it checks the command with Require where
 * needed, then leaves the work to the player's own managers. Handlers that pay out build a
 * granter, which carries the reason and source of the reward, and pass it to the code that decides
 * what is due. AddRewardHandlers is the one entry point from outside, and a handler is reachable
 * only once it is registered there.
 */
#include "backend/handlers/handlers.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/analytics_events.h"

namespace Qel::Lumo::Backend {

using namespace Model;

namespace {

// The command names only the pack; price and contents come from the player's config, so a client
// can't choose either. The pack is dereferenced right after the Require, so the lookup has to be
// checked first.
void BuyCurrencyPack(Context&, LumoPlayer& player, const BuyCurrencyPackCommandV1& command) {
    const auto& packs = player.Config.Value->CurrencyShopDescription.SoftEntries;
    const auto pack = std::ranges::find(packs, command.PackId, &CurrencyShopSoftPackEntry::Id);
    Require(pack != packs.end(), "Currency pack not found: {0}", command.PackId);
    // Payment comes before the grant, so a withdrawal that throws leaves nothing granted.
    player.Wallet.Withdraw(pack->Price, CurrencyMoveReason::CurrencyPack(pack->Id));
    const RewardThings things =
        DefaultRewardsGranter(player, RewardGrantReason::CurrencyPack(pack->Id), RewardSource::Void())
            .Grant(pack->RewardsContainer);
    // Built last because it reports what the grant returned, next to the price that was paid.
    ShopPurchaseEventBuilder()
        .Spent(pack->Price)
        .SubCategory("currency")
        .ItemId(pack->Id)
        .RegisterGrantedCurrencies(things)
        .TrackTo(player.Analytics);
}

void BuyLootBox(Context&, LumoPlayer& player, const BuyLootBoxShopSlotCommand& command) {
    const PlayerLootBoxShopSlot& slot = player.LootBoxShop.GetSlot(command.SlotId);
    const int maxAmount = slot.Description().MaxAmountPerOnePurchase;
    // Both ends are allowed: with a maximum of 5, amounts 1 and 5 pass, while 0 and 6 are refused.
    // The lower bound also keeps negative amounts away from Buy.
    Require(command.Amount >= 1 && command.Amount <= maxAmount, "Amount should be in range [1,{0}]", maxAmount);
    // The boxes of a slot that are for an advertisement need one that was watched, and the game shows none.
    Require(!command.VideoAdTrackId, "No video advertisement was watched");
    // A slot without a daily limit is bound only by the maximum per purchase. With one, both hold:
    // if 2 are left today, an amount of 3 is refused even where one purchase may take 5.
    if (const auto limit = slot.DailyLimit(player.Now)) {
        Require(command.Amount <= limit->AvailableFreeCount, "There are no more available purchases left");
    }
    DefaultRewardsGranter granter(player, RewardGrantReason::LootBoxShop(slot.Id()),
                                  RewardSource::LootBoxShop(slot.Description()));
    const int opened = player.LootBoxShop.Buy(
        slot.Id(), command.Amount, {player.Now, player.Wallet, player.Analytics, granter, command.VideoAdTrackId});
    // Records the count that Buy returned, not the amount that was asked for.
    player.QuestCounterContext.BoughtLootBox = std::pair(slot.Id(), opened);
}

void ClaimQuestReward(Context& context, LumoPlayer& player, const ClaimQuestRewardCommand& command) {
    // The command can name quests in a list, in a single field or in both. The set merges them, so
    // a list of a and b with the single id b claims a and b once each, in the set's order.
    OrderedSet<std::string> questIds(command.QuestIds.begin(), command.QuestIds.end());
    if (command.QuestId) {
        questIds.insert(*command.QuestId);
    }
    for (const std::string& questId : questIds) {
        // An exception here ends the loop, so the quests after the failing one are not reached.
        player.QuestsManager.ClaimRewards(questId, player.Subscriptions.HasAdditionalQuestsBonus(player.Now),
                                          QuestGranters(player), context.Session, context.Temp);
    }
}

void ClaimQuestActivityReward(Context&, LumoPlayer& player, const ClaimQuestActivityRewardCommand& command) {
    auto track = FindBy(player.QuestsManager.ActivityRewards(), command.Id);
    Require(track.HasValue(), "Activity reward not found: {0}", command.Id);
    DefaultRewardsGranter granter(player, RewardGrantReason::QuestsActivityReward(),
                                  RewardSource::QuestsActivityReward(*track));
    // The command chooses between the two kinds of claim; the same granter, with the same reason
    // and source, serves both.
    if (command.IsForgottenReward) {
        track->ClaimForgotten(granter);
    } else {
        track->Claim(granter);
    }
}

void ConfirmAutoClaimedQuests(Context&, LumoPlayer& player, const ConfirmAutoClaimedQuestsCommand&) {
    // The command's content is not read: one confirmation clears the whole list.
    AutoClaimedQuests(player.Raw).Clear();
}

void ReRollQuest(Context& context, LumoPlayer& player, const ReRollQuestCommand& command) {
    // The comparison relies on the order of QuestState: the values before CanCollect count as
    // unfinished. Adding or moving a state changes which quests may be rerolled.
    Require(player.QuestsManager.GetQuest(command.QuestId).State() < QuestState::CanCollect,
            "Quest {0} is already completed", command.QuestId);
    player.QuestsManager.ReRoll(command.QuestId, context.ScriptEngine, player.QuestLifecycleContext);
}

// Returns a reference into the player's own list, so changes reach the player, and the reference
// must not be kept across a change to that list.
PlayerWeeklyCalendar& CalendarOf(LumoPlayer& player, const std::string& id) {
    const auto calendar = std::ranges::find(player.WeeklyCalendars, id, &PlayerWeeklyCalendar::Id);
    Require(calendar != player.WeeklyCalendars.end(), "Calendar not found: {0}", id);
    return *calendar;
}

void ClaimCalendarRewards(Context&, LumoPlayer& player, const ClaimWeeklyCalendarRewardsCommand& command) {
    PlayerWeeklyCalendar& calendar = CalendarOf(player, command.CalendarId);
    Require(HasAccess(player, calendar), "No subscription");
    // MinValue stands for a calendar that has not begun, so it must not be taken for a real start
    // date.
    Require(calendar.StartedAt() != DateTime::MinValue(), "Calendar {0} has not started", calendar.Id());
    calendar.ClaimRewards(player);
}

void ClaimContinuousCalendarRewards(Context&, LumoPlayer& player,
                                    const ClaimContinuousWeeklyCalendarRewardsCommand& command) {
    CalendarOf(player, command.CalendarId).ClaimContinuousRewards(player);
}

void MarkOfferAsShowed(Context&, LumoPlayer& player, const MarkOfferAsShowedCommand& command) {
    // Each mark is an event of the transaction, and each event is replayed whenever the player is loaded.
    for (const std::string& offerId : OrderedSet<std::string>(command.Offers.begin(), command.Offers.end())) {
        // The set drops repeats: a list of a, a, b makes two marks, not three.
        player.OffersManager.MarkOfferAsShowed(offerId, player.Now);
    }
}

void SetLastViewedLevelUp(Context&, LumoPlayer& player, const SetLastViewedLevelUpCommand& command) {
    // With a faction, the level is stored in that faction's progression; without one, in the
    // progression of the account as a whole.
    if (command.Faction) {
        player.AccountProgression[Faction::ValueOf(*command.Faction)].SetLastViewedLevelUp(command.Level);
    } else {
        player.AccountProgression.SetLastViewedLevelUp(command.Level);
    }
}

} // namespace

// Add is given nothing but the function, so the handler's own parameter types tell which command
// it serves. A new handler needs a line here.
void AddRewardHandlers(Handlers& handlers) {
    handlers.Add(BuyCurrencyPack);
    handlers.Add(BuyLootBox);
    handlers.Add(ClaimQuestReward);
    handlers.Add(ClaimQuestActivityReward);
    handlers.Add(ConfirmAutoClaimedQuests);
    handlers.Add(ReRollQuest);
    handlers.Add(ClaimCalendarRewards);
    handlers.Add(ClaimContinuousCalendarRewards);
    handlers.Add(MarkOfferAsShowed);
    handlers.Add(SetLastViewedLevelUp);
}

} // namespace Qel::Lumo::Backend
