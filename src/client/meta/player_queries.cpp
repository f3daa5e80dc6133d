/*
 * Answers questions about the current player from the state, clock and wallet behind the player
 * facade, and runs a few operations that take several steps. Nothing is cached here, so an answer
 * holds for the moment of the call. Subscription checks go through GetActiveSubscription, and
 * perks through HasBonus on top of it, so a perk counts only while a subscription is active; the
 * rent checks take the same path. The coroutines send their commands through the facade and go on
 * when each has finished.
 */
#include "client/meta/player_queries.h"

#include "client/gui/core/gui_manager_companion.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/config/meta_setup.h"

namespace Qel::Lumo::Client {
namespace {

/// The robot to put into a drop team that has none left.
Maybe<Engine::ItemId> FindReplacement(const Model::LumoPlayer& player, Model::Faction faction) {
    const auto isFilled = [](const Model::PlayerDropTeamSlot& slot) { return slot.TryGetEquipment().HasValue(); };
    // One filled slot is enough to leave the team alone; a replacement is sought only when each
    // slot of the faction is empty.
    if (std::ranges::any_of(player.DropTeams.GetSlots(faction), isFilled)) {
        return {};
    }
    // The configured slot order decides, not the order of the player's robots. If the slots name A
    // then B and the player owns both, A is returned even when B comes first among the player's
    // robots.
    for (const Model::DropTeamSlotDescription& slot : player.Config.Value->DropTeams.FactionSlots.at(faction)) {
        for (const Model::Character& character : player.Characters) {
            if (slot.PredefinedCharacter && character.Description().Id == slot.PredefinedCharacter->CharacterId) {
                return character.Id();
            }
        }
    }
    // The player owns none of the predefined robots, so the team stays empty.
    return {};
}

// A rented robot with two rented weapons and one owned weapon gives 1 + 2 = 3. An owned robot can
// still add to the count through its weapons.
int CountRented(const Model::LumoPlayer& player, const Model::Character& character) {
    const auto isRented = [&player](const Model::CharacterWeaponRef& weapon) {
        return Model::RentableItemMixin::IsRented(player.Weapons.GetWeapon(weapon.WeaponId));
    };
    return (Model::RentableItemMixin::IsRented(character) ? 1 : 0) +
           static_cast<int>(std::ranges::count_if(character.GetEquippedWeapons(), isRented));
}

} // namespace

namespace PlayerManagerExtensions {

const Model::LumoGameConfig& Config(const IPlayerManagerHighLevel& manager) {
    return *manager.PlayerState().Config.Value;
}

// Judged at the facade's present time, so the answer can change between two calls although the
// player state did not.
Maybe<Model::ActiveSubscription> GetActiveSubscription(const IPlayerManagerHighLevel& manager) {
    return manager.PlayerState().Subscriptions.GetActiveSubscription(manager.Now());
}

bool HasActiveSubscription(const IPlayerManagerHighLevel& manager) {
    return GetActiveSubscription(manager).HasValue();
}

bool HasBonus(const IPlayerManagerHighLevel& manager,
              const std::function<bool(const Model::SubscriptionBonuses&)>& bonusPredicate) {
    // Fetched once, so the check and the bonuses come from the same subscription. Without one the
    // predicate is not called at all, which matters to predicates that also write a result, as in
    // HasRent.
    const auto subscription = GetActiveSubscription(manager);
    return subscription && bonusPredicate(subscription->Bonuses);
}

bool HasContinuousRewards(const IPlayerManagerHighLevel& manager) {
    return HasBonus(manager, Model::HasContinuousWeeklyCalendar);
}

bool HasAdditionalQuests(const IPlayerManagerHighLevel& manager) {
    return HasBonus(manager, Model::HasAdditionalQuests);
}

// The subscription matters only for quests that require one; any other quest needs just the
// CanCollect state.
bool CanClaimQuestBySubscription(const IPlayerManagerHighLevel& manager, const Model::PlayerQuest& quest) {
    return quest.State() == Model::QuestState::CanCollect &&
           (!quest.Description().SubscriptionRequired || HasActiveSubscription(manager));
}

// A setting that is absent or not a boolean reads as false, which leaves the shop enabled.
bool IsSubscriptionShopDisabled(const IPlayerManagerHighLevel& manager) {
    return Config(manager)
        .Settings.Find(Model::SettingsKeys::SubscriptionShopDisabled)
        .FlatMap(&Engine::BundleValue::TryGetAsBool)
        .GetOrElse(false);
}

Maybe<Model::SubscriptionDescription> GetBetterSubscription(const IPlayerManagerHighLevel& manager) {
    const auto& entries = Config(manager).Subscriptions.Entries;
    const auto best = std::ranges::max_element(entries, {}, &Model::SubscriptionDescription::Tier);
    const auto active = GetActiveSubscription(manager);
    // The check for an empty list must come first, since best cannot be dereferenced then. With
    // tiers 1, 2 and 3 configured, a player on tier 2 or without a subscription gets tier 3, and a
    // player on tier 3 gets none.
    if (best == entries.end() || (active && active->Tier == best->Tier)) {
        return {};
    }
    return *best;
}

// An id that the config does not list counts as inactive.
bool EventIsActive(const IPlayerManagerHighLevel& manager, const std::string& id) {
    const Model::EventDescriptions& events = Config(manager).Events;
    const auto found = std::ranges::find(events, id, &Model::EventDescription::Id);
    return found != events.end() && found->IsActive(manager.Now());
}

// Matches the container by id against the reward of each shop slot, and the first match gives the
// rarity. None when no slot gives this container.
Maybe<Model::Rarity> GetLootBoxRarity(const IPlayerManagerHighLevel& manager,
                                      const Model::RewardsContainer& container) {
    for (const auto& [id, slot] : manager.PlayerState().LootBoxShop.Description().Slots) {
        if (slot.Reward.Id == container.Id) {
            return slot.Rarity;
        }
    }
    return {};
}

Routine WaitForTurn(const IPlayerManagerHighLevel& manager) {
    do {
        while (manager.IsTaskRunning()) {
            co_yield NextFrame;
        }
        // The extra frame lets a routine that was waiting for the same task start its next one. If
        // it does, the outer loop waits again. Even an idle facade costs the caller one frame.
        co_yield NextFrame;
    } while (manager.IsTaskRunning());
}

bool TookEffect(const IPlayerManagerHighLevel& manager, const Task<SharedPlayer>& command,
                const std::function<bool(const Model::LumoPlayer&)>& done) {
    // A failed task is judged by the state, but only after it has completed, and only when the
    // facade is ready to give that state.
    return command.IsCompletedSuccessfully() ||
           (command.IsCompleted() && manager.IsReady() && done(manager.PlayerState()));
}

// The robot is taken by value because its faction is read after the first command, when the player
// state may already have been replaced. If that command throws, no equip command is sent.
Task<> SafeDestroyCharacter(IPlayerManagerHighLevel& manager, Model::Character character) {
    const SharedPlayer player = co_await manager.ExecuteCommand(Model::DestroyItemCommand::Create(character));
    // Looks at the state that the destroy command returned, so the slots are judged without the
    // destroyed robot. A robot without a faction leads to no replacement.
    if (const auto replacement =
            character.Faction().FlatMap([&](Model::Faction faction) { return FindReplacement(*player, faction); })) {
        co_await manager.ExecuteCommand(Model::EquipCharacterCommand::Create(*replacement, Model::SlotNumber::First));
    }
}

Task<> RemoveAllRentedItemsWithThrobber(IPlayerManagerHighLevel& manager, IGuiManager& guiManager) {
    const auto throbber = GuiManagerCompanion::CreateThrobber(guiManager);
    try {
        co_await manager.ExecuteCommand(Model::RebuildHangarCommand{});
    } catch (...) {
        // The throbber has to close on failure too, or it would stay on screen; the rethrow still
        // lets the caller see the error.
        throbber->Close();
        throw;
    }
    throbber->Close();
}

} // namespace PlayerManagerExtensions

namespace PlayerManagerRentExtensions {

bool HasRent(const IPlayerManagerHighLevel& manager, int& rentLimit) {
    // Reset first, because the predicate that fills the limit does not run without an active
    // subscription and the caller's old value would remain.
    rentLimit = 0;
    return PlayerManagerExtensions::HasBonus(
        manager, [&rentLimit](const auto& bonuses) { return Model::HasRentContent(bonuses, rentLimit); });
}

bool HasRent(const IPlayerManagerHighLevel& manager) {
    int rentLimit = 0;
    return HasRent(manager, rentLimit);
}

int GetRentedItemsCountInDropTeams(const IPlayerManagerHighLevel& manager, const FactionFilter& dropTeamFilter) {
    const Model::LumoPlayer& player = manager.PlayerState();
    int count = 0;
    for (const Model::PlayerDropTeam& dropTeam : player.DropTeams.All()) {
        // An empty filter lets each team through; calling an empty std::function would throw.
        if (dropTeamFilter && !dropTeamFilter(dropTeam.Faction)) {
            continue;
        }
        for (const Model::PlayerDropTeamSlot& slot : dropTeam.Slots) {
            if (const auto characterId = slot.TryGetEquipment()) {
                count += CountRented(player, player.Characters.GetCharacter(*characterId));
            }
        }
    }
    return count;
}

bool HasRentedItemsInDropTeams(const IPlayerManagerHighLevel& manager, const FactionFilter& dropTeamFilter) {
    return GetRentedItemsCountInDropTeams(manager, dropTeamFilter) > 0;
}

} // namespace PlayerManagerRentExtensions

namespace PlayerManagerFactionExtensions {

bool IsFactionUnlocked(const IPlayerManagerHighLevel& manager, Model::Faction faction) {
    return manager.PlayerState().AccountProgression[faction].IsUnlocked();
}

bool IsFactionLocked(const IPlayerManagerHighLevel& manager, Model::Faction faction) {
    return !IsFactionUnlocked(manager, faction);
}

// Returns the first match in the order of the entries, so it relies on them ascending by level. At
// level 5, with tokens at levels 5 and 12, the answer is 12, as the current level is not counted.
// None when no later level gives a token.
Maybe<int> GetNextFactionUnlockLevel(const IPlayerManagerHighLevel& manager) {
    const Model::AccountProgression& account = manager.PlayerState().AccountProgression;
    const auto isToken = [](const Model::RewardThing& thing) {
        return std::holds_alternative<Model::RewardThingFactionUnlockToken>(thing);
    };
    for (const auto& entry : account.Description().Entries) {
        if (entry.Level > account.Level() && std::ranges::any_of(entry.Rewards.GetAllThings(), isToken)) {
            return entry.Level;
        }
    }
    return {};
}

// Needs both a faction that is still locked and a token in the wallet; tokens left over once all
// factions are unlocked do not count.
bool CanUnlockNewFaction(const IPlayerManagerHighLevel& manager) {
    return std::ranges::any_of(Model::Faction::All,
                               [&manager](Model::Faction faction) { return IsFactionLocked(manager, faction); }) &&
           manager.Wallet().Get(Model::AuxiliaryCurrencies::FactionUnlockToken) > 0;
}

} // namespace PlayerManagerFactionExtensions

std::vector<Model::ActiveOffer> OffersManagerExtensions::GetOffersInGroup(const Model::OffersManager& manager,
                                                                          const std::string& groupId, DateTime now) {
    std::vector<Model::ActiveOffer> offers = manager.GetActiveOffers(now);
    // Filters the local list in place, so the remaining offers keep the order in which the manager
    // gave them.
    std::erase_if(offers, [&groupId](const Model::ActiveOffer& offer) {
        return offer.Description->Group.GetOrElse("") != groupId;
    });
    return offers;
}

} // namespace Qel::Lumo::Client
