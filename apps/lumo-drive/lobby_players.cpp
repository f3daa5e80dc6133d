/*
 * Builds a saved game in a data folder by playing it through a local meta server on a clock that
 * is set by hand. For each kind but the fresh one, a client is opened at a moment before the
 * game's start, commands give the player a past, and the clock is then moved to the start so that
 * the server brings the save up to that time. The recipes share the maker's latest snapshot, so a
 * recipe takes a new view whenever it must read what its commands changed. What the content tables
 * decide is checked, and a failed check or a refused command throws.
 */
#include "lobby_players.h"

#include "backend/handlers/hangar.h"
#include "backend/host/local_gateway.h"
#include "base/clock.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/rentable_item.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo {
namespace {

using namespace Model;

/// What a migration of old saves leaves for the player to confirm. No handler of the game writes it, so the meta server
/// that makes the players runs this one as well.
struct StoreCompensationCommand : Engine::ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Drive.StoreCompensationCommand";

    // Keyed by the currency's id, such as the value of `Currencies::Soft`; the handler turns each
    // key back into a `Currency`.
    std::map<std::string, int> Amounts;

    void Describe(Fields& fields) { fields("Amounts", Amounts); }
};

// Writes to the raw player state of the context, so the amounts are saved with the player as the
// effect of a command.
void StoreCompensation(Engine::Context& context, const StoreCompensationCommand& command) {
    V098Compensation::Amounts amounts;
    for (const auto& [currency, amount] : command.Amounts) {
        amounts.insert_or_assign(Currency(currency), amount);
    }
    V098Compensation::Set(PlayerUtils::From(context).Raw, amounts);
}

Backend::GameMeta GameWithCompensations(const std::filesystem::path& contentFolder) {
    Backend::GameMeta game = Backend::LoadGameMeta(contentFolder);
    // The command is registered on a copy of the loaded rules, which then takes their place in the
    // returned meta; the rules object that was loaded is not the one registered on.
    auto rules = std::make_shared<Engine::MetaRules>(*game.Rules);
    rules->Commands.RegisterCommand<StoreCompensationCommand>(StoreCompensation);
    game.Rules = std::move(rules);
    return game;
}

/// The player's own client of the meta server in the data folder, at a time of its choosing.
class PlayerMaker {
public:
    PlayerMaker(const std::filesystem::path& dataFolder, const std::filesystem::path& contentFolder, DateTime start)
        : _clock(start), _client(Backend::OpenLocalGateway(dataFolder, GameWithCompensations(contentFolder))) {
        // Authentication gives the first snapshot. It runs in the constructor's body, when the
        // clock, the client and the manager all exist, so a maker can be viewed as soon as it is
        // built.
        _snapshot = _manager.Auth({Engine::InternalAuthFactor("device")}).Result();
    }

    // Waits for the server's answer and keeps it as the current snapshot. If the command is
    // refused, the assignment never happens and the exception names the command's type, which
    // tells which step of a recipe failed.
    void Execute(const Engine::AnyCommand& command) {
        try {
            _snapshot = _manager.ExecuteCommand(command).Result();
        } catch (const std::exception& error) {
            throw InvalidOperationException(
                Format("the meta server refused {0} to the player: {1}", command.Type().Name(), error.what()));
        }
    }

    /// Lets time pass, and has the server's hooks see it.
    void WaitUntil(DateTime time) {
        // The clock moves first, because the request after it is what makes the server look at the
        // player at the new time.
        _clock.SetUtcNow(time);
        _snapshot = _manager.Get(true).Result();
    }

    // Shows the snapshot of this moment. Later commands replace the snapshot, so take another view
    // before reading their effects.
    std::unique_ptr<LumoPlayer> View() const {
        return std::make_unique<LumoPlayer>(Engine::Player::ReadOnly(_snapshot, _manager.GetConfig()),
                                            PlayerUtils::GetGameConfig(_manager.GetConfig()));
    }

private:
    // The order of these members matters: the clock is in place before the client opens the
    // gateway, and the manager, which uses the client, is built after it. Destruction runs the
    // other way, so the clock outlasts both.
    ManualClock _clock;
    ScopedClock _scopedClock{_clock};
    Engine::GatewayClient _client;
    Engine::PlayerManager _manager{_client, Engine::NullGatewayClientConfigCache::Instance()};
    Engine::PlayerSnapshot _snapshot;
};

// Guards what depends on the content tables: if they change so that a recipe no longer gives the
// intended player, making it stops here with the reason.
void Require(bool condition, std::string_view what) {
    if (!condition) {
        throw InvalidOperationException(Format("the tables do not allow the player: {0}", what));
    }
}

