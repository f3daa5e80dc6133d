/*
 * Checks how the levels of robots and weapons are described for the upgrade screen and when an
 * upgrade carries a branch. The first test parses hand-made bundles straight into descriptions.
 * The others build items from the shipped config through the `UpgradeLevels` fixture, which writes
 * a history of branch choices into an item, and then ask the upgrade helpers about a given level.
 * That history decides both the item's next level and how far each perk branch has come.
 */
#include <gmock/gmock.h>

#include "client/lobby/flow/upgrade_item_states.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/upgrade_descriptions.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_engine/model/events_registry.h"
#include "meta_engine/model/player.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/items/character.h"
#include "meta_model/support/shipped_config.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using Engine::BundleSnapshot;
using Engine::BundleTable;
using Param = UpgradeBranchDescription::ParamDescription;

// Builds a list as a table keyed 0, 1, 2 and so on: the size before each insertion is the next
// free index. Two elements end up under 0 and 1.
BundleSnapshot ListOf(std::initializer_list<BundleSnapshot> elements) {
    BundleTable table;
    for (const BundleSnapshot& element : elements) {
        table.Add(static_cast<int>(table.size()), element);
    }
    return BundleSnapshot(std::move(table));
}

// Flattens each text to its key and arguments, such as `armour(12)`, so that a failed comparison
// is readable. An empty place becomes `missing` and keeps its position in the list.
std::vector<std::string> Texts(const std::vector<Maybe<Model::LocalizableText>>& texts) {
    std::vector<std::string> keys;
    for (const auto& text : texts) {
        keys.push_back(text ? text->LocKey + "(" + Join(",", text->LocArgs) + ")" : "missing");
    }
    return keys;
}

// Writes a row as header and range, with `-` for an end that is not given: a speed with only a
// minimum of 9.5 reads `speed:9.5..-`. A row that is absent altogether becomes `missing`.
std::vector<std::string> Rows(const std::vector<Maybe<Param>>& params) {
    std::vector<std::string> rows;
    for (const auto& param : params) {
        rows.push_back(param ? param->HeaderLocKey + ":" + param->MinValue.GetOrElse("-") + ".." +
                                   param->MaxValue.GetOrElse("-")
                             : "missing");
    }
    return rows;
}

// One bundle and what its parse must give: `arguments` are the description's parameters, `params`
// and `buffs` are in the forms of `Rows` and `Texts`, and `errors` is the number of errors logged.
struct ParseCase {
    std::string name;
    BundleSnapshot bundle;
    std::vector<std::string> arguments;
    std::vector<std::string> params;
    std::vector<std::string> buffs;
    int errors = 0;
};

