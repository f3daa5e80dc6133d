/*
 * Builds shop, quest, calendar and offer commands from model objects, keeping just their ids or
 * names. Members are filled by position after the empty initialiser of the ICommand base, so the
 * values must follow the order in the header.
 */
#include "meta_model/commands/reward_commands.h"

#include "meta_model/economy/sequences.h"
#include "meta_model/economy/shops/loot_box_shop.h"
#include "meta_model/economy/shops/offers.h"
#include "meta_model/liveops/quests/activity_reward.h"

namespace Qel::Lumo::Meta::Model {

BuyCurrencyPackCommandV1 BuyCurrencyPackCommandV1::Create(std::string packId) {
    // Taken by value and moved on, so a caller that passes a temporary pays for no copy of the
    // text.
    return {{}, std::move(packId)};
}

BuyLootBoxShopSlotCommand BuyLootBoxShopSlotCommand::Create(const PlayerLootBoxShopSlot& slot, int amount,
                                                            Maybe<std::string> videoAdTrackId) {
    return {{}, slot.Id(), amount, std::move(videoAdTrackId)};
}

ClaimQuestActivityRewardCommand ClaimQuestActivityRewardCommand::Create(const ActivityRewardState& state,
                                                                        bool isForgottenReward) {
    return {{}, state.DescriptionId, isForgottenReward};
}

ClaimWeeklyCalendarRewardsCommand ClaimWeeklyCalendarRewardsCommand::Create(std::string calendarId) {
    return {{}, std::move(calendarId)};
}

ClaimContinuousWeeklyCalendarRewardsCommand
ClaimContinuousWeeklyCalendarRewardsCommand::Create(std::string calendarId) {
    return {{}, std::move(calendarId)};
}

MarkOfferAsShowedCommand MarkOfferAsShowedCommand::Create(const std::vector<ActiveOffer>& offers) {
    // Takes the Id out of the offers and leaves the rest behind; an empty list gives a command
    // with no ids.
    return {{}, Mapped(offers, &ActiveOffer::Id)};
}

SetLastViewedLevelUpCommand SetLastViewedLevelUpCommand::ForAccount(int level) {
    // The second pair of braces leaves Faction empty, which marks the level as the account's:
    // ForAccount(12) gives no faction and Level = 12.
    return {{}, {}, level};
}

SetLastViewedLevelUpCommand SetLastViewedLevelUpCommand::ForFaction(Model::Faction faction, int level) {
    return {{}, faction.Name(), level};
}

} // namespace Qel::Lumo::Meta::Model
