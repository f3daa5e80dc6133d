/*
 * Checks the game's own tables for mistakes that loading alone need not reveal. The first test
 * walks the raw tables with CollectAmounts; the others query the compiled configuration that
 * Testing::ShippedConfig() hands out. The first three also demand a minimum number of things
 * looked at, so a load that finds nothing cannot pass.
 */
#include <regex>

#include <gmock/gmock.h>

#include "meta_model/config/lumo_game_config.h"
#include "meta_model/config/raw_tables.h"
#include "meta_model/economy/sequences.h"
#include "meta_model/support/shipped_config.h"

namespace Qel::Lumo::Meta::Model {
namespace {

/// Every cell of a table row whose key ends in "amount", nested bundles included, as "key=value".
void CollectAmounts(const BundleSnapshot& row, const std::string& prefix, std::vector<std::string>& amounts) {
    for (const auto& [key, value] : row) {
        const std::string name = prefix + key.ToString();
        // A nested bundle is not a value itself; its key only lengthens the prefix. A cell
        // `amount` in a bundle `price` of a table `shop` comes out as "shop: price/amount=5".
        if (const auto nested = value.TryGetAsBundleSnapshot()) {
            CollectAmounts(*nested, name + "/", amounts);
        } else if (Text::ToLower(name).ends_with("amount")) {
            // A cell that does not read as an integer is recorded as 0, so the price test rejects
            // it along with the real zeros.
            amounts.push_back(Format("{0}={1}", name, value.TryGetAsInt().GetOrElse(0)));
        }
    }
}

TEST(ShippedTables, AskNoPriceThatTheWalletWouldRefuse) {
    // The wallet moves only positive amounts, so a price of 0 could never be paid.
    std::vector<std::string> amounts;
    for (const auto& source : RawTables::Load(RawTables::ShippedFolder()).Model()) {
        for (const Blueprint& table : source.Model.Blueprints) {
            for (const BundleSnapshot& row : table.DataList()) {
                CollectAmounts(row, table.Id().Value() + ": ", amounts);
            }
        }
    }
    ASSERT_GT(amounts.size(), 50);
    // The equals sign and the end anchor tie the pattern to the whole value: "=0" and "=-5" are
    // refused, while "=10" passes although it ends in 0.
    EXPECT_THAT(amounts, testing::Each(testing::Not(testing::ContainsRegex("=(0|-[0-9]+)$"))));
}

TEST(ShippedTables, NameThingsInTheirExpressionsInLowerCase) {
    const auto config = Testing::ShippedConfig();
    std::vector<std::string> scripts;
    for (const QuestDescription& quest : config->Quests->Quests) {
        for (const auto* script : {&quest.GrantCondition, &quest.ActivateCondition, &quest.CounterSource}) {
            scripts.push_back(script->SourceCode());
        }
    }
    for (const OfferDescription& offer : config->Offers) {
        for (const auto& script : {offer.ActivateCondition, offer.InvalidateCondition}) {
            scripts.push_back(script.Map(&ScriptDescriptor::SourceCode).GetOrElse(""));
        }
    }
    // Group 1 is the text between two quote marks of either kind, so 'Daily' yields Daily, which
    // differs from its lower-case form and fails.
    const std::regex quoted(R"(['"]([^'"]*)['"])");
    int names = 0;
    for (const std::string& script : scripts) {
        for (auto match = std::sregex_iterator(script.begin(), script.end(), quoted); match != std::sregex_iterator();
             ++match) {
            EXPECT_EQ((*match)[1].str(), Text::ToLower((*match)[1].str())) << script;
            ++names;
        }
    }
    EXPECT_GT(names, 5);
}

TEST(ShippedTables, GiveNoQuestMoreRewardsThanItsCardShows) {
    // A quest's card has two places for rewards; the faction experience is shown apart from them.
    std::vector<std::string> overfull;
    const auto config = Testing::ShippedConfig();
    for (const QuestDescription& quest : config->Quests->Quests) {
        const RewardThings things = quest.Rewards.GetAllThings();
        // Two rewards plus faction experience pass; a third reward of another kind makes the count
        // 3 and lists the quest.
        if (std::ranges::count_if(things, [](const RewardThing& thing) {
                return !std::holds_alternative<RewardThingFactionExp>(thing);
            }) > 2) {
            overfull.push_back(quest.Id);
        }
    }
    EXPECT_GT(config->Quests->Quests.size(), 10U);
    EXPECT_THAT(overfull, testing::IsEmpty());
}

TEST(ShippedTables, HoldAWholeFirstConfiguration) {
    const auto config = Testing::ShippedConfig();
    EXPECT_EQ(config->Tutorial.BotsOnlyBattles, Some(std::numeric_limits<std::int32_t>::max()))
        << "every battle is against bots, so no matchmaker is needed";

    std::map<Faction, int> weapons;
    std::map<Faction, int> robots;
    std::map<Faction, int> botTeams;
    for (const auto& [id, weapon] : config->Weapons) {
        // Abilities sit in the same collection and would spoil the count. The faction is
        // dereferenced at once, so a weapon must have one.
        if (!weapon->IsAbility()) {
            ++weapons[*weapon->Faction];
        }
    }
    for (const auto& [id, robot] : config->Characters) {
        ++robots[*robot->Faction];
    }
    for (const auto& [name, team] : config->PredefinedDropTeams) {
        botTeams[team.Faction] += team.UsedForBots ? 1 : 0;
    }
    int weaponCount = 0;
    for (const Faction faction : Faction::All) {
        SCOPED_TRACE(faction.Name());
        // A faction without an entry reads as 0 here and fails the check, while at() below throws
        // if its slots are missing.
        EXPECT_GE(weapons[faction], 3);
        EXPECT_GE(robots[faction], 2);
        EXPECT_GE(botTeams[faction], 1);
        EXPECT_EQ(config->DropTeams.FactionSlots.at(faction).size(), 5);
        weaponCount += weapons[faction];
    }
    // The checks above are minimums; this total is exact, so adding or removing a weapon in the
    // tables has to be matched here.
    EXPECT_EQ(weaponCount, 10);

    // The other factions open with tokens, which only account levels hand out.
    int tokens = 0;
    for (const auto& level : config->AccountProgression.Entries) {
        for (const RewardThing& thing : level.Rewards.GetAllThings()) {
            tokens += std::holds_alternative<RewardThingFactionUnlockToken>(thing) ? 1 : 0;
        }
    }
    // One token is needed for each faction that is not open from the start: with three factions
    // and one of them open, two tokens. std::ssize keeps the subtraction signed, like the counter.
    EXPECT_EQ(tokens, std::ssize(Faction::All) - std::ssize(config->TypedSettings.InitialFactions));
    EXPECT_FALSE(config->Settings.Find("startingCurrency.hard")) << "gold comes from rewards alone";

    EXPECT_FALSE(config->WeeklyCalendars.empty());
    EXPECT_FALSE(config->LootBoxShop.Slots.empty());
    EXPECT_FALSE(config->Offers.empty());
    EXPECT_FALSE(config->Subscriptions.Entries.empty());
    EXPECT_FALSE(config->Leagues->Divisions.empty());
    EXPECT_FALSE(config->Maps.size() == 0);
    EXPECT_THAT(Mapped(config->Quests->Groups, &QuestGroupDescription::Id),
                testing::IsSupersetOf({"daily_quests", "weekly_quests"}));
}

} // namespace
} // namespace Qel::Lumo::Meta::Model