// What a level's "ui." keys say, and how gaps and odd values come out: logged, never fatal.
TEST(UpgradeBranchDescriptions, ReadTheUiKeysAndTurnGapsIntoEmptyPlaces) {
    // The counts decide how many places there are, but gaps differ by kind. Three arguments with
    // one element give `first` and two empty texts, with an error for each gap. A buff or row
    // beyond the end of its list comes out as `missing` and logs nothing. A list without its
    // count, or a count without its list, gives no places and no error. Numbers lose a needless
    // fraction, so 2.0 reads `2`.
    const std::vector<ParseCase> cases = {
        {"no ui keys", {{"hp", 100}}, {}, {}, {}},
        {"an argument count past its elements",
         {{"ui.descriptionParamCount", 3}, {"ui.descriptionParam[0]", "first"}},
         {"first", "", ""},
         {},
         {},
         2},
        {"numbers as text",
         {{"ui.descriptionParamCount", 4},
          {"ui.descriptionParam[0]", 1.5},
          {"ui.descriptionParam[1]", 2.0},
          {"ui.descriptionParam[2]", 0.25},
          {"ui.descriptionParam[3]", 7}},
         {"1.5", "2", "0.25", "7"},
         {},
         {}},
        {"a boolean argument", {{"ui.descriptionParamCount", 1}, {"ui.descriptionParam[0]", true}}, {""}, {}, {}, 1},
        {"a mistyped count", {{"ui.descriptionParamCount", "two"}}, {}, {}, {}, 1},
        {"a buff count past its list",
         {{"ui.buffCount", 2}, {"ui.buff", ListOf({{{"locKey", "armour"}, {"paramCount", 1}, {"param[0]", 12}}})}},
         {},
         {},
         {"armour(12)", "missing"}},
        {"buffs counted but not listed", {{"ui.buffCount", 2}}, {}, {}, {}},
        {"rows without their count", {{"ui.param", ListOf({{{"header", "hp"}}, {{"header", "speed"}}})}}, {}, {}, {}},
        {"a count without rows", {{"ui.paramCount", 2}}, {}, {}, {}},
        {"rows with and without ends",
         {{"ui.paramCount", 3},
          {"ui.param",
           ListOf({{{"header", "hp"}, {"min", 23000}, {"max", 24200}}, {{"header", "speed"}, {"min", 9.5}}})}},
         {},
         {"hp:23000..24200", "speed:9.5..-", "missing"},
         {}},
    };
    for (const ParseCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Made anew for every case and before the parse, so that errors of one case are not
        // counted in another.
        Testing::LogGuard log;
        const UpgradeBranchDescription description = *UpgradeBranchDescription::Parse(each.bundle);
        EXPECT_EQ(description.DescriptionParams, each.arguments);
        EXPECT_EQ(Rows(description.Params), each.params);
        EXPECT_EQ(Texts(description.BuffsLocKeys), each.buffs);
        // None of the cases has a key for debuffs, so this list must stay empty throughout.
        EXPECT_TRUE(description.DeBuffsLocKeys.empty());
        EXPECT_EQ(log.TakeErrors(""), each.errors);
    }
    // Title and description come through as localization keys, not as translated text.
    const UpgradeBranchDescription titled = *UpgradeBranchDescription::Parse(
        {{"ui.title", "perk_hermit_0"}, {"ui.description", "upgrade_perk_description"}});
    EXPECT_EQ(titled.TitleLocKey, "perk_hermit_0");
    EXPECT_EQ(titled.DescriptionLocKey, "upgrade_perk_description");
}