/// Levels, tokens, currency and a league division, earned over many battles, and a level on each robot, whose next is
/// then one where the player chooses a perk branch. Some of the battles were fought for the other factions, not yet
/// unlocked, which come to their levels with a slot for sale once they are.
void PlayForMonths(PlayerMaker& maker) {
    SetupPlayerCommand setup;
    setup.GrantSoft = 150000;
    setup.GrantHard = 1200;
    setup.GrantAllTokensInAmountOf = 400;
    setup.GrantVezavidExp = 100000;
    setup.GrantHermitExp = 600;
    setup.GrantEmpyrealExp = 600;
    setup.FinishMetaTutor = true;
    setup.SuppressLevelUpPopups = true;
    setup.SetBattlesCountTo = 240;
    maker.Execute(setup);
    maker.Execute(LeaguesApplyMarksCheatCommand{{}, 14});
    const auto player = maker.View();
    // The list comes from the view taken after the setup, so it has the robots that the setup
    // brought. Each gets one upgrade.
    for (const Character& robot : player->Characters) {
        maker.Execute(UpgradeItemCommandV1::Create(robot));
    }
    // A new view, since the one above still shows the robots before their upgrades.
    const auto upgraded = maker.View();
    Require(std::ranges::all_of(upgraded->Characters,
                                [](const Character& robot) {
                                    const auto* next = robot.UpgradableTrait().FindNextLevelEntry();
                                    return next != nullptr && next->Kind == UpgradeKind::Perk &&
                                           robot.UpgradableTrait().Description().PerksProgressions.size() == 2;
                                }),
            "a robot's level after its second is not a choice of two perk branches");
}

// An item with a faction also needs that faction unlocked; one without a faction needs only to be
// visible and to have a price.
template <class TDescription>
bool IsForRent(const LumoPlayer& player, const TDescription& description) {
    return !description.Hidden && !description.Prices.empty() &&
           (!description.Faction || player.AccountProgression[*description.Faction].IsUnlocked());
}

/// Rents a robot into the drop team of the current faction, and a weapon onto it.
void RentIntoTeam(PlayerMaker& maker) {
    auto player = maker.View();
    const Faction faction = player->CurrentFaction();
    const auto& slots = player->DropTeams.GetSlots(faction);
    const auto empty = std::ranges::find_if(slots, [&](const PlayerDropTeamSlot& slot) {
        return !slot.TryGetEquipment() && !slot.IsLocked(LumoUnlocker(*player));
    });
    // Slot indices count from 0 and slot numbers from 1, so an empty slot at index 2 is asked for
    // as number 3. With no slot both empty and unlocked, slot 1 is used.
    const int slotNumber = empty != slots.end() ? empty->Index() + 1 : 1;
    const auto isOwned = [&](const BlueprintId& id) {
        return std::ranges::any_of(player->Characters,
                                   [&](const Character& robot) { return robot.Description().Id == id; });
    };
    const auto& robots = player->Config.Value->Characters;
    const auto isRentable = [&](const auto& entry) {
        return entry.second->Faction == faction && IsForRent(*player, *entry.second);
    };
    // Better one that the player lacks, but a second copy of one that it has will do.
    auto robotKind =
        std::ranges::find_if(robots, [&](const auto& entry) { return isRentable(entry) && !isOwned(entry.first); });
    if (robotKind == robots.end()) {
        robotKind = std::ranges::find_if(robots, isRentable);
    }
    Require(robotKind != robots.end(), "no robot of the faction can be rented");
    maker.Execute(RentCharacterCommand::Create(robotKind->first, SlotNumber::ValueOf(slotNumber)));

    // The rented robot exists only in the snapshot that followed the rent, and its item id is
    // needed to rent a weapon onto it.
    player = maker.View();
    const auto rented = std::ranges::find_if(player->Characters,
                                             [](const Character& robot) { return RentableItemMixin::IsRented(robot); });
    // The first weapon in table order that fits any slot of the robot is rented, and the search
    // ends there. Abilities are passed over.
    for (const auto& [id, weapon] : player->Config.Value->Weapons) {
        if (weapon->IsAbility() || !IsForRent(*player, *weapon)) {
            continue;
        }
        for (const CharacterWeaponSlot& slot : rented->Description().WeaponSlotsForEquipment) {
            if (Backend::Hangar::Fits(*weapon, *rented, slot)) {
                maker.Execute(RentWeaponCommand::Create(id, rented->Id(), slot.Number));
                return;
            }
        }
    }
    Require(false, "no weapon fits the rented robot");
}

bool HasRentedInTeam(const LumoPlayer& player) {
    const auto& slots = player.DropTeams.GetSlots(player.CurrentFaction());
    // An empty slot, or one whose item is not among the characters, counts as not rented.
    return std::ranges::any_of(slots, [&](const PlayerDropTeamSlot& slot) {
        const auto robot =
            slot.TryGetEquipment().FlatMap([&](const ItemId& id) { return player.Characters.FindCharacter(id); });
        return robot && RentableItemMixin::IsRented(*robot);
    });
}

/// What the lobby noted the last time it ran on this device: the subscription that the player held then. The key is
/// the client's own, kept per player.
void RememberSubscriptionSeen(const PlayerMaker& maker, const std::filesystem::path& dataFolder) {
    const auto player = maker.View();
    const auto subscription = player->Subscriptions.GetActiveSubscription(player->Now);
    Platform::Preferences(dataFolder / "preferences.json")
        .SetString(player->Raw.Id().Value() + "_LastSubscriptionId", subscription ? subscription->Id : std::string());
}

