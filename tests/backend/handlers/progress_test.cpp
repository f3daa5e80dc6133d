/*
 * Runs player commands and battle reports against a MetaGame and checks the quests, rewards, shop,
 * calendars and offers that come out. Small helpers build table text, which a test hands to the
 * MetaGame constructor or to Publish, and further helpers read state back through game.Player().
 * The clock stands under the test's control, and work that depends on the date shows up when the
 * player is next asked for. Hence the bare game.Player() calls after a clock change. Two tests
 * skip MetaGame's player and write to a blank one, and the last one compiles a folder of tables.
 */
#include <fstream>

#include <gmock/gmock.h>

#include "backend/expressions/compile_tables.h"
#include "backend/support/meta_game.h"
#include "base/files.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/sequences.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Model;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::MetaGame;

/// A table of rewards that gives one thing.
std::string Gift(std::string_view id, std::string_view category, std::string_view name, int quantity) {
    // Doubled braces come out of Format as single ones. The text starts with a document separator,
    // so tables can be joined with a plain +, or passed on their own.
    return Format("\n---\n{{id: {0}, tags: [reward], rows: [{{group/id: a, thing/category: {1}, thing/name: {2}, "
                  "thing/quantity: {3}}}]}}",
                  id, category, name, quantity);
}

/// Leaves one daily quest: destroy five robots for 7 gold.
std::string DailyHunt(std::string_view groupColumns = "") {
    // The extra columns land inside the row's braces right after bag/capacity, so they must begin
    // with a comma, as in ", disabled: true". The bag is named by the tag `hunt`, which the one
    // quest carries; with a capacity of 1 the group is then full.
    return Format(R"(
{{id: daily_quests, tags: [quest_group], rows: [{{schedule/period: Daily, bag/quests: hunt, bag/capacity: 1{0}}}]}}
---
{{id: hunt, tags: [quest, hunt], rows: [{{grant/condition: "true", activate/condition: "true", counter/source: Kills(),
  counter/target: 5, reward: bounty, icon: kill, loc/key: hunt}}]}})",
                  groupColumns) +
           Gift("bounty", "Currency", "hard", 7);
}

/// A quest of the bag `bag` that counts kills and may always be granted.
std::string Chore(std::string_view id, std::string_view bag, std::string_view columns = "") {
    // The bag name becomes a tag of the quest, which is how a group's bag/quests column finds it.
    // As in the daily quest, extra columns must begin with a comma. The text opens with a
    // separator, so it has to follow another table.
    return Format(R"(
---
{{id: {0}, tags: [quest, {1}], rows: [{{grant/condition: "true", activate/condition: "true", grant/trigger: Any,
  counter/source: Kills(), counter/target: 5, reward: main_reward, icon: kill, loc/key: hunt{2}}}]}})",
                  id, bag, columns);
}

// The kills are booked under one character; the quests here count with a plain Kills() and so take
// them whichever robot made them.
QuestStatisticModel Kills(std::uint32_t count, GameResultKind kind = GameResultKind::BattleFinished) {
    return {.kills = {{.character = "spitfire", .value = count}}, .gameResultKind = kind};
}

// Asks the game for the player anew on each call, so the quest reflects the latest command and
// clock.
PlayerQuest Quest(MetaGame& game, const std::string& id) {
    return game.Player()->QuestsManager.GetQuest(id);
}

std::vector<std::string> QuestsIn(MetaGame& game, const std::string& groupId) {
    return Mapped(game.Player()->QuestsManager.Quests().InGroup(groupId), &PlayerQuest::Id);
}

/// One attribute of each analytics event of that name, oldest first.
std::vector<std::string> Tracked(MetaGame& game, std::string_view name, const BundleKey& attribute) {
    // Reads the events still waiting to be sent. No test in this group of tests removes sent ones,
    // so the list reaches back to the start of the game.
    std::vector<std::string> values;
    for (const auto& event : game.Player()->Analytics.GetNotSentEvents({})) {
        if (event.Name == name) {
            values.push_back(event.Attrs[attribute].ToString());
        }
    }
    return values;
}