/// Robots and weapons of the shipped tables, at the levels a test gives them, outside any player's wallet.
class UpgradeLevels : public testing::Test {
protected:
    /// The chaingun gets a perk level with a single branch.
    UpgradeLevels()
        : config(Testing::ShippedConfigWith(R"(
id: Vezavid_Chaingun_Progression
tags: [Progression]
columns: [Unit, Level, TokenKind, TokenAmount, Currency, CurrencyAmount]
rows: [[Vezavid_Chaingun, 2, Perk, 5, soft, 500], [~, 3, StatUp, 8, soft, 800]]
---
id: Vezavid_Chaingun_PerkProgression
tags: [PerkProgression]
columns: [Unit, Branch, Level, ui.title]
rows: [[Vezavid_Chaingun, 1, 1, perk_weapon]]
)")),
          player(Engine::PlayerId("p1"), {config->Source, Engine::Version(1)},
                 std::make_shared<Engine::EventsRegistry>(false)) {}

    /// `branches` lists the choice at each level from 2 on, 0 for none.
    Model::Character Robot(std::string_view id, const std::vector<int>& branches) const {
        // An unknown id fails at once, since `at` throws on the description lookup. The history is
        // written after `Init` and before the model is built, so the returned robot stands on an
        // item that already has its choices.
        const Engine::Item item = player.Items().NewFrom(Engine::BlueprintId(id));
        const auto& description = config->Characters.at(Engine::BlueprintId(id));
        Model::Character::Init(item, description);
        WriteHistory(item, branches);
        return {item, description, true};
    }

    Model::Weapon Weapon(std::string_view id) const {
        // No history is written here, so a weapon from this helper is a fresh one whose next level
        // is 2.
        const Engine::Item item = player.Items().NewFrom(Engine::BlueprintId(id));
        const auto& description = config->Weapons.at(Engine::BlueprintId(id));
        Model::Weapon::Init(item, description);
        return {item, description, true};
    }

    // Entry i belongs to level i + 2, because the first upgrade leads to level 2. `{0, 2, 0, 0}`
    // records branch 2 at level 3 and no choice at levels 2, 4 and 5, which leaves the robot at
    // level 5.
    static void WriteHistory(const Engine::Item& item, const std::vector<int>& branches) {
        const Engine::Bundle history;
        for (std::size_t i = 0; i < branches.size(); ++i) {
            history.Set(static_cast<int>(i) + 2, branches[i]);
        }
        item.Set("upd_hist", history);
    }

    // Must stay declared before `player`: members are initialized in the order of their
    // declaration, and the player is built from `config->Source`.
    std::shared_ptr<const Model::LumoGameConfig> config;
    Engine::Player player;
};

// The shipped robots' levels read as the screens show them: a stat-up level with its figures, a perk level with both
// branches at the perk level that each would reach, and an ultimate level with nothing.
TEST_F(UpgradeLevels, ShippedRobotsDescribeEveryKindOfLevel) {
    const Model::Character fresh = Robot("scout", {});
    const UpgradeBranchesDescription statUp = GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(fresh, 2);
    ASSERT_TRUE(statUp.First.HasValue());
    EXPECT_FALSE(statUp.Second.HasValue());
    // At a stat-up level these two are the item's own level and its highest one. At a perk level
    // the same fields hold the perk level of the branch and the number of branches.
    EXPECT_EQ(statUp.First->Level, 2);
    EXPECT_EQ(statUp.First->MaxLevel, 10);
    EXPECT_EQ(statUp.First->Description.TitleLocKey, "upgrade_statup_title");
    EXPECT_EQ(Rows(statUp.First->Description.Params), std::vector<std::string>{"hangar_param_hp:23000..24200"});

    // Branch 2 taken at level 3: at level 6 it reaches its second perk level, branch 1 its first.
    const Model::Character scout = Robot("scout", {0, 2, 0, 0});
    const UpgradeBranchesDescription perk = GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(scout, 6);
    ASSERT_TRUE(perk.First.HasValue() && perk.Second.HasValue());
    // Branch 1 has not been taken, so choosing it at level 6 gives perk level 1. Branch 2 was
    // taken once, at level 3, so it would reach 1 + 1 = 2.
    EXPECT_EQ(perk.First->Level, 1);
    EXPECT_EQ(perk.Second->Level, 2);
    EXPECT_EQ(perk.First->MaxLevel, 2) << "the number of branches";
    EXPECT_EQ(perk.First->Description.TitleLocKey, "perk_vezavid_0");
    EXPECT_EQ(Rows(perk.Second->Description.Params), std::vector<std::string>{"hangar_param_Speed:-..13.6"});
    EXPECT_TRUE(UpgradableItemExtensions::HasBranchSelection(scout, 6));
    EXPECT_EQ(UpgradableItemExtensions::GetSelectedBranchAtLevel(scout, 3), Maybe<int>(2));
    // The history holds a 0 for level 2, which reads as no selection and not as a branch numbered
    // 0.
    EXPECT_EQ(UpgradableItemExtensions::GetSelectedBranchAtLevel(scout, 2), Maybe<int>());
    EXPECT_EQ(UpgradableItemExtensions::GetPerkLevelAtMoment(scout, 3, 1), 1) << "had branch 1 been chosen there";
    // The choice at the level asked about is itself counted, so branch 2 stands at 1 at level 3,
    // not at 0.
    EXPECT_EQ(UpgradableItemExtensions::GetPerkLevelAtMoment(scout, 3, 2), 1);

    // The robot has only reached level 5; the level described is the one passed in, whether or not
    // it comes next.
    const UpgradeBranchesDescription ultimate =
        GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(scout, 10);
    EXPECT_FALSE(ultimate.First.HasValue() || ultimate.Second.HasValue());
}

// The health that a level brings reads on the upgrade screen as the armory's and the hangar's rows write it, before
// and after, so that one value has one form wherever it shows: 27000, not 27 000.
TEST_F(UpgradeLevels, TheUpgradeScreenWritesARobotsHealthAsItsStatRowsDo) {
    const ParameterView health{.name = "hp", .displayUnits = false};
    int rows = 0;
    for (const auto& [id, description] : config->Characters) {
        const Model::Character robot = Robot(id.Value(), {});
        // The expected text: the health at a level with no perks chosen, written by the formatter
        // of the stat rows and not by the upgrade screen's code.
        const auto healthAt = [&](int level) {
            return GuiControllerParamsComponent::GetCustomValueText(
                health, *Model::UpgradableItemDescriptionTraitLogic::GetActualValue(*description, level, {},
                                                                                    health.CustomParameterKey()));
        };
        for (int level = 2; level <= 10; ++level) {
            const UpgradeBranchesDescription levels =
                GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(robot, level);
            // Leaves out levels that describe nothing, such as the ultimate one, and levels that
            // offer two branches.
            if (!levels.First || levels.Second) {
                continue;
            }
            for (const Maybe<Param>& param : levels.First->Description.Params) {
                if (param && param->HeaderLocKey == "hangar_param_hp") {
                    SCOPED_TRACE(id.Value() + " level " + ToText(level));
                    // A row runs from the level before to the level described. For the scout at
                    // level 2 that is 23000 to 24200.
                    EXPECT_EQ(param->MinValue.GetOrElse("-"), healthAt(level - 1));
                    EXPECT_EQ(param->MaxValue.GetOrElse("-"), healthAt(level));
                    EXPECT_THAT(levels.First->Description.DescriptionParams, testing::ElementsAre(healthAt(level)));
                    ++rows;
                }
            }
        }
    }
    // Without this count the test would pass even if no health row were ever found, for instance
    // after a change of the header's key.
    EXPECT_GT(rows, 50) << "the stat-up levels of every robot";
}

// Only a perk level sends a branch, and only one with two branches asks which is given up: an ultimate level, a
// stat-up level and a single-branch perk level upgrade at once.
TEST_F(UpgradeLevels, OnlyAPerkLevelTakesABranchAndOnlyATwoBranchOneAsks) {
    struct Case {
        std::string name;
        Model::Character robot;
        bool asks;
        Maybe<int> sent;
    };
    // The length of the history sets the next level. One entry leaves the robot at level 2 with
    // the perk level 3 ahead, and two entries put the stat-up level 4 next. Eight entries reach
    // level 9, just before the ultimate level 10, and nine reach level 10, with nothing left to
    // upgrade.
    const std::vector<Case> robots = {
        {"the first perk level", Robot("scout", {0}), true, 2},
        {"a stat-up level", Robot("scout", {0, 1}), false, {}},
        {"the ultimate level", Robot("scout", {0, 1, 0, 0, 2, 0, 0, 0}), false, {}},
        {"the last level reached", Robot("scout", {0, 1, 0, 0, 2, 0, 0, 0, 0}), false, {}},
    };
    for (const Case& each : robots) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(UpgradeBranchRules::NeedsConfirmation(each.robot), each.asks);
        // Branch 2 is offered in each case, but it comes back only at the perk level. Elsewhere
        // the result is empty, so a leftover pick is not sent along.
        EXPECT_EQ(UpgradeBranchRules::BranchToSend(each.robot, 2), each.sent);
    }

    // The rows added by the fixture make level 2 of the chaingun a perk level with branch 1 alone.
    // There is nothing to choose or confirm, yet the upgrade must still name branch 1.
    const Model::Weapon chaingun = Weapon("vezavid_chaingun");
    EXPECT_FALSE(UpgradableItemExtensions::HasBranchSelection(chaingun, 2));
    EXPECT_FALSE(UpgradeBranchRules::NeedsConfirmation(chaingun));
    EXPECT_EQ(UpgradeBranchRules::BranchToSend(chaingun, 1), Maybe<int>(1));
    const UpgradeBranchesDescription single =
        GuiControllerUpgradeItemUtils::GetCurrentBranchesDescriptions(chaingun, 2);
    ASSERT_TRUE(single.First.HasValue());
    EXPECT_FALSE(single.Second.HasValue());
    EXPECT_EQ(single.First->Description.TitleLocKey, "perk_weapon");
}

} // namespace
} // namespace Qel::Lumo::Client
