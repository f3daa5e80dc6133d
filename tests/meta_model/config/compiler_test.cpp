/*
 * Checks the path of the game's tables from YAML to a loaded configuration, and the commands and
 * requirements that go with it. Many tests compile the shipped tables together with a small YAML
 * snippet and look at the error report or at the result. Others send a compiled configuration
 * through its wire form, or look up the text keys it names. Expected numbers and names come partly
 * from the shipped tables, so a change there can call for a change here.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/yaml.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/config/raw_tables.h"
#include "meta_model/config/validation_helpers.h"
#include "meta_model/economy/requirements_config.h"
#include "meta_model/support/shipped_config.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Gives an empty text when the tables compile, so an expected complaint then fails the match
// instead of reading errors that don't exist.
std::string ErrorsOf(const std::string& yaml) {
    const auto compiled = Testing::CompileShippedWith(yaml);
    return compiled.IsFail() ? RawTables::Report(compiled.Errors()) : "";
}

TEST(ConfigCompiler, ItsResultCrossesTheWireAndLoadsInBothForms) {
    const auto shipped = Testing::ShippedConfig();
    // The whole way of a configuration: source to DTO, DTO to MessagePack bytes, and back again.
    // Both forms below are loaded from the bytes, so whatever the wire drops is missing in them.
    const Bytes wire = ToMessagePack(ModelToDtoConverter::CreateGameConfigDto(shipped->Source, true));
    const GameConfig received = DtoToModelConverter::CreateGameConfig(FromMessagePack<GameConfigDto>(wire));

    const auto client = LumoGameConfig::CreateFrom(received, false);
    EXPECT_EQ(client->Quests->Quests.size(), shipped->Quests->Quests.size());
    EXPECT_EQ(client->Events.at(0).StartDate, DateTime(2026, 1, 1));
    EXPECT_EQ(client->Offers.at(0).Duration, TimeSpan::FromDays(3));

    const auto server = LumoGameConfig::CreateFrom(received, true);
    // The form loaded with `true` leaves out quests and offers, which the form loaded with `false`
    // above has.
    EXPECT_FALSE(server->Quests);
    EXPECT_TRUE(server->Offers.empty());
    // The two spellings "Scout" and "scout" must find the same character, since `at` throws for an
    // absent key.
    EXPECT_EQ(server->Characters.at(BlueprintId("Scout"))->Hp, shipped->Characters.at(BlueprintId("scout"))->Hp);
    EXPECT_EQ(server->TdmDuration(), shipped->TdmDuration());
    EXPECT_EQ(GameModeUtils::GetMaxPlayerCount(GameMode::BeaconRush, *server), 10);
}

TEST(ConfigCompiler, ReportsEveryErrorOfTheFirstGroupThatHasAny) {
    const std::string secondGroup = R"(
{id: leagues, rows: [{League: tin, Division: tin, Marks: 1, NameKey: tin, UnlockFactionLevel: 0}]}
---
{id: broken_reward, tags: [reward], rows: [{group/id: a, thing/category: Currency, thing/name: shells}]}
)";
    // Ends with a document separator so that the second group can be appended and still parse as
    // further documents.
    const std::string firstGroup = R"(
{id: moon, tags: [map], rows: [{Name: Moon, GameModes: "tdm, golf"}]}
---
{id: stick, tags: [weapon], rows: [{weight: Feather, power: 1}]}
---)";
    // Checking goes on within a group: the map's unknown mode and both faults of the weapon, its
    // weight and its missing damage, are reported together. The faulty leagues table stays
    // unmentioned until the first group has no errors.
    EXPECT_THAT(ErrorsOf(firstGroup + secondGroup),
                AllOf(HasSubstr("Unknown game mode: golf"), HasSubstr("Key=damage: Key not found"),
                      HasSubstr("Feather"), Not(HasSubstr("leagues"))));
    // The same tables on their own do get their complaints, so their absence above comes from the
    // grouping.
    EXPECT_THAT(ErrorsOf(secondGroup), AllOf(HasSubstr("id=leagues): Key=marks"), HasSubstr("id=broken_reward)")));
}

TEST(ConfigCompiler, RefusesTablesThatWouldFailLater) {
    // Each row pairs a snippet with a part of its complaint. Names are compared without regard to
    // case, so division "one" collides with "ONE" and sku "day" with "DAY". Levels must follow one
    // another, so 1 and 3 without 2 are a hole. An empty table can be an error too, as can a table
    // that lacks a needed row: the last complaint names a setting other than the one given.
    const std::pair<std::string, std::string> cases[] = {
        {R"({id: stick, tags: [weapon], rows: [{weight: Light, damage: "5", power: 1}]})",
         "Key=damage: Value is not an integer"},
        {"{id: crowd, tags: [bot, hermit], rows: [{Slot: 21, Character: Leaper}]}", "id=crowd): Key=slot"},
        {"{id: ghosts, tags: [bot, hermit], rows: [{Slot: 1, Character: Ghost}]}",
         "Character with id 'Ghost' not configured"},
        {"{id: gift, tags: [reward], rows: [{group/id: a, thing/category: WeaponUnlock}]}", "id=gift): Key=thing/name"},
        {"{id: daily_activity, rows: []}", "needs at least one entry"},
        {R"({id: leagues, rows: [{League: a, Division: one, Marks: 2, NameKey: a, UnlockFactionLevel: 0},
             {League: b, Division: ONE, Marks: 2, NameKey: b, Rewards: league_gold}]})",
         "Duplicate value: ONE"},
        {"{id: weekly_calendar, rows: [{Reward: calendar_gold, TimeFrame: 0s}]}", "longer than zero"},
        {"{id: tdm, rows: [{unlock/account/level: 99}]}", "Value (99) is greater than account levels count"},
        {"{id: account_progression, rows: [{rewardsContainer: account_early}]}",
         "should be equal to sum of faction levels"},
        {"{id: premium_calendar, tags: [weekly_calendar], rows: [{Reward: calendar_gold}]}",
         "Value required for subscription calendars"},
        {R"({id: subscriptions_shop, rows: [{subscriptionId: premium, duration: 1d, sku: day},
             {subscriptionId: premium, duration: 2d, sku: DAY}]})",
         "Sku already in use: DAY"},
        {"{id: Tutorial, rows: [{dropteam: tutorial_dropteam, MetaTutorialWeapon: 5}]}",
         "Key=metatutorialweapon: Value is not a string"},
        {"{id: hop, tags: [Jump], rows: [{level: 1}, {level: 3}]}", "hole or duplicate"},
        {"{id: post, tags: [Turret], rows: [{level: 1, weapons: stick}]}", "GameConfig: Parser"},
        {"{id: Settings, rows: [{name: TDM.Duration, value: 5m}]}", "migration.v0.98.bonus.hard"},
    };
    for (const auto& [yaml, complaint] : cases) {
        // The snippet is printed on a mismatch, as the loop would otherwise not tell which case
        // failed.
        EXPECT_THAT(ErrorsOf(yaml), HasSubstr(complaint)) << yaml;
    }
}

TEST(ConfigCompiler, ListsUnlockedContentAmongTheRewardsOfItsLevel) {
    // The snippet only says at which faction level the mode unlocks and lists no rewards; the
    // compiler has to add the unlock to that level.
    const auto config =
        Testing::ShippedConfigWith("{id: tdm, rows: [{unlock/faction/name: hermit, unlock/faction/level: 2}]}");
    const auto& levels = config->AccountProgression.Factions.at(Faction::Hermit).Entries;
    // Entries count from 0, so index 1 is level 2. Other rewards may stand beside these, which is
    // why the match asks only for a superset.
    EXPECT_THAT(levels.at(1).Rewards.GetAllThings(),
                testing::IsSupersetOf(RewardThings{RewardThingGameModeUnlock(GameMode::TeamDeathMatch),
                                                   RewardThingWeaponUnlock(BlueprintId("hermits_rocketburst"))}));
    EXPECT_THAT(levels.at(2).Rewards.GetAllThings(),
                testing::Contains(RewardThing(RewardThingDropTeamSlotUnlock(Faction::Hermit, 3))));
}

// Every kind of requirement is stored and read back in its order; a stored type that no kind has is refused where the
// configuration is read, so that no screen meets one.
TEST(RequirementsConfig, EveryKindIsReadBackAndAnUnknownTypeIsRefused) {
    const Blueprint target(BlueprintId("scout"), BundleSnapshot(), {});
    const Requirements stored{{AccountLevelRequirement{4}, FactionLevelRequirement{Faction::Hermit, 2},
                               PriceRequirement{{Currencies::Soft, 300}, CurrencyMoveReason::Null()}}};
    const Requirements read = RequirementsConfig::ExtractFromIntermediateConfig(
        target, RequirementsConfig::ConvertToIntermediateConfig(stored));
    // Stops the test on a wrong count, because the lines below index the entries.
    ASSERT_EQ(read.Entries.size(), 3U);
    // `std::get` throws if the entry holds another kind, so each of these lines checks the order
    // as well as the value.
    EXPECT_EQ(std::get<AccountLevelRequirement>(read.Entries[0]).Value, 4);
    EXPECT_EQ(std::get<FactionLevelRequirement>(read.Entries[1]).Faction, Faction::Hermit);
    EXPECT_EQ(std::get<FactionLevelRequirement>(read.Entries[1]).Value, 2);
    EXPECT_EQ(std::get<PriceRequirement>(read.Entries[2]).Value.Amount, 300);

    // Built by hand in the stored form, where entries are keyed by their index and carry a number
    // as their type. No kind has the number 7.
    const BundleSnapshot unknown{{0, BundleSnapshot{{"type", 7}, {"level", 1}}}};
    try {
        RequirementsConfig::ExtractFromIntermediateConfig(target, unknown);
        // Reached only if the unknown type was accepted.
        ADD_FAILURE() << "read";
    } catch (const FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Unknown requirement type: 7"));
    }
}

TEST(ShippedTables, NameOnlyTextsThatExist) {
    const auto config = Testing::ShippedConfig();
    const std::string file = "Localization/English.yaml";
    // The values are kept as raw documents, as only the keys matter here. `front` takes the first
    // YAML document of the file.
    const auto texts = FromDocument<std::map<std::string, Document>>(
        Yaml::ParseAll(Files::ReadText(Files::ContentFolder() / file), file).front());
    for (const QuestDescription& quest : config->Quests->Quests) {
        // The id is printed because the missing key alone would not lead to the quest that names
        // it.
        EXPECT_TRUE(texts.contains(quest.Text.LocKey)) << quest.Id;
    }
    for (const LeaguesDivision& division : config->Leagues->Divisions) {
        EXPECT_TRUE(texts.contains(division.LocalizationKeyForName)) << division.DivisionId.Value;
    }
}

TEST(RawTableFiles, NameTheLineOfEachFault) {
    const auto parsed =
        RawTables::Parse("a.yaml", "id: one\ncolumns: [x, y]\nrows:\n  - [1]\n---\nid: two\ncolour: red\n");
    ASSERT_TRUE(parsed.IsFail());
    EXPECT_THAT(RawTables::Report(parsed.Errors()),
                AllOf(HasSubstr("a.yaml:4"), HasSubstr("1 cells for 2 columns"), HasSubstr("a.yaml:7")));
}

TEST(TableDurations, AreSumsOfUnits) {
    // The parts are added up: 60 + 30 = 90 minutes.
    EXPECT_EQ(ValidationHelpers::TryParseTimeSpan("1h 30m"), TimeSpan::FromMinutes(90));
    // Guards against reading "250m" as minutes and tripping over the "s" that is left.
    EXPECT_EQ(ValidationHelpers::TryParseTimeSpan("250ms"), TimeSpan::FromMilliseconds(250));
    // Text that is no duration gives an empty result instead of an exception.
    EXPECT_FALSE(ValidationHelpers::TryParseTimeSpan("soon"));
}

TEST(MetaCommands, LeaveOutPlainZerosButNotPresentOptionals) {
    // The item id of 0 is left out, while the slot is written as 3 because index 2 is the third
    // slot, counted from 1.
    EXPECT_EQ(ToJson(EquipCharacterCommand::Create(ItemId(0), SlotNumber::FromIndex(2))), R"({"slotNumber":3})");
    // A branch of 0 is a choice that was made, so it must be written; leaving it out would read as
    // no branch given.
    EXPECT_EQ(ToJson(UpgradeItemCommandV1{.ItemId = 4, .Branch = 0}), R"({"itemId":4,"branch":0})");
    EXPECT_EQ(ToJson(SetLastViewedLevelUpCommand::ForAccount(3)), R"({"level":3})");
    // An absent amount reads as 1 and not as 0, so a command without that field still buys one.
    EXPECT_EQ(FromJson<BuyLootBoxShopSlotCommand>(R"({"slotId":"free"})").Amount, 1);
}

} // namespace
} // namespace Qel::Lumo::Meta::Model