/// Writable, and known to no server.
Player BlankPlayer() {
    return {PlayerId("blank"), {}, std::make_shared<EventsRegistry>(false)};
}

void GrantExp(MetaGame& game, int amount) {
    game.Execute(GrantFactionExpCheatCommand::Create(Faction::Vezavid, amount, false));
}

// Containers are numbered from 2, since the first threshold leads to the second level: {100, 250}
// gives Exp 100 with vezavid_level_2 and Exp 250 with vezavid_level_3. The comma left after the
// last row is allowed in a YAML flow list.
std::string VezavidLevels(std::initializer_list<int> thresholds) {
    std::string rows;
    int level = 2;
    for (const int exp : thresholds) {
        rows += Format("{{Exp: {0}, rewardsContainer: vezavid_level_{1}}}, ", exp, level++);
    }
    return "{id: vezavid_progression, rows: [" + rows + "]}";
}

// 90 + 200 = 290 experience passes 100 and 250 in one grant. Level() counts from zero, so two
// thresholds passed read as 2, although the reward containers are numbered 2 and 3.
TEST(Progression, CrossingTwoLevelsGivesFactionRewardsBeforeAccountRewards) {
    MetaGame game(VezavidLevels({100, 250, 450, 500, 600, 700, 800, 900, 1000}));
    GrantExp(game, 90);
    GrantExp(game, 200);
    EXPECT_EQ(game.Player()->AccountProgression[Faction::Vezavid].Level(), 2);
    // Both faction rewards come before both account rewards; the order is not faction, account,
    // faction, account.
    EXPECT_THAT(Tracked(game, "reward_received", "source"),
                ElementsAre("level_up_faction", "level_up_faction", "level_up_account", "level_up_account"));

    // Experience stops at the last threshold: 290 + 5000 is cut to 1000. With no next level left,
    // the progress reads as full instead of dividing by nothing.
    GrantExp(game, 5000);
    EXPECT_EQ(game.Player()->AccountProgression[Faction::Vezavid].TotalExp(), 1000);
    EXPECT_EQ(game.Player()->AccountProgression[Faction::Vezavid].ProgressToNextLevel(), 1);
}

// The reward for the first level is itself experience: 100 + 250 = 350. The payment thus lifts the
// player again while a level-up is being handled, and the account must still pay 10 gold for each
// of its two levels, 20 in sum.
TEST(Progression, ALevelMayRewardExperienceOfItsOwnFaction) {
    MetaGame game(Gift("vezavid_level_2", "FactionExp", "vezavid", 250));
    GrantExp(game, 100);
    EXPECT_EQ(game.Player()->AccountProgression[Faction::Vezavid].TotalExp(), 350);
    EXPECT_EQ(game.Player()->AccountProgression.Level(), 2);
    EXPECT_EQ(game.Balance(Currencies::Hard), 20) << "each account level pays once";
}

