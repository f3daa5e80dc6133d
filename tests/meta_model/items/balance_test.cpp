/*
 * Checks how a level and the chosen perks decide the values of items and abilities, and that the
 * shipped robots and drop teams hold together. Most tests compile small YAML tables over the
 * shipped ones, find an entry by its id and ask for a value at a level with a set of perk levels.
 * PerkLevels counts branches from 0 while the tables count them from 1, so {0, 2} means branch 1
 * at level 2. A perk's value wins over the level's, and a cell left empty lets the one beneath
 * show through.
 */
#include <gmock/gmock.h>

#include "meta_model/items/abilities/drop_item_abilities.h"
#include "meta_model/items/abilities/life_steal.h"
#include "meta_model/items/abilities/movement_abilities.h"
#include "meta_model/items/attributes.h"
#include "meta_model/support/shipped_config.h"
#include "support/throws.h"

namespace Qel::Lumo::Meta::Model {
namespace {

TEST(ItemAttributes, APerkOverridesALevelWhichOverridesTheBase) {
    const auto config = Testing::ShippedConfigWith(R"(
{id: stick, tags: [weapon, hermit], rows: [{weight: Light, damage: 10, power: 1}]}
---
id: stick_levels
tags: [Progression]
columns: [Unit, Level, TokenKind, TokenAmount, Currency, CurrencyAmount, Damage]
rows: [[stick, 2, StatUp, 1, soft, 1, 20], [~, 3, Perk, 1, soft, 1, ~], [~, 4, StatUp, 1, soft, 1, 40]]
---
id: stick_perks
tags: [PerkProgression]
columns: [Unit, Branch, Level, Damage]
rows: [[stick, 1, 1, ~], [~, 1, 2, 120], [~, 2, 1, 210], [~, 2, 2, ~]]
)");
    const auto damage = [&](int level, const PerkLevels& perks) {
        return UpgradableItemDescriptionTraitLogic::GetActualValue(*config->FindItem(BlueprintId("stick")), level,
                                                                   perks, AttributDefinition::Int("damage", -1));
    };
    EXPECT_EQ(damage(1, {}), 10);
    // Level 3 leaves its damage blank, so the 20 of level 2 still holds.
    EXPECT_EQ(damage(3, {}), 20);
    // Levels past the last row read as the last one, level 4 with 40.
    EXPECT_EQ(damage(99, {}), 40);
    // Branch 1 has no damage at level 1, so the level's own 40 shows through.
    EXPECT_EQ(damage(4, {{0, 1}}), 40);
    // Perk level 9 is cut to the branch's last entry, which is blank, and the search falls back to
    // the 210 of perk level 1.
    EXPECT_EQ(damage(4, {{1, 9}}), 210);
    // Both branches offer a damage, 120 and 210; the earlier branch wins, not the larger value.
    EXPECT_EQ(damage(4, {{0, 2}, {1, 1}}), 120);
}

TEST(AbilityBalance, APerkLevelBeyondItsBranchReadsTheLastEntry) {
    const auto config = Testing::ShippedConfigWith(R"(
{id: hop, tags: [Jump], rows: [{level: 1, jump_height: 5}, {level: 2, jump_height: 6, sequential: false}]}
---
{id: hop_perks, rows: [{branch: 1, level: 1, jump_height: 0}, {branch: 2, level: 1, charge_count: 4}]}
)");
    const auto hop = config->Abilities.FindAbility(BlueprintId("hop"))->Get(Jump::Progression);
    using Main = JumpConfigDto::MainEntry;
    using Perk = JumpConfigDto::PerkEntry;
    // Branch 2 sets no jump height, so the 6 of main level 2 is read.
    EXPECT_EQ(hop.For(2, {{1, 7}}).Get(&Main::JumpHeight, &Perk::JumpHeight), 6);
    EXPECT_EQ(hop.For(2, {{1, 7}}).Get(&Main::ChargeCount, &Perk::ChargeCount), 4);
    EXPECT_EQ(hop.For(2, {{0, 7}}).Get(&Main::JumpHeight, &Perk::JumpHeight), 0) << "a zero survives storing";
    EXPECT_FALSE(hop.For(2, {}).Get(&Main::IsSequential, &Perk::IsSequential)) << "and so does a false";
    // Main levels are not cut to the last row as perk levels are: hop has two, so level 3 throws.
    EXPECT_THROW(hop.For(3, {}).Get(&Main::JumpHeight, &Perk::JumpHeight), InvalidOperationException);
}

TEST(AbilityBalance, IsSharedOnceParsedForEachStoredText) {
    const auto config = Testing::ShippedConfigWith(R"(
{id: hop, tags: [Jump], rows: [{level: 1, jump_height: 5}]}
---
{id: leap, tags: [Jump], rows: [{level: 1, jump_height: 8}]}
---
{id: bound, tags: [Jump], rows: [{level: 1, jump_height: 5}]}
)");
    const auto shared = [&](const char* id) {
        return config->Abilities.FindAbility(BlueprintId(id))->Get(Jump::SharedProgression);
    };
    const auto height = [](const auto& table) {
        return table->For(1, {}).Get(&JumpConfigDto::MainEntry::JumpHeight, &JumpConfigDto::PerkEntry::JumpHeight);
    };
    // The first handle is kept so that the second lookup can be compared with it.
    const auto hop = shared("hop");
    EXPECT_EQ(shared("hop"), hop);
    EXPECT_EQ(height(hop), 5);
    EXPECT_EQ(height(shared("leap")), 8) << "another text is a record of its own";
    EXPECT_EQ(height(shared("bound")), 5);
}

TEST(AbilityBalance, EachKindIsFoundByItsTagAndFillsInItsDefaults) {
    const std::pair<std::string, std::string> cases[] = {
        {"Invisibility", R"("secondDuration":5)"}, {"Daruvi", R"("hitVfx":"DaruviAbilityHit")"},
        {"TransportMode", R"("maxSpeed":25)"},     {"Hank", R"("temporaryHp":100000)"},
        {"WallShield", R"("hitPoints":85000)"},    {"HealingStation", R"("poolAmount":100000)"},
    };
    std::string yaml;
    for (const auto& [kind, stored] : cases) {
        // Each case becomes a YAML document of its own whose row gives nothing but the level, so
        // the fragments expected below must come from the kind's defaults. Doubled braces are
        // literal ones to Format.
        yaml += Format("---\n{{id: plain_{0}, tags: [{0}], rows: [{{level: 1}}]}}\n", kind);
    }
    const auto config = Testing::ShippedConfigWith(yaml);
    for (const auto& [kind, stored] : cases) {
        const auto ability = config->Abilities.FindAbility(BlueprintId("plain_" + kind));
        ASSERT_TRUE(ability) << kind;
        EXPECT_EQ(ability->AbilityKind, AbilityKind::GetByName(kind));
        EXPECT_THAT(ability->AbilityBlueprint["dto"].AsString(), testing::HasSubstr(stored));
    }
}

TEST(AbilityBalance, APerkReplacesATurretsWeapons) {
    const auto config = Testing::ShippedConfigWith(R"(
{id: post, tags: [Turret], rows: [{level: 1, weapons: "Vezavid_Chaingun;Vezavid_FlakCannon"}]}
---
{id: post_perks, rows: [{branch: 1, level: 1, weapons: Vezavid_HeavyChaingun}, {branch: 2, level: 1, life_time: 9}]}
)");
    const auto post = config->Abilities.FindAbility(BlueprintId("post"))->Get(TurretAbility::Progression);
    const auto weapons = [&post](const PerkLevels& perks) {
        return post.For(1, perks).Get(&TurretConfigDto::MainEntry::Weapons, &TurretConfigDto::PerkEntry::Weapons);
    };
    EXPECT_EQ(weapons({{1, 1}}), (IdList{"Vezavid_Chaingun", "Vezavid_FlakCannon"}));
    // The perk's list takes the place of the level's two weapons and is not added to them.
    EXPECT_EQ(weapons({{0, 1}}), IdList{"Vezavid_HeavyChaingun"});
}

TEST(AbilityBalance, ADestructionPerkOfLifeStealNeedsAllItsValues) {
    // The text lands just before the row's closing brace, so the same perk can be compiled without
    // its last column and with it.
    const auto compile = [](std::string_view lastColumn) {
        return Testing::ShippedConfigWith(Format(R"(
{{id: leech, tags: [LifeSteal], rows: [{{level: 1, life_steal_percent: 0.1}}]}}
---
{{id: leech_perks, rows: [{{branch: 1, level: 1, specialization: Destruction, additional_damage_percent: 0.5,
  additional_damage_delay: 2{0}}}]}})",
                                                 lastColumn));
    };
    EXPECT_THAT(Testing::ThrownMessage([&] { return compile(""); }), testing::HasSubstr("no disable life attribute"));

