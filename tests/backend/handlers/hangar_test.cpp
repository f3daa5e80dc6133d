/*
 * Runs hangar commands through a test game and checks the player they leave behind: robots,
 * weapons, slots, rentals, upgrades and the soft currency balance. Each test starts with a fresh
 * fixture, issues commands with `Execute` or expects a reason from `Refusal`, and then looks the
 * player up again. Ids are mostly found by slot, so a test that moves or replaces something notes
 * the ids beforehand.
 */
#include <gmock/gmock.h>

#include "backend/support/meta_game.h"
#include "base/scope_exit.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/commands/player_commands.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Model;
using testing::HasSubstr;

class HangarCommands : public testing::Test {
protected:
    // Slot indexes count from 0, while the `SlotNumber` of commands counts from 1. The slot must
    // be filled, as its equipment is dereferenced unchecked.
    Model::Character RobotIn(int slotIndex, Faction faction = Faction::Vezavid) {
        const auto player = game.Player();
        return player->Characters.GetCharacter(*player->DropTeams.GetSlot(faction, slotIndex).TryGetEquipment());
    }

    int RobotId(int slotIndex) { return RobotIn(slotIndex).Id().AsInt(); }
    // The robot goes by index from 0 but its weapon slot by number from 1: `WeaponId(0, 1)` is the
    // first weapon of the first robot. That slot must hold a weapon.
    int WeaponId(int slotIndex, int weaponSlot) {
        return RobotIn(slotIndex).TryGetWeaponBySlot(SlotNumber::ValueOf(weaponSlot))->AsInt();
    }

    /// Every level, and with them plenty of everything, both faction tokens and a subscription.
    void BecomeRich() { game.Execute(GrantCurrencyAndFactionExpCommand{.Amount = 1'000'000}); }

    Testing::MetaGame game;
};

TEST_F(HangarCommands, ANewPlayerIsReadyForBattle) {
    const auto player = game.Player();
    EXPECT_EQ(player->CreatedAt(), game.Clock.UtcNow());
    EXPECT_TRUE(player->AccountProgression[player->CurrentFaction()].IsUnlocked());
    EXPECT_FALSE(player->AccountProgression[Faction::Hermit].IsUnlocked());
    EXPECT_GT(player->Wallet.Get(Currencies::Soft), 0);
    EXPECT_FALSE(player->Leagues.GetPlayerDivision());
    EXPECT_EQ(player->QuestsManager.GetQuest("main_first_battle").State(), QuestState::Active);

    const auto team = MatchedPlayerDropTeam::From(*player, player->DropTeams.GetDropTeam(Faction::Vezavid));
    ASSERT_EQ(team.Members.size(), 2);
    // Members are keyed by slot number, so 2 is the robot that `RobotIn(1)` finds.
    EXPECT_EQ(team.Members.at(SlotNumber::ValueOf(2)).Character.Id(), BlueprintId("scout"));
    EXPECT_EQ(team.Members.at(SlotNumber::ValueOf(2)).Weapons.size(), 3);
    EXPECT_EQ(game.Session().GetPlayer(OperationSource::GameClient).Version, Version(1)) << "reading changes nothing";
}

TEST_F(HangarCommands, RefusalsSayWhyAndChangeNothing) {
    const int spitfire = RobotId(0);
    // Each command is paired with a part of its refusal. Slots are named both ways: index 2 is the
    // third slot and already open, while number 4 is the fourth and still locked.
    const std::pair<AnyCommand, std::string> cases[] = {
        {BuyCharacterCommand{.CharacterDescriptionId = "scout"}, "Not enough funds"},
        {BuyCharacterCommand{.CharacterDescriptionId = "leaper"}, "hermit is locked"},
        {BuyWeaponCommand{.WeaponDescriptionId = "vezavid_homingstation"}, "less than required"},
        {BuyWeaponCommand{.WeaponDescriptionId = "ability_brawlerpulse"}, "not for sale"},
        {BuyWeaponCommand{.WeaponDescriptionId = "vezavid_chaingun", .CharacterId = spitfire, .WeaponSlotNumber = 3},
         "no weapon slot 3"},
        {RentWeaponCommand{.DescriptionId = "vezavid_chaingun"}, "needs a subscription"},
        {BuyRentedItemCommand{.ItemId = spitfire}, "not rented"},
        {EquipWeaponCommand{.CharacterId = spitfire, .WeaponId = WeaponId(1, 3), .WeaponSlotNumber = 1},
         "does not fit"},
        {EquipWeaponCommand{.CharacterId = spitfire, .WeaponId = WeaponId(0, 1), .WeaponSlotNumber = 3},
         "no weapon slot 3"},
        {EquipCharacterCommand{.CharacterId = spitfire, .SlotNumber = 4}, "is locked"},
        {UpgradeItemCommandV1{.ItemId = spitfire, .Branch = 1}, "Perk branch specified but not found"},
        {DestroyItemCommand{.ItemId = 999}, "not found"},
        {UnlockDropTeamSlotCommand{.Faction = "vezavid", .SlotIndex = 2}, "already unlocked"},
        {UnlockFactionCommand{.faction = "hermit"}, "Not enough funds"},
        {ChangeCurrentFactionCommand{.FactionName = "hermit"}, "is locked"},
        {InitializePlayerCommand{}, "already initialized"},
    };
    // Taken before the loop, so that the version and balance below cover all the refusals
    // together.
    const auto before = game.Session().GetPlayer(OperationSource::GameClient);
    for (const auto& [command, reason] : cases) {
        EXPECT_THAT(game.Refusal(command), HasSubstr(reason)) << command.Type().Name();
    }
    EXPECT_EQ(game.Session().GetPlayer(OperationSource::GameClient).Version, before.Version);
    EXPECT_EQ(game.Balance(Currencies::Soft), before.Value.Wallet().Get(Currencies::Soft));
}