// No command runs between Publish and the checks: loading the player under the new tables is
// enough. The 90 experience lies past the new first threshold of 50, so one account level and its
// 10 gold are due.
TEST(Progression, LoweredThresholdsRaiseThePlayerAtTheNextOperation) {
    MetaGame game;
    GrantExp(game, 90);
    game.Publish(VezavidLevels({50, 250, 450, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(game.Player()->AccountProgression.Level(), 1);
    EXPECT_EQ(game.Balance(Currencies::Hard), 10);
}

// The table knows only branch 1, yet the second upgrade asks for 2. The number is stored as given
// and not mapped to the sole branch, which is why the perk of branch 1 stays at 0.
TEST(Upgrades, ASingleBranchTakesTheChosenNumberUnchanged) {
    MetaGame game(
        "{id: Spitfire_PerkProgression, tags: [PerkProgression], rows: [{Unit: Spitfire, Branch: 1, Level: 1}]}");
    game.Execute(GrantCurrencyAndFactionExpCommand{.Amount = 10'000});
    const auto spitfire = *game.Player()->Characters.begin();
    game.Execute(UpgradeItemCommandV1::Create(spitfire));
    game.Execute(UpgradeItemCommandV1::Create(spitfire, 2));
    // `spitfire` is a copy from before the upgrades, so the trait is looked up again by id at each
    // use.
    const auto trait = [&] { return game.Player()->Characters.GetCharacter(spitfire.Id()).UpgradableTrait(); };
    EXPECT_EQ(trait().GetUpgradeBranch(trait().Level()), Some(2));
    EXPECT_EQ(trait().GetPerkLevel(1), 0) << "the choice was not the one branch";
}

// The same battle is reported twice, first when the player leaves and then at its end, with the
// same 2 kills. The second report must add the victory without adding the rest again: one battle,
// 100 experience, and a counter of 2 rather than 4.
TEST(BattleResults, AnEarlyLeaverIsCountedOnceAndStillWins) {
    MetaGame game(DailyHunt());
    game.Report(Kills(2, GameResultKind::EarlyResult));
    auto outcome = Kills(2, GameResultKind::BattleFinishedWithEarlyResult);
    outcome.isWinner = true;
    game.Report(outcome);

    EXPECT_EQ(game.Player()->BattlesCount(), 1);
    EXPECT_EQ(game.Player()->AccountProgression[Faction::Vezavid].TotalExp(), 100);
    EXPECT_EQ(Quest(game, "hunt").CounterValue(), 2);
    EXPECT_EQ(Quest(game, "pay_victory").State(), QuestState::CanCollect);
}

// The transaction must be kept even though the result holds no entry for this player; only the
// effects on the player are left out.
TEST(BattleResults, AreStoredEvenWhenTheyListSomeoneElse) {
    MetaGame game;
    const TransactionId battleId("battle");
    game.Session().ExecuteCommand(OperationSource::GameServer, battleId,
                                  SaveGameResultCommand{.GameStatistics = {{.playerId = "other"}}});
    EXPECT_TRUE(game.Session().FindTransaction(battleId));
    EXPECT_EQ(game.Player()->BattlesCount(), 0);
}

// Two reports of 3 kills make 6, past the target of 5, so the quest is complete but unclaimed when
// the day ends.
TEST(Quests, MidnightClaimsACompletedDailyQuestAndRenewsIt) {
    MetaGame game(DailyHunt());
    game.Report(Kills(3));
    game.Report(Kills(3));
    EXPECT_EQ(Quest(game, "hunt").State(), QuestState::CanCollect);
    // Read after the battles, so that the difference below is the bounty of 7 alone.
    const int gold = game.Balance(Currencies::Hard);

    // This is exactly midnight UTC. The next load pays the finished quest and, as it is the only
    // one in its bag, grants it afresh with a counter of 0.
    game.Clock.SetUtcNow(game.Clock.UtcNow().Date().AddDays(1));
    EXPECT_EQ(game.Balance(Currencies::Hard), gold + 7);
    EXPECT_EQ(Quest(game, "hunt").State(), QuestState::Active);
    EXPECT_EQ(Quest(game, "hunt").CounterValue(), 0);
    EXPECT_EQ(game.Player()->QuestsManager.GetUnclaimedQuests().size(), 1);

    // Confirming just empties the list of quests claimed for the player. The gold was paid at
    // midnight and must not be paid again here.
    game.Execute(ConfirmAutoClaimedQuestsCommand{});
    EXPECT_TRUE(game.Player()->QuestsManager.GetUnclaimedQuests().empty());
    EXPECT_EQ(game.Balance(Currencies::Hard), gold + 7);
}

TEST(Quests, BattlePayComesBackAndTheMainChainMovesOn) {
    MetaGame game;
    game.Report();
    // Taken after the battle, so what the battle itself paid stays out of the sum below.
    const int silver = game.Balance(Currencies::Soft);
    game.Execute(ClaimQuestRewardCommand{.QuestIds = {"pay_vezavid", "main_first_battle"}});

    EXPECT_EQ(game.Balance(Currencies::Soft), silver + 500 + 1000);
    EXPECT_EQ(Quest(game, "pay_vezavid").State(), QuestState::Active);
    EXPECT_EQ(Quest(game, "main_upgrade_robot").State(), QuestState::Active);
    // Both second claims fail for different reasons: the battle pay has begun anew and is not
    // complete, while the first main quest is already done with.
    EXPECT_NE(game.Refusal(ClaimQuestRewardCommand{.QuestId = "pay_vezavid"}), "");
    EXPECT_NE(game.Refusal(ClaimQuestRewardCommand{.QuestId = "main_first_battle"}), "");
}

TEST(Quests, ADayHasOneReRollAndItsClaimsEarnThePredictedActivityReward) {
    MetaGame game;
    // Leaves out the quest for subscribers, which takes part in neither the re-roll nor the count
    // of three.
    const auto daily = [&game] {
        auto quests = game.Player()->QuestsManager.Quests().InGroup("daily_quests");
        std::erase_if(quests, [](const PlayerQuest& quest) { return quest.Description().SubscriptionRequired; });
        return Mapped(quests, &PlayerQuest::Id);
    };
    const std::string unwanted = daily().at(0);
    game.Execute(ReRollQuestCommand{.QuestId = unwanted});
    // The replaced quest leaves at once and another takes its place, so there are still three. The
    // day's single re-roll is now used up.
    EXPECT_THAT(daily(), testing::AllOf(testing::SizeIs(3), testing::Not(testing::Contains(unwanted))));
    EXPECT_THAT(game.Refusal(ReRollQuestCommand{.QuestId = daily().at(0)}), HasSubstr("reached max value"));

    // The list is built once, before the loop starts, so claims made inside it do not change what
    // is walked over.
    for (const std::string& id : daily()) {
        game.Execute(CompleteQuestCheatCommand{.QuestId = id});
        game.Execute(ClaimQuestRewardCommand{.QuestId = id});
    }
    // A player obtained earlier keeps its old state while later commands run. That makes `before`
    // the wallet to compare with, and `step` the prediction made ahead of the claim.
    const auto before = game.Player();
    const auto step = before->QuestsManager.ActivityRewards().at("daily_activity").GetCurrentState();
    game.Execute(ClaimQuestActivityRewardCommand::Create(step, false));
    // Stops the test here if the count is off; with an empty prediction the loop below would check
    // nothing. std::get throws if a reward is not a currency.
    ASSERT_EQ(step.GetPredictedRewardThings().size(), 2);
    for (const RewardThing& thing : step.GetPredictedRewardThings()) {
        const auto& [currency, amount] = std::get<RewardThingCurrency>(thing);
        EXPECT_EQ(game.Balance(currency), before->Wallet.Get(currency) + amount);
    }

    // Completion does not need a subscription, but the claim does.
    game.Execute(CompleteQuestCheatCommand{.QuestId = "daily_premium_battles"});
    EXPECT_EQ(game.Refusal(ClaimQuestRewardCommand{.QuestId = "daily_premium_battles"}), "No subscription");
}

// The bag holds two quests and the group shows one. A claimed quest may not come straight back, so
// the two take turns over the four rounds. Waiting longer must not add a second one.
TEST(Quests, ARecyclingGroupRefillsAtOnceWithAnotherQuest) {
    MetaGame game(
        "{id: chores, tags: [quest_group], rows: [{behavior: Recycling, bag/quests: chore, bag/capacity: 1}]}" +
        Chore("sweep", "chore") + Chore("dust", "chore"));
    for (int round = 0; round < 4; ++round) {
        const std::string done = QuestsIn(game, "chores").at(0);
        game.Report(Kills(5));
        game.Execute(ClaimQuestRewardCommand{.QuestId = done});
        EXPECT_THAT(QuestsIn(game, "chores"), ElementsAre(testing::Ne(done)));
    }
    game.Clock.Advance(TimeSpan::FromMinutes(6));
    EXPECT_EQ(QuestsIn(game, "chores").size(), 1) << "a full bag takes no more";
}

// Four quests share one uniqueness group, and two rows with a capacity of 2 compete for it. The
// row listed first wins: ordinary quests then fill both places, while a subscriber quest takes the
// group alone. In either order the second row gets nothing.
TEST(Quests, AUniquenessGroupHoldsOrdinaryQuestsOrOneForSubscribers) {
    const auto grantedFrom = [](std::string_view firstBag, std::string_view secondBag) {
        MetaGame game(Format("{{id: chores, tags: [quest_group], rows: [{{schedule/period: Daily, bag/quests: {0}, "
                             "bag/capacity: 2}}, {{bag/quests: {1}, bag/capacity: 2}}]}}",
                             firstBag, secondBag) +
                      Chore("sweep", "plain", ", uniquenessGroup: 77") +
                      Chore("dust", "plain", ", uniquenessGroup: 77") +
                      Chore("gild", "fancy", ", uniquenessGroup: 77, subscription: true") +
                      Chore("gloss", "fancy", ", uniquenessGroup: 77, subscription: true"));
        // The second day shows that the first one's quests gave up their places.
        game.Clock.Advance(TimeSpan::FromDays(1));
        return QuestsIn(game, "chores");
    };
    EXPECT_THAT(grantedFrom("plain", "fancy"), ElementsAre("sweep", "dust"));
    EXPECT_THAT(grantedFrom("fancy", "plain"), ElementsAre(testing::AnyOf("gild", "gloss")));
}

// A capacity of 0 means no limit here, so the event hands out the whole bag of three. A claimed
// quest is not granted a second time while the event runs.
TEST(Quests, AnEventGrantsAllItsQuestsOnceAndPaysTheCompletedOnesAtItsEnd) {
    MetaGame game(R"(
{id: fair, tags: [event], rows: [{start: !utc 2026-01-06, end: !utc 2026-01-07}]}
---
{id: fair_quests, tags: [quest_group], rows: [{eventId: fair, bag/quests: stall, bag/capacity: 0}]})" +
                  Chore("claimed", "stall") + Chore("forgotten", "stall") + Chore("ignored", "stall"));
    EXPECT_THAT(QuestsIn(game, "fair_quests"), ElementsAre());
    game.Clock.SetUtcNow(DateTime(2026, 1, 6));
    // Loads the player so that the event's start takes effect before the cheat commands look for
    // its quests.
    game.Player();
    game.Execute(CompleteQuestCheatCommand{.QuestId = "claimed"});
    game.Execute(CompleteQuestCheatCommand{.QuestId = "forgotten"});
    game.Execute(ClaimQuestRewardCommand{.QuestId = "claimed"});
    EXPECT_THAT(QuestsIn(game, "fair_quests"), ElementsAre("forgotten", "ignored"));

    // The end moment no longer belongs to the event. Of the three quests only `forgotten` was
    // complete and unclaimed, so it alone is listed; `claimed` was paid already and `ignored`
    // earned nothing.
    game.Clock.SetUtcNow(DateTime(2026, 1, 7));
    EXPECT_THAT(QuestsIn(game, "fair_quests"), ElementsAre());
    EXPECT_THAT(Mapped(game.Player()->QuestsManager.GetUnclaimedQuests(), &QuestDescription::Id),
                ElementsAre("forgotten"));
}

TEST(Quests, OnlyTheServerClearsAwayADisabledGroup) {
    MetaGame game(DailyHunt());
    // Held from before the new tables, so its raw data still has the quest as active.
    const auto stale = game.Player();
    game.Publish(DailyHunt(", disabled: true"));
    const auto current = game.Player();

    // Old data under the new configuration is what a client sees first. Building a view does not
    // clear the quest; loading the player through the game does.
    const LumoPlayer clientView(stale->Raw, current->Config);
    EXPECT_EQ(clientView.QuestsManager.GetQuest("hunt").State(), QuestState::Active);
    EXPECT_EQ(current->QuestsManager.GetQuest("hunt").State(), QuestState::Free);
}

TEST(Leagues, ADivisionPaysOnlyTheFirstTimeItIsReached) {
    MetaGame game;
    GrantExp(game, 300);
    EXPECT_EQ(game.Player()->Leagues.GetPlayerDivision()->LeaguesMarks, 1);
    game.Report({.isWinner = true});
    game.Report({.isWinner = true});
    EXPECT_EQ(game.Player()->Leagues.GetPlayerDivision()->Division.DivisionId.Value, "bronze_2");
    const int gold = game.Balance(Currencies::Hard);

    // Drops the player far down, then gives back enough marks to climb again. Divisions reached
    // before pay nothing the second time; the next 4 marks lead to a new one, which pays 10.
    game.Execute(LeaguesApplyMarksCheatCommand{.MarksCount = -100});
    game.Execute(LeaguesApplyMarksCheatCommand{.MarksCount = 4});
    EXPECT_EQ(game.Balance(Currencies::Hard), gold);
    game.Execute(LeaguesApplyMarksCheatCommand{.MarksCount = 4});
    EXPECT_EQ(game.Balance(Currencies::Hard), gold + 10);
}

// Seven boxes are paid for at 50 each, 350 gold in seven separate charges, and two more come on
// top. The first of the nine is the slot's fixed first reward.
TEST(LootBoxes, SevenBoxesOpenNineAndTheReplayEqualsTheGrant) {
    MetaGame game;
    game.Execute(GrantCurrencyCheatCommand{.Currency = "hard", .Amount = 1000});
    const auto before = game.Player();
    game.Execute(BuyLootBoxShopSlotCommand{.SlotId = "gold", .Amount = 7});

    const auto boxes = game.Player()->LootBoxShop.GetLastGrantedRewardsInGroup("gold");
    EXPECT_EQ(boxes.size(), 9);
    EXPECT_EQ(boxes.front(), before->LootBoxShop.GetSlot("gold").Description().FirstReward->GetAllThings());
    EXPECT_EQ(std::ranges::count(Tracked(game, "hard_currency", "value"), "-50"), 7);
    // The stored boxes are merged and compared with the wallet's growth, so what is shown
    // afterwards must be what was granted. The sum holds only while no box contains gold, since
    // the price is not subtracted here.
    for (const RewardThing& thing : RewardsContainerExtensions::Merge(boxes).GetAllThings()) {
        const auto& [currency, amount] = std::get<RewardThingCurrency>(thing);
        EXPECT_EQ(game.Balance(currency), before->Wallet.Get(currency) + amount) << currency.Name();
    }
    EXPECT_THAT(game.Refusal(BuyLootBoxShopSlotCommand{.SlotId = "gold", .Amount = -3}), HasSubstr("in range"));
    EXPECT_THAT(game.Refusal(BuyLootBoxShopSlotCommand{.SlotId = "gold", .Amount = 11}), HasSubstr("in range"));
}

// The game shows no advertisement, so the boxes meant for one are never given.
TEST(LootBoxes, ALimitedSlotGivesItsFreeBoxesAndThenWaitsADay) {
    MetaGame game(
        R"({id: loot_box_shop, rows: [{slotId: free, rarity: Tier1, reward: box_free, maxAmountPerOnePurchase: 1,
                      limit/count: 1, limit/adCount: 1}]})");
    // Refusal really runs the command and gives empty text when it is accepted. The first plain
    // claim therefore uses up the one free box, and the repeat is turned down.
    const BuyLootBoxShopSlotCommand plain{.SlotId = "free"};
    const BuyLootBoxShopSlotCommand watched{.SlotId = "free", .VideoAdTrackId = "ad"};
    EXPECT_EQ(game.Refusal(watched), "No video advertisement was watched");
    EXPECT_EQ(game.Refusal(plain), "");
    EXPECT_EQ(game.Refusal(plain), "There are no more available purchases left");
    EXPECT_EQ(game.Refusal(watched), "No video advertisement was watched");
    // One hour past a full day, so the limit has been lifted.
    game.Clock.Advance(TimeSpan::FromHours(25));
    EXPECT_EQ(game.Refusal(plain), "");
}

TEST(Calendars, AMissedDayRestartsTheWeekUnlessASubscriptionCoveredIt) {
    const auto streakAfterAbsence = [](bool subscribed) {
        MetaGame game;
        EXPECT_EQ(game.Refusal(ClaimWeeklyCalendarRewardsCommand::Create("premium_calendar")), "No subscription");
        if (subscribed) {
            // The two runs differ in this experience alone: reaching 1600 is how the player comes
            // by a subscription.
            GrantExp(game, 1600);
        }
        game.Execute(ClaimWeeklyCalendarRewardsCommand::Create("weekly_calendar"));
        EXPECT_NE(game.Refusal(ClaimWeeklyCalendarRewardsCommand::Create("weekly_calendar")), "");
        // More than two days pass, so at least one whole day goes by without a claim.
        // Unsubscribed, the streak starts again at 1; a subscription fills the gap and the streak
        // reads 3.
        game.Clock.Advance(TimeSpan::FromHours(50));
        return game.Player()->WeeklyCalendar()->Streak();
    };
    EXPECT_EQ(streakAfterAbsence(false), 1);
    EXPECT_EQ(streakAfterAbsence(true), 3);
}

// The event touches two days, so the third row is never due.
TEST(Calendars, AnEventGrantsEachDayOnce) {
    MetaGame game(R"(
{id: fair, tags: [event], rows: [{start: !utc 2026-01-06, end: !utc 2026-01-07T12:00:00}]}
---
{id: fair_days, tags: [weekly_calendar], rows: [{eventId: fair, Reward: first}, {Reward: second}, {Reward: second}]})" +
                  Gift("first", "Currency", "hard", 1) + Gift("second", "Currency", "hard", 10));
    const auto claim = ClaimWeeklyCalendarRewardsCommand::Create("fair_days");
    EXPECT_THAT(game.Refusal(claim), HasSubstr("has not started"));
    game.Clock.SetUtcNow(DateTime(2026, 1, 6));
    game.Player();
    game.Execute(claim);

    game.Clock.SetUtcNow(DateTime(2026, 1, 9));
    game.Player();
    // After the event's end the ordinary claim is refused, but this one still pays the missed
    // second day. The sum is 1 + 10 = 11; paying the third row too would make 21.
    game.Execute(ClaimContinuousWeeklyCalendarRewardsCommand::Create("fair_days"));
    EXPECT_NE(game.Refusal(claim), "");
    EXPECT_EQ(game.Balance(Currencies::Hard), 11);
}

