/*
 * Defines the requests for buying from shops, claiming rewards and noting what the player has
 * already been shown. The Create functions pull ids and names out of model objects, so a command
 * holds text, numbers and flags and not the objects themselves. Describe passes these on under
 * fixed text keys. Some commands have the same members and differ just in FullName, so choosing
 * the right type matters as much as filling it in.
 */
#pragma once

#include "base/maybe.h"
#include "meta_engine/server/commands.h"
#include "meta_model/items/faction.h"
#include "meta_model/namespaces.h"

// Shops, quests, calendars and offers.

namespace Qel::Lumo::Meta::Model {

// Declared without their definitions, which is enough for the references in the Create signatures,
// including the one to a vector of ActiveOffer.
class PlayerLootBoxShopSlot;
struct ActiveOffer;
struct ActivityRewardState;

struct BuyCurrencyPackCommandV1 : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.BuyCurrencyPackCommandV1";

    std::string PackId;

    static BuyCurrencyPackCommandV1 Create(std::string packId);
    void Describe(Fields& fields) { fields("PackId", PackId); }
};

struct BuyLootBoxShopSlotCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.BuyLootBoxShopSlotCommand";

    std::string SlotId;
    // Starts at 1, so a command made without Create asks for a single purchase; Create has no
    // default and makes the caller state the amount.
    int Amount = 1;
    // Empty unless the caller of Create passes an id.
    Maybe<std::string> VideoAdTrackId;

    static BuyLootBoxShopSlotCommand Create(const PlayerLootBoxShopSlot& slot, int amount,
                                            Maybe<std::string> videoAdTrackId = {});
    void Describe(Fields& fields) {
        fields("SlotId", SlotId);
        fields("Amount", Amount);
        fields("VideoAdTrackId", VideoAdTrackId);
    }
};

/// Claims one quest, or every one of a list.
struct ClaimQuestRewardCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ClaimQuestRewardCommand";

    // For a single quest; QuestIds is for a list. A new command has neither, so the sender must
    // fill one in.
    Maybe<std::string> QuestId;
    std::vector<std::string> QuestIds;

    void Describe(Fields& fields) {
        fields("QuestId", QuestId);
        fields("QuestIds", QuestIds);
    }
};

struct ClaimQuestActivityRewardCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ClaimQuestActivityRewardCommand";

    // Create takes this from the DescriptionId of the reward's state, though the key is plain
    // "Id".
    std::string Id;
    bool IsForgottenReward = false;

    static ClaimQuestActivityRewardCommand Create(const ActivityRewardState& state, bool isForgottenReward);
    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("IsForgottenReward", IsForgottenReward);
    }
};

struct ConfirmAutoClaimedQuestsCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ConfirmAutoClaimedQuestsCommand";
};

// Names the quest to be replaced and has no say in which one comes instead.
struct ReRollQuestCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ReRollQuestCommand";

    std::string QuestId;

    void Describe(Fields& fields) { fields("QuestId", QuestId); }
};

struct ClaimWeeklyCalendarRewardsCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ClaimWeeklyCalendarRewardsCommand";

    std::string CalendarId;

    static ClaimWeeklyCalendarRewardsCommand Create(std::string calendarId);
    void Describe(Fields& fields) { fields("CalendarId", CalendarId); }
};

/// Claims the days that were set aside.
struct ClaimContinuousWeeklyCalendarRewardsCommand : ICommand {
    static constexpr std::string_view FullName =
        "Qel.Lumo.Meta.Model.Commands.ClaimContinuousWeeklyCalendarRewardsCommand";

    // The same member and key as in ClaimWeeklyCalendarRewardsCommand; just the type tells whether
    // the days set aside are meant.
    std::string CalendarId;

    static ClaimContinuousWeeklyCalendarRewardsCommand Create(std::string calendarId);
    void Describe(Fields& fields) { fields("CalendarId", CalendarId); }
};

struct MarkOfferAsShowedCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.MarkOfferAsShowedCommand";

    // The ids of the offers, not the offers themselves, so one command can report several that
    // were shown together.
    std::vector<std::string> Offers;

    static MarkOfferAsShowedCommand Create(const std::vector<ActiveOffer>& offers);
    void Describe(Fields& fields) { fields("Offers", Offers); }
};

/// For the account when there is no faction.
struct SetLastViewedLevelUpCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.SetLastViewedLevelUpCommand";

    // Empty for the account's own level. The member hides the type Faction inside the struct,
    // hence Model::Faction in ForFaction.
    Maybe<std::string> Faction;
    int Level = 0;

    // Use this or ForFaction instead of filling the members by hand: the two make it plain whose
    // level is meant.
    static SetLastViewedLevelUpCommand ForAccount(int level);
    static SetLastViewedLevelUpCommand ForFaction(Model::Faction faction, int level);
    void Describe(Fields& fields) {
        fields("Faction", Faction);
        fields("Level", Level);
    }
};

} // namespace Qel::Lumo::Meta::Model