// Makes both the current and the former subscriber; only the time between the making and the
// game's start, and the check on it, differ. The subscription is noted before the clock moves, so
// the note names the one held then even if it has ended by the start.
void MakeSubscriber(PlayerMaker& maker, const std::filesystem::path& dataFolder, DateTime gameStart,
                    bool endsBeforeStart) {
    PlayForMonths(maker);
    Require(maker.View()->Subscriptions.GetActiveSubscription(maker.View()->Now).HasValue(),
            "no level up to a veteran's levels grants a subscription");
    RentIntoTeam(maker);
    RememberSubscriptionSeen(maker, dataFolder);
    maker.WaitUntil(gameStart);
    const auto player = maker.View();
    // With `endsBeforeStart` true the subscription must be gone, and with false it must still be
    // held: the comparison fails exactly when the two are equal.
    Require(player->Subscriptions.GetActiveSubscription(gameStart).HasValue() != endsBeforeStart,
            endsBeforeStart ? "the subscription lasts until the game starts" : "the subscription ends too soon");
    // Checked after the wait, so the robot has to be in the team at the game's start for both
    // kinds of subscriber.
    Require(HasRentedInTeam(*player), "the rented robot is not in the drop team");
}

/// Completes the quests of every group with an activity track, and claims enough of them to reach its first step, but
/// neither that step nor the last quest.
void LeaveRewardsBehind(PlayerMaker& maker) {
    const auto player = maker.View();
    for (const PlayerQuestGroup& group : player->QuestsManager.Groups()) {
        // Groups without an activity track, or with no next generation time, are left as they are.
        if (!group.ActivityReward() || !group.GetNextGenerationTime(player->Now)) {
            continue;
        }
        std::vector<std::string> active;
        for (const PlayerQuest& quest : group.Quests()) {
            // States are read from the view taken before the loop, so completing a quest here does
            // not change which others are picked.
            if (quest.State() == QuestState::Active) {
                active.push_back(quest.Id());
                maker.Execute(CompleteQuestCheatCommand{{}, quest.Id()});
            }
        }
        const int target = group.ActivityReward()->Description().Entries.front().TargetPoints;
        // At least one completed quest stays unclaimed. With a first step at 3 points, 5 active
        // quests give min(3, 4) = 3 claims, and 3 active quests give 2. One quest gives 0 and none
        // gives -1, which the check below turns into no command; the signed size keeps that -1
        // from wrapping.
        const int claimed = std::min<int>(target, std::ssize(active) - 1);
        if (claimed > 0) {
            maker.Execute(ClaimQuestRewardCommand{
                .QuestIds = std::vector<std::string>(active.begin(), active.begin() + claimed)});
        }
    }
}

void MakeReturning(PlayerMaker& maker, DateTime gameStart) {
    SetupPlayerCommand setup;
    setup.GrantSoft = 20000;
    setup.GrantVezavidExp = 1600;
    setup.FinishMetaTutor = true;
    setup.SuppressLevelUpPopups = true;
    setup.SetBattlesCountTo = 40;
    maker.Execute(setup);
    LeaveRewardsBehind(maker);
    maker.Execute(
        StoreCompensationCommand{.Amounts = {{Currencies::Soft.Value(), 5000}, {Currencies::Hard.Value(), 50}}});

    // Rewards and compensation have to be in place before this, as the checks below look at what
    // is left of them once the time away has passed.
    maker.WaitUntil(gameStart);
    const auto player = maker.View();
    Require(!player->QuestsManager.GetUnclaimedQuests().empty(), "no quest is claimed for a player who is away");
    Require(std::ranges::any_of(player->QuestsManager.ActivityRewards(),
                                [](const auto& entry) { return entry.second.GetPreviousState().HasValue(); }),
            "no activity step is left behind");
    Require(player->Migration098Compensation().HasValue(), "the compensation is not stored");
}

} // namespace

// Returns with the save at `gameStart`. The maker lives only inside its case, so its client and
// clock are gone before the caller goes on.
void MakeLobbyPlayer(LobbyPlayer kind, const std::filesystem::path& dataFolder,
                     const std::filesystem::path& contentFolder, DateTime gameStart) {
    switch (kind) {
    case LobbyPlayer::Fresh:
        // No maker is opened, so nothing is written to the data folder.
        return;
    case LobbyPlayer::Veteran: {
        // Two hours are short enough for the subscription to be still running at the start, where
        // the 40 days of the expired player must outlast it; `MakeSubscriber` checks both.
        PlayerMaker maker(dataFolder, contentFolder, gameStart.AddHours(-2));
        return MakeSubscriber(maker, dataFolder, gameStart, false);
    }
    case LobbyPlayer::Expired: {
        PlayerMaker maker(dataFolder, contentFolder, gameStart.AddDays(-40));
        return MakeSubscriber(maker, dataFolder, gameStart, true);
    }
    case LobbyPlayer::Returning: {
        PlayerMaker maker(dataFolder, contentFolder, gameStart.AddDays(-3));
        return MakeReturning(maker, gameStart);
    }
    }
}

} // namespace Qel::Lumo