TEST(Offers, ComeWithTheirConditionAndRunOutForGood) {
    MetaGame game;
    // The starter offer; the season's and the subscription's come with other conditions.
    const auto offered = [&game] {
        return std::ranges::count_if(game.Player()->OffersManager.GetActiveOffers(game.Clock.UtcNow()),
                                     [](const ActiveOffer& offer) { return offer.Id() == "starter_offer"; });
    };
    EXPECT_EQ(offered(), 0);
    GrantExp(game, 1000);
    EXPECT_EQ(offered(), 1);
    // The experience that brought the offer is still there, yet the offer is gone. Its return
    // after the reset shows that a stored record held it back and not the condition.
    game.Clock.Advance(TimeSpan::FromDays(4));
    EXPECT_EQ(offered(), 0);
    game.Execute(ResetOffersCheatCommand{});
    EXPECT_EQ(offered(), 1);
}

TEST(Offers, AShowingNamedManyTimesIsMarkedOnce) {
    // As found: 40,000 marks of one offer in a command, which every later load of the player replayed.
    MetaGame game;
    GrantExp(game, 1000);
    // The event count for a single name is the yardstick; 40,000 copies of that name must produce
    // no more than that.
    const std::size_t once = game.Execute(MarkOfferAsShowedCommand{{}, {"starter_offer"}}).Events.size();
    game.Clock.Advance(TimeSpan::FromMinutes(1));
    const std::vector<std::string> often(40000, "starter_offer");
    EXPECT_EQ(game.Execute(MarkOfferAsShowedCommand{{}, often}).Events.size(), once);
}