    // A false counts as a value given: what the row needs is the column, not a particular setting.
    const auto config = compile(", disable_life_steal: false");
    const auto leech = config->Abilities.FindAbility(BlueprintId("leech"))->Get(LifeStealAbility::Progression);
    EXPECT_EQ(leech.For(1, {{0, 1}}).GetFromBranches(&LifeStealPerkValues::AdditionalDamagePercent), 0.5F);
    EXPECT_FALSE(leech.For(1, {{0, 1}}).GetFromBranches(&LifeStealPerkValues::DisableLifeSteal));
}

TEST(ShippedRobots, HaveAnAbilityRowForEveryLevelAndTwoFullBranches) {
    const auto config = Testing::ShippedConfig();
    for (const auto& [id, robot] : config->Characters) {
        SCOPED_TRACE(id.Value());
        const auto& levels = robot->Progression;
        // Each perk level of the robot gives one choice, and the first branch must hold exactly as
        // many entries as there are choices.
        const auto choices =
            std::ranges::count(levels.Entries, UpgradeKind::Perk, &UpgradableItemDescription::Entry::Kind);
        ASSERT_EQ(levels.PerksProgressions.size(), 2);
        EXPECT_EQ(std::ssize(levels.PerksProgressions[0].Entries), choices);
        for (const BlueprintId& abilityId : robot->Abilities) {
            // An ability that no table configures (the swarm's) keeps its template's settings at every level.
            const Maybe<AbilityDescription> ability = config->Abilities.FindAbility(abilityId);
            if (!ability.HasValue()) {
                continue;
            }
            const std::string stored = ability->AbilityBlueprint["dto"].AsString();
            // The comma closes the number: without it a top level of 1 would also be found in
            // "level":10.
            EXPECT_THAT(stored, testing::HasSubstr(Format("\"level\":{0},", levels.MaxLevel)));
        }
    }
}

TEST(ShippedDropTeams, CarryOnlyWeaponsThatFit) {
    const auto config = Testing::ShippedConfig();
    for (const auto& [name, team] : config->PredefinedDropTeams) {
        // Members belongs to the temporary that Restore returns. Reading the member directly
        // extends that temporary's life over the loop; going through a function that returns a
        // reference need not.
        for (const auto& [slot, member] : MatchedPlayerDropTeam::Restore(team.DropTeam.Data).Members) {
            const auto& robot = *config->Characters.at(member.Character.Id());
            for (const auto& [weaponSlot, weapon] : member.Weapons) {
                // The weights must be equal: a light weapon in a heavier slot fails too.
                EXPECT_EQ(robot.FindAnySlot(weaponSlot)->Weight, config->Weapons.at(weapon.Id())->Weight) << name;
            }
        }
    }
}

} // namespace
} // namespace Qel::Lumo::Meta::Model