TEST_F(HangarCommands, AWeaponMovedToAnotherSlotLeavesItsOldOne) {
    // Both ids are read before the move, because `WeaponId` reports whatever the slot holds at the
    // time.
    const int moved = WeaponId(0, 1);
    const int displaced = WeaponId(0, 2);
    game.Execute(EquipWeaponCommand{.CharacterId = RobotId(0), .WeaponId = moved, .WeaponSlotNumber = 2});

    EXPECT_EQ(WeaponId(0, 2), moved);
    // The two weapons are not swapped: the old slot ends up empty, and the displaced weapon is
    // still owned but no longer equipped.
    EXPECT_FALSE(RobotIn(0).TryGetWeaponBySlot(SlotNumber::First));
    EXPECT_FALSE(game.Player()->Weapons.GetWeapon(ItemId(displaced)).IsEquipped());
}

TEST_F(HangarCommands, ASlotIsUnlockedByIndexAndFilledByNumber) {
    BecomeRich();
    // Read after the grant, so the difference below is only what the two commands cost.
    const int silver = game.Balance(Currencies::Soft);
    // Index 3 here and number 4 in the next command are the same slot, which `RobotIn(3)` then
    // reads.
    game.Execute(UnlockDropTeamSlotCommand{.Faction = "vezavid", .SlotIndex = 3});
    game.Execute(BuyCharacterCommand{.CharacterDescriptionId = "Scout", .SlotNumber = 4});

    // Bought as "Scout" and found as "scout": the case of the id makes no difference.
    EXPECT_EQ(RobotIn(3).Description().Id, BlueprintId("scout"));
    // The unlock and the robot cost 24'000 together.
    EXPECT_EQ(game.Balance(Currencies::Soft), silver - 10'000 - 14'000);
}

TEST_F(HangarCommands, UpgradesRaiseTheRobotItsPerksAndItsBuiltInWeapon) {
    BecomeRich();
    game.Execute(UnlockFactionCommand{.faction = "empyreal"});
    EXPECT_EQ(game.Balance(AuxiliaryCurrencies::FactionUnlockToken), 1);
    // Keeps the robot's values from before the upgrades, for comparing hit points further down.
    const Model::Character fresh = RobotIn(1, Faction::Empyreal);
    const int id = fresh.Id().AsInt();

    game.Execute(UpgradeItemCommandV1{.ItemId = id});
    // The first upgrade goes through without a branch, but the next one needs a choice. The
    // refused attempt counts for nothing, so two successful upgrades end at level 3.
    EXPECT_THAT(game.Refusal(UpgradeItemCommandV1{.ItemId = id}), HasSubstr("Choice is required"));
    game.Execute(UpgradeItemCommandV1{.ItemId = id, .Branch = 2});

    const Model::Character brawler = RobotIn(1, Faction::Empyreal);
    EXPECT_EQ(brawler.Level(), 3);
    EXPECT_GT(brawler.Hp(), fresh.Hp());
    // Branch 2 at perk level 1, from the single choice made above.
    EXPECT_EQ(brawler.UpgradableTrait().GetPerksLevels(), (PerkLevelsByBranch{{2, 1}}));
    // The ability's weapon has risen to the robot's level. It cannot be destroyed by its own id,
    // and it disappears when its robot is destroyed below.
    const ItemId pulse = brawler.GetAbilityWeapons().at(0).WeaponId;
    EXPECT_EQ(game.Player()->Weapons.GetWeapon(pulse).Level(), 3);
    EXPECT_THAT(game.Refusal(DestroyItemCommand{.ItemId = pulse.AsInt()}), HasSubstr("not found"));

    game.Execute(DestroyItemCommand{.ItemId = id});
    EXPECT_FALSE(game.Player()->Weapons.TryGetWeapon(pulse));
    EXPECT_FALSE(game.Player()->DropTeams.GetSlot(Faction::Empyreal, 1).TryGetEquipment());
}