TEST(RateUs, StartsAfreshOncePerCampaignWhenTheLastShowingIsOldEnough) {
    const Player player = BlankPlayer();
    const RateUs rateUs(player);
    const DateTime shownAt(2026, 1, 1);
    RateUsSettings settings;
    // Captures the settings by reference, so raising the version further down changes what the
    // next call sees.
    const auto showsAfter = [&](int days) {
        rateUs.TryReactivate(settings, shownAt.AddDays(days));
        return rateUs.ShowCount();
    };
    rateUs.IncShowsCount(12, shownAt);
    rateUs.Complete(settings);
    // Sixty days are long enough, but without a new campaign version nothing starts over.
    EXPECT_EQ(showsAfter(60), 1);

    ++settings.ReactivationVersion;
    // With a new version the age decides: 29 days are too few and 30 suffice, which clears both
    // the count and the completion. The last check then waits 60 days in vain, because this
    // version has been used.
    EXPECT_EQ(showsAfter(29), 1);
    EXPECT_EQ(showsAfter(30), 0);
    EXPECT_FALSE(rateUs.Completed());
    rateUs.IncShowsCount(12, shownAt);
    EXPECT_EQ(showsAfter(60), 1);
}

TEST(Compensation, IsKeptUntilConfirmedAndReadWithoutWriting) {
    EXPECT_FALSE(MetaGame().Player()->Migration098Compensation());

    const Player player = BlankPlayer();
    V098Compensation::Set(player, V098Compensation::Amounts{{Currencies::Soft, 100}});
    EXPECT_EQ(V098Compensation::Get(player)->at(Currencies::Soft), 100);
    // Setting an empty value removes the record, so Get returns nothing at all instead of an empty
    // map.
    V098Compensation::Set(player, {});
    EXPECT_FALSE(V098Compensation::Get(player));
}

