/*
 * Carries out the commands that change a player outside normal play: balances, experience, robots,
 * weapons, quests, leagues, subscriptions, tutorial and offers. Small helpers such as Give,
 * GiveExp and RaiseTo do the work, and the single-purpose handlers mostly check their input and
 * pass it on. SetupPlayer combines the same helpers to bring a player to a described state, down
 * to teams of equipped robots. AddCheatHandlers registers all handlers as privileged.
 */
#include "backend/handlers/handlers.h"
#include "backend/handlers/hangar.h"
#include "meta_model/commands/cheat_commands.h"

namespace Qel::Lumo::Backend {

using namespace Model;

namespace {

// Stands in for the default granter when GiveExp has to raise levels without paying out their
// rewards.
class NoRewardsGranter final : public IRewardsGranter {
public:
    RewardThings Grant(const RewardsContainer&, Random&) override { return {}; }
};

// Treats any requirement as met and takes nothing for it, so SetUpTeam can open slots without cost
// or conditions.
class FreeUnlocker final : public IUnlocker {
public:
    bool IsLocked(const Requirement&) const override { return false; }
    void Unlock(const Requirement&) const override {}
};

/// A negative amount is taken away.
void Give(LumoPlayer& player, const Currency& currency, int amount) {
    const CurrencyMoveReason reason = RewardGrantReason::Cheat().CurrencyMove;
    // An amount of zero does neither, so a field of SetupPlayer left at 0 makes no wallet
    // movement.
    if (amount > 0) {
        player.Wallet.Put(currency, amount, reason);
    } else if (amount < 0) {
        // Withdraws a positive amount: -50 takes away 50. A plain minus would overflow for the
        // smallest int, whose opposite doesn't fit.
        player.Wallet.Withdraw(currency, CheckedDivide(amount, -1), reason);
    }
}

// Each token gets the full amount, not a share of it.
void GiveTokens(LumoPlayer& player, int amount) {
    for (const Currency& token : UpgradeTokens::AllCurrencies()) {
        Give(player, token, amount);
    }
}

void GiveExp(LumoPlayer& player, Faction faction, int amount, bool skipLevelRewards) {
    // Has the shape of the default factory but ignores the source of the reward, so GrantExp runs
    // the same way in both cases.
    const RewardsGranterFactory none = [](const RewardSource&) { return std::make_unique<NoRewardsGranter>(); };
    player.AccountProgression.GrantExp(
        faction, amount, skipLevelRewards ? none : DefaultRewardsGranter::Factory(player, RewardGrantReason::Cheat()),
        player.Analytics, FactionGrantExpReason::Cheat());
}

void GrantCurrency(Context&, LumoPlayer& player, const GrantCurrencyCheatCommand& command) {
    const Currency currency(command.Currency);
    // Checked before anything moves, so a mistyped name ends in a refusal and not in a new kind of
    // balance.
    Require(Currencies::IsCurrency(currency) || UpgradeTokens::IsUpgradeToken(currency) ||
                currency == AuxiliaryCurrencies::FactionUnlockToken,
            "Unknown currency: {0}", currency);
    Give(player, currency, command.Amount);
}

void GrantFactionExp(Context&, LumoPlayer& player, const GrantFactionExpCheatCommand& command) {
    GiveExp(player, Faction::ValueOf(command.Faction), command.Amount, command.SkipLevelRewards);
}

// The one amount is applied to each currency, token and faction in full: 100 means 100 of each
// currency and 100 experience for each faction.
void GrantCurrencyAndFactionExp(Context&, LumoPlayer& player, const GrantCurrencyAndFactionExpCommand& command) {
    for (const Currency& currency : Currencies::All) {
        Give(player, currency, command.Amount);
    }
    GiveTokens(player, command.Amount);
    for (const Faction faction : Faction::All) {
        GiveExp(player, faction, command.Amount, command.SkipLevelRewards);
    }
}

void GrantAllCharacters(Context&, LumoPlayer& player, const GrantAllCharactersCheatCommand&) {
    for (const auto& [id, robot] : player.Config.Value->Characters) {
        // Robots marked as hidden in the config are left out, as are hidden weapons in
        // GrantAllWeapons.
        if (!robot->Hidden) {
            Hangar::AddRobot(player, id);
        }
    }
}

void GrantAllWeapons(Context&, LumoPlayer& player, const GrantAllWeaponsCheatCommand&) {
    for (const auto& [id, weapon] : player.Config.Value->Weapons) {
        if (!weapon->Hidden && !weapon->IsAbility()) {
            player.Weapons.CreateNewWeapon(id);
        }
    }
}

void GrantQuest(Context&, LumoPlayer& player, const GrantQuestCheatCommand& command) {
    player.QuestsManager.GrantQuest(command.QuestId);
}

void CompleteQuest(Context& context, LumoPlayer& player, const CompleteQuestCheatCommand& command) {
    player.QuestsManager.CompleteQuest(command.QuestId, context.Temp);
}

void ApplyLeagueMarks(Context&, LumoPlayer& player, const LeaguesApplyMarksCheatCommand& command) {
    player.Leagues.ApplyMarks(command.MarksCount);
    // Comes after the marks are applied, so that the event is built from the new standing.
    LeaguesAnalyticsEvents::TrackLeagueChanged(player);
}

void SetBattlesCount(Context&, LumoPlayer& player, const SetBattlesCountCommand& command) {
    Require(command.BattlesCount >= 0, "Battles count can't be negative");
    player.SetBattlesCount(command.BattlesCount);
}

void FinishSubscription(Context&, LumoPlayer& player, const FinishSubscriptionCheatCommand&) {
    // Refuses before FinishSubscription is called, so there is something to finish when it runs.
    Require(player.Subscriptions.GetActiveSubscription(player.Now).HasValue(), "No subscription");
    // A subscription still holds at the moment of its end.
    player.Subscriptions.FinishSubscription(player.Now.AddSeconds(-1));
}

void ForceMetaTutor(Context&, LumoPlayer& player, const ForceMetaTutorCommand&) {
    player.Tutorial.SetIsFinished(false);
}

// Goes by the offers in the current config and removes the stored item of each. An offer that the
// player has no item for is skipped, and items of offers no longer in the config stay.
void ResetOffers(Context&, LumoPlayer& player, const ResetOffersCheatCommand&) {
    for (const OfferDescription& offer : player.Config.Value->Offers) {
        if (const ItemId id(offer.Id); player.Raw.Items().FindById(id)) {
            player.Raw.Items().Remove(id);
        }
    }
}

/// Perk levels beyond the list take the first branch.
void RaiseTo(const UpgradableTrait& item, int level, const std::vector<int>& perks = {}) {
    auto perk = perks.begin();
    // Does nothing for an item already at or above the level, and stops early at the item's own
    // maximum. That second test also means there is a next entry to look at in the body.
    while (item.Level() < level && !item.IsMaxLevelReached()) {
        // Only a perk level uses up an entry of the list. With perks {2} and the steps plain,
        // perk, perk, the first perk takes branch 2 and the second falls back to the first branch.
        const bool isChosen = item.FindNextLevelEntry()->Kind == UpgradeKind::Perk && perk != perks.end();
        Hangar::RaiseLevel(item, isChosen ? *perk++ : UpgradableItemDefinitions::StartPerkBranchNumber);
    }
}

// Builds one robot with its weapons. The order matters: the robot reaches its final level and
// perks before its ability weapons are matched, and each weapon is raised before it is equipped.
Model::Character SetUpRobot(LumoPlayer& player, const SetupPlayerCommand::Character& setup) {
    const Model::Character robot = Hangar::AddRobot(player, BlueprintId(setup.Id));
    RaiseTo(robot.UpgradableTrait(), setup.Level, setup.Perks);
    Hangar::MatchAbilityWeapons(player, robot);
    const auto& slots = robot.Description().WeaponSlotsForEquipment;
    // Tested before the loop, which indexes the slots by the position of the weapon. Fewer weapons
    // than slots is fine and leaves the rest as they are.
    Require(setup.Weapons.size() <= slots.size(), "Character {0} has only {1} weapon slots", setup.Id, slots.size());
    for (std::size_t i = 0; i < setup.Weapons.size(); ++i) {
        const Weapon weapon = player.Weapons.CreateNewWeapon(BlueprintId(setup.Weapons[i].Id));
        RaiseTo(weapon.UpgradableTrait(), setup.Weapons[i].Level);
        // The i-th weapon goes to the i-th slot listed, whose Number need not be i.
        robot.EquipWeapon(slots[i].Number, weapon, player.Weapons);
    }
    return robot;
}

void SetUpTeam(Context& context, LumoPlayer& player, const SetupPlayerCommand::DropTeam& setup) {
    const Faction faction = Faction::ValueOf(setup.Faction);
    // A faction that is already open is left alone, so the command can be given for a player at
    // any stage.
    if (!player.AccountProgression[faction].IsUnlocked()) {
        Hangar::OpenFaction(context, player, faction);
    }
    for (int index = 0; index < std::ssize(setup.Characters); ++index) {
        // The lock is judged by the player's real unlocker but opened by the free one, so an open
        // slot isn't touched and a locked one costs nothing.
        if (const auto& slot = player.DropTeams.GetSlot(faction, index); slot.IsLocked(LumoUnlocker(player))) {
            slot.Unlock(FreeUnlocker());
        }
        const Model::Character robot = SetUpRobot(player, setup.Characters[index]);
        // The faction is read from the finished robot, so the check follows its creation and
        // precedes its place in the team.
        Require(robot.Faction() == faction, "Character {0} is not of faction {1}", robot.Description().Id, faction);
        Hangar::PutInTeam(player, robot, index);
    }
}

void MarkLevelUpsViewed(BaseProgression& progression) {
    // At level 0 there has been no level-up to mark.
    if (progression.Level() > 0) {
        progression.SetLastViewedLevelUp(progression.Level());
    }
}

// The order is part of the result: experience comes first, so that the levels it brings are among
// those marked as viewed, and teams come last, when balances and progress are settled. Level
// rewards are paid, as the false passed to GiveExp says.
void SetupPlayer(Context& context, LumoPlayer& player, const SetupPlayerCommand& command) {
    Give(player, Currencies::Soft, command.GrantSoft);
    Give(player, Currencies::Hard, command.GrantHard);
    GiveTokens(player, command.GrantAllTokensInAmountOf);
    GiveExp(player, Faction::Vezavid, command.GrantVezavidExp, false);
    GiveExp(player, Faction::Hermit, command.GrantHermitExp, false);
    GiveExp(player, Faction::Empyreal, command.GrantEmpyrealExp, false);
    if (command.FinishMetaTutor) {
        player.Tutorial.SetIsFinished(true);
    }
    if (command.SuppressLevelUpPopups) {
        MarkLevelUpsViewed(player.AccountProgression);
        for (const Faction faction : Faction::All) {
            MarkLevelUpsViewed(player.AccountProgression[faction]);
        }
    }
    if (command.SetBattlesCountTo) {
        // Goes through the handler of the single command, so a negative count is refused here as
        // well.
        SetBattlesCount(context, player, {.BattlesCount = *command.SetBattlesCountTo});
    }
    for (const auto& team : command.DropTeams) {
        SetUpTeam(context, player, team);
    }
}

} // namespace

// The handlers live in the unnamed namespace, so a new one can't be reached until it has a line
// here.
void AddCheatHandlers(Handlers& handlers) {
    handlers.AddPrivileged(GrantCurrency);
    handlers.AddPrivileged(GrantFactionExp);
    handlers.AddPrivileged(GrantCurrencyAndFactionExp);
    handlers.AddPrivileged(GrantAllCharacters);
    handlers.AddPrivileged(GrantAllWeapons);
    handlers.AddPrivileged(GrantQuest);
    handlers.AddPrivileged(CompleteQuest);
    handlers.AddPrivileged(ApplyLeagueMarks);
    handlers.AddPrivileged(SetBattlesCount);
    handlers.AddPrivileged(FinishSubscription);
    handlers.AddPrivileged(ForceMetaTutor);
    handlers.AddPrivileged(ResetOffers);
    handlers.AddPrivileged(SetupPlayer);
}

} // namespace Qel::Lumo::Backend
