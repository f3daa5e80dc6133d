/*
 * Answers the questions that quest and offer scripts ask about a player. The lifecycle answers are
 * worked out from the player's present state at each call. The counter answers, apart from
 * LeagueReached, depend on the fields that a handler has filled in, and a field left empty leads
 * to false, 0 or empty statistics.
 */
#include "meta_model/liveops/quests/player_script_contexts.h"

#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Meta::Model {

using QuestStatisticsUtils::Matches;

namespace {

// False when nothing was bought or upgraded, as the null check comes before the item is read.
bool IsItem(const ItemDescription* item, const Maybe<std::string>& id, const Maybe<std::string>& faction) {
    return item && Matches(id, item->Id.Value()) && Matches(faction, item->Faction.Map(&Faction::Name));
}

} // namespace

// Scripts count levels from 1 and the progression counts them from 0, so a Level() of 4 is
// answered as 5. FactionLevel does the same.
int QuestLifecycleContext::AccountLevel() {
    return _player.AccountProgression.Level() + 1;
}

int QuestLifecycleContext::FactionLevel(const std::string& factionName) {
    return _player.AccountProgression[Faction::ValueOf(factionName)].Level() + 1;
}

bool QuestLifecycleContext::IsQuestCompleted(const std::string& questId) {
    return _player.QuestsManager.GetQuest(questId).CompletesCount() > 0;
}

bool QuestLifecycleContext::IsGrantedQuestCompleted(const std::string& tag) {
    auto granted = _player.QuestsManager.Quests().WithTag(Tag(tag));
    std::erase_if(granted, [](const PlayerQuest& quest) { return quest.State() == QuestState::Free; });
    // The check for an empty list is needed because all_of is true for one. The comparison relies
    // on CanCollect and Collected being the last two states.
    return !granted.empty() && std::ranges::all_of(granted, [](const PlayerQuest& quest) {
        return quest.State() >= QuestState::CanCollect;
    });
}

bool QuestLifecycleContext::IsContentUnlocked(const std::string& contentBlueprintId) {
    const ItemDescription* content = _player.Config.Value->FindItem(BlueprintId(contentBlueprintId));
    return content && !content->Requirements().IsLocked(LumoUnlocker(_player), true);
}

bool QuestLifecycleContext::HasContent(const std::string& contentBlueprintId) {
    const auto isIt = [id = BlueprintId(contentBlueprintId)](const UpgradableItem& item) {
        return item.Description().Id == id;
    };
    return std::ranges::any_of(_player.Weapons, isIt) || std::ranges::any_of(_player.Characters, isIt);
}

bool QuestLifecycleContext::IsFactionUnlocked(const std::string& factionName) {
    return _player.AccountProgression[Faction::ValueOf(factionName)].IsUnlocked();
}

bool QuestLifecycleContext::IsOfferCompleted(const std::string& offerId) {
    for (const PlayerOffer& offer : _player.OffersManager.Offers()) {
        if (offer.Description().Id == offerId) {
            // An offer that was never activated cannot have run out, while one whose time ends
            // exactly now has.
            const bool hasRunOut =
                offer.ActivatedAt() && *offer.ActivatedAt() + offer.Description().Duration <= _player.Now;
            return hasRunOut || offer.PurchasesCount() >= std::ssize(offer.Description().Products);
        }
    }
    return false;
}

bool QuestLifecycleContext::HadSubscription() {
    return _player.Subscriptions.HadSubscription();
}

double QuestLifecycleContext::DaysSincePlayerCreated() {
    // With no creation time recorded, Now is subtracted from itself and the answer is 0 days.
    return (_player.Now - _player.CreatedAt().GetOrElse(_player.Now)).TotalDays();
}

bool QuestCounterContext::WeaponBought(const Filter& weapon, const Filter& faction) {
    return IsItem(BoughtWeapon, weapon, faction);
}

bool QuestCounterContext::WeaponUpgraded(const Filter& weapon, const Filter& faction) {
    return IsItem(UpgradedWeapon, weapon, {}) && (!faction || UpgradedWeapon->Faction == Faction::ValueOf(*faction));
}

bool QuestCounterContext::CharacterBought(const Filter& character, const Filter& faction) {
    return IsItem(BoughtCharacter, character, faction);
}

bool QuestCounterContext::CharacterUpgraded(const Filter& character, const Filter& faction) {
    return IsItem(UpgradedCharacter, character, faction);
}

int QuestCounterContext::LootBoxBought(const Filter& slotId) {
    return BoughtLootBox && Matches(slotId, BoughtLootBox->first) ? BoughtLootBox->second : 0;
}

// Walks the configured leagues up to the player's own. With A, B and C configured and the player
// in B, A and B are reached and C is not. The name is compared before the walk stops, so the
// player's own league counts.
bool QuestCounterContext::LeagueReached(const std::string& league) {
    if (const auto place = _player.Leagues.GetPlayerDivision()) {
        for (const LeaguesLeagueId& each : _player.Config.Value->Leagues->Leagues) {
            if (Text::EqualsIgnoreCase(each.Value, league)) {
                return true;
            }
            if (each == place->Division.LeagueId) {
                break;
            }
        }
    }
    return false;
}

bool QuestCounterContext::PlayedFaction(const std::string& faction) {
    const std::string& robot = Battle().characterIdFromPlayerDropTeam;
    const auto* description =
        Text::IsBlank(robot) ? nullptr : _player.Config.Value->Characters.Find(BlueprintId(robot));
    return description && (*description)->Faction == Faction::ValueOf(faction);
}

const QuestStatisticModel& QuestCounterContext::Battle() const {
    // Static, so that the returned reference stays valid after the call.
    static const QuestStatisticModel none;
    return GameStatistic ? *GameStatistic : none;
}

} // namespace Qel::Lumo::Meta::Model