TEST(Retention, IsTrackedOnceOnEachSignificantDay) {
    MetaGame game;
    // Sixteen half days make eight days with two loads on each, so a day tracked per load would
    // appear twice. Days such as 2 and 4 must leave no event.
    for (int halfDay = 0; halfDay < 16; ++halfDay) {
        game.Clock.Advance(TimeSpan::FromHours(12));
        game.Player();
    }
    EXPECT_THAT(Tracked(game, "ret", "day"), ElementsAre("1", "3", "7"));
}

TEST(Quests, ExpressionsThatNameUnknownThingsDoNotCompile) {
    TemporaryFolder folder;
    // The shipped tables are copied first, so the faulty file is compiled among working ones and
    // the shipped folder stays untouched.
    std::filesystem::copy(RawTables::ShippedFolder(), folder.Path(), std::filesystem::copy_options::recursive);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the tables are read. The row has two faults: an unknown content id and an expression that
    // breaks off. Both must appear in one message, so compiling may not stop at the first.
    std::ofstream(folder.Path() / "odd.yaml")
        << R"lua({id: odd, tags: [quest], rows: [{grant/condition: "HasContent('ghost')",
        activate/condition: "AccountLevel >", counter/source: Kills(), counter/target: 1, reward: main_reward, icon: a, loc/key: a}]})lua";
    EXPECT_THAT(Testing::ThrownMessage([&] { CompileTables(folder.Path()); }),
                testing::AllOf(HasSubstr("odd.yaml"), HasSubstr("HasContent(ghost): content with such id not found"),
                               HasSubstr("Script execution failed")));
}

} // namespace
} // namespace Qel::Lumo::Backend
