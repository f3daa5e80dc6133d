#pragma once

#include <functional>

#include "client/meta/player_facade.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/routine.h"

namespace Qel::Lumo::Client {

class IGuiManager;

// Questions that many screens ask about the current player, and two commands in several steps.

namespace PlayerManagerExtensions {
const Model::LumoGameConfig& Config(const IPlayerManagerHighLevel& manager);

Maybe<Model::ActiveSubscription> GetActiveSubscription(const IPlayerManagerHighLevel& manager);
bool HasActiveSubscription(const IPlayerManagerHighLevel& manager);
bool HasBonus(const IPlayerManagerHighLevel& manager,
              const std::function<bool(const Model::SubscriptionBonuses&)>& bonusPredicate);
bool HasContinuousRewards(const IPlayerManagerHighLevel& manager);
bool HasAdditionalQuests(const IPlayerManagerHighLevel& manager);
bool CanClaimQuestBySubscription(const IPlayerManagerHighLevel& manager, const Model::PlayerQuest& quest);
bool IsSubscriptionShopDisabled(const IPlayerManagerHighLevel& manager);
/// The best one, unless the player holds its tier already.
Maybe<Model::SubscriptionDescription> GetBetterSubscription(const IPlayerManagerHighLevel& manager);

bool EventIsActive(const IPlayerManagerHighLevel& manager, const std::string& id);
Maybe<Model::Rarity> GetLootBoxRarity(const IPlayerManagerHighLevel& manager, const Model::RewardsContainer& container);

/// Ends once the facade has stayed free for a whole frame. The facade refuses a second task, and routines that run
/// tasks one after another start the next as soon as the last has ended; a task that nobody clicked for waits here
/// so as not to take the place of their next one.
Routine WaitForTurn(const IPlayerManagerHighLevel& manager);

/// Whether a command sent through the facade took effect: its task succeeded, or the state that the facade keeps
/// shows it done. The facade fails a command's task also when the command went through and only the acknowledgement
/// of the analytics events after it was refused; it keeps the state that the command returned, so a purchase that
/// asks `done` of the state neither offers again what was bought nor hides what was.
bool TookEffect(const IPlayerManagerHighLevel& manager, const Task<SharedPlayer>& command,
                const std::function<bool(const Model::LumoPlayer&)>& done);

/// If that empties the robot's drop team, one of the faction's first robots takes the first slot.
Task<> SafeDestroyCharacter(IPlayerManagerHighLevel& manager, Model::Character character);
Task<> RemoveAllRentedItemsWithThrobber(IPlayerManagerHighLevel& manager, IGuiManager& guiManager);
} // namespace PlayerManagerExtensions

namespace PlayerManagerRentExtensions {
using FactionFilter = std::function<bool(Model::Faction)>;

/// `rentLimit` is 0 without rent.
bool HasRent(const IPlayerManagerHighLevel& manager, int& rentLimit);
bool HasRent(const IPlayerManagerHighLevel& manager);

/// Counts the rented items that pass the filter, whether or not the player may rent.
template <class TItemsProvider, class TItemsFilter>
bool IsRentAvailable(const IPlayerManagerHighLevel& manager, TItemsProvider itemsProvider, TItemsFilter itemsFilter,
                     int& rentedItems, int& rentLimit) {
    rentedItems = 0;
    for (const auto& item : std::invoke(itemsProvider, manager.PlayerState())) {
        rentedItems += Model::RentableItemMixin::IsRented(item) && itemsFilter(item) ? 1 : 0;
    }
    return HasRent(manager, rentLimit);
}

/// Robots and their weapons count one each. Without a filter, every faction's.
int GetRentedItemsCountInDropTeams(const IPlayerManagerHighLevel& manager, const FactionFilter& dropTeamFilter = {});
bool HasRentedItemsInDropTeams(const IPlayerManagerHighLevel& manager, const FactionFilter& dropTeamFilter = {});
} // namespace PlayerManagerRentExtensions

namespace PlayerManagerFactionExtensions {
bool IsFactionUnlocked(const IPlayerManagerHighLevel& manager, Model::Faction faction);
bool IsFactionLocked(const IPlayerManagerHighLevel& manager, Model::Faction faction);
/// The next account level that gives a token to unlock a faction.
Maybe<int> GetNextFactionUnlockLevel(const IPlayerManagerHighLevel& manager);
bool CanUnlockNewFaction(const IPlayerManagerHighLevel& manager);
} // namespace PlayerManagerFactionExtensions

namespace OffersManagerExtensions {
/// Offers without a group are in the group "".
std::vector<Model::ActiveOffer> GetOffersInGroup(const Model::OffersManager& manager, const std::string& groupId,
                                                 DateTime now);
} // namespace OffersManagerExtensions

} // namespace Qel::Lumo::Client