TEST_F(HangarCommands, RentIsFreeLimitedAndUndoneByARebuild) {
    BecomeRich();
    const int silver = game.Balance(Currencies::Soft);
    // The first robot and the second robot's first weapon are noted now, because the rentals that
    // follow take over their slots.
    const int ownRobot = RobotId(0);
    const int ownWeapon = WeaponId(1, 1);
    game.Execute(RentCharacterCommand{.SlotNumber = 1, .DescriptionId = "scout"});
    game.Execute(
        RentWeaponCommand{.DescriptionId = "vezavid_homingstation", .CharacterId = RobotId(1), .WeaponSlotNumber = 1});
    game.Execute(RentCharacterCommand{.SlotNumber = 3, .DescriptionId = "spitfire"});
    // Two robots and a weapon are on rent by now, and one more robot is refused.
    EXPECT_THAT(game.Refusal(RentCharacterCommand{.DescriptionId = "scout"}), HasSubstr("Rent limit"));
    EXPECT_EQ(game.Balance(Currencies::Soft), silver);

    // The spitfire rented into slot number 3, which is index 2. Buying it keeps its id, and from
    // then on it outlasts a rebuild.
    const int bought = RobotId(2);
    game.Execute(BuyRentedItemCommand{.ItemId = bought});
    game.Execute(RebuildHangarCommand{});

    // Only the purchase was paid for; renting and rebuilding cost nothing.
    EXPECT_EQ(game.Balance(Currencies::Soft), silver - 8000);
    // The rented scout and the rented weapon have given their places back to the player's own.
    EXPECT_EQ(RobotId(0), ownRobot);
    EXPECT_EQ(WeaponId(1, 1), ownWeapon);
    EXPECT_EQ(RobotId(2), bought);
    // The two robots of the start and the one bought; the rented scout is gone.
    EXPECT_EQ(game.Player()->Characters.size(), 3);
    // The weapons of a robot's ability come and go with the robot; of the others nothing is given away.
    const auto equippable = std::ranges::count_if(
        game.Player()->Weapons, [](const Weapon& weapon) { return !weapon.Description().IsAbility(); });
    // The first robot's two weapons and the second's three make 5, so the bought robot came
    // without any.
    EXPECT_EQ(equippable, 5) << "nothing is given away while a robot is armed";
}

TEST_F(HangarCommands, ARebuildArmsAPlayerWhoHasNothingLeft) {
    // Both loops walk the player as it was before the first command, while the commands destroy
    // what it lists.
    const auto before = game.Player();
    for (const Weapon& weapon : before->Weapons) {
        if (!weapon.Description().IsAbility()) { // those of a robot's ability go with the robot
            game.Execute(DestroyItemCommand{.ItemId = weapon.Id().AsInt()});
        }
    }
    for (const auto& robot : before->Characters) {
        game.Execute(DestroyItemCommand{.ItemId = robot.Id().AsInt()});
    }
    game.Execute(RebuildHangarCommand{});
    // With neither robots nor weapons left, the rebuild fills the first slot again with a robot
    // that carries two weapons.
    EXPECT_EQ(RobotIn(0).GetEquippedWeapons().size(), 2);
}

TEST_F(HangarCommands, ADeveloperSetsUpAWholeTeamButOnlyWhileCheatsAreAllowed) {
    SetupPlayerCommand setup;
    setup.FillWithExampleValues();
    const auto config = game.Player()->Config.Value;
    for (auto& team : setup.DropTeams) {
        // The example names robots that the shipped tables may lack, or arm them with more weapons than they carry.
        std::erase_if(team.Characters, [&](const auto& robot) {
            const auto description = config->Characters.find(BlueprintId(robot.Id));
            // The missing case must be tested first, as the end iterator cannot be dereferenced
            // for its weapon slots.
            return description == config->Characters.end() ||
                   robot.Weapons.size() > description->second->WeaponSlotsForEquipment.size();
        });
    }
    game.Execute(setup);
    // The third robot of the hermit team, as the index counts from 0.
    const Model::Character spitter = RobotIn(2, Faction::Hermit);
    EXPECT_EQ(spitter.Level(), 10);
    // The example chooses branches 1, 1 and 2; a shipped robot has two perk levels, so the third choice goes unused.
    EXPECT_EQ(spitter.UpgradableTrait().GetPerksLevels(), (PerkLevelsByBranch{{1, 2}}));

    MetaSetup::AllowCheats = false;
    // The flag is shared by the whole process, so it is restored however the test ends; otherwise
    // later tests would run with cheats forbidden.
    const ScopeExit allowAgain([] { MetaSetup::AllowCheats = true; });
    // The same command succeeded above, so the flag alone makes the difference.
    EXPECT_EQ(game.Refusal(setup), "Cheats are not allowed");
    EXPECT_EQ(game.Refusal(BanCommand{}), "Cheats are not allowed");
}

} // namespace
} // namespace Qel::Lumo::Backend
