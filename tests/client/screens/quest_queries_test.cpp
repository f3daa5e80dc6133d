/*
 * Checks the order in which quests are shown and the answers of the query helpers around them.
 * Some quests come from an in-process game and change through reports and cheat commands, others
 * are built by hand around a description and never granted. Both order tests use a stable sort, so
 * quests that a comparer holds equal keep the order they came in, and the expected lists count on
 * that. The last test covers redirects, group and event lookups and the progress of activity
 * rewards.
 */
#include <gmock/gmock.h>

#include "client/meta/player_providers.h"
#include "client/meta/player_storage.h"
#include "client/screens/quest_queries.h"
#include "client/support/offline_player.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/sequences.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {
namespace {

using Model::PlayerQuest;
using Model::QuestState;
using Testing::MetaGame;

/// Today's chores: "needs" wants a subscription and ten kills, "plain" two kills.
const char* const Chores = R"(
{id: daily_quests, tags: [quest_group], rows: [{schedule/period: Daily, bag/quests: chore, bag/capacity: 2}]}
---
{id: needs, tags: [quest, chore], rows: [{grant/condition: "true", activate/condition: "true", counter/source: Kills(),
  counter/target: 10, reward: daily_reward, icon: kill, loc/key: hunt, subscription: true}]}
---
{id: plain, tags: [quest, chore], rows: [{grant/condition: "true", activate/condition: "true", counter/source: Kills(),
  counter/target: 2, reward: daily_reward, icon: kill, loc/key: hunt}]}
)";

/// The chores in the subscription order.
std::vector<std::string> Ordered(MetaGame& game) {
    const OfflinePlayer player(game);
    // Only the filter on the state narrows the list: quests that are neither active nor
    // collectable drop out, while the other three accept everything.
    std::vector<PlayerQuest> quests = QuestsManagerExtensions::GetQuests(
        player.PlayerState().QuestsManager, [](auto) { return true; }, [](auto&) { return true; },
        [](QuestState state) { return state == QuestState::Active || state == QuestState::CanCollect; },
        [](auto&) { return true; });
    // The game holds more quests than the two chores (the last test finds some of "first_season"
    // with the same setup), so the rest are dropped to keep the expected lists at two ids.
    std::erase_if(quests, [](const PlayerQuest& quest) { return quest.Id() != "needs" && quest.Id() != "plain"; });
    std::ranges::stable_sort(quests, QuestsComparerBySubscription(player));
    return Model::Mapped(quests, &PlayerQuest::Id);
}

// Takes the same two chores from both active, to one collectable, to both collectable, and then
// changes the player instead of a quest.
TEST(QuestOrder, CollectableFirstThenWhatASubscriberMayCollect) {
    MetaGame game(Chores);
    // Both chores count kills, so one kill moves both and finishes neither: 1 of 10 and 1 of 2.
    game.Report({.kills = {{.character = "spitfire", .value = 1}}});
    // Both active: the one that needs a subscription first, though it has gone less far (0.1 against 0.5).
    EXPECT_THAT(Ordered(game), testing::ElementsAre("needs", "plain"));
    // "plain" can now be collected while "needs" is still at 1 of 10, so the state outweighs the
    // subscription.
    game.Execute(Model::CompleteQuestCheatCommand{.QuestId = "plain"});
    EXPECT_THAT(Ordered(game), testing::ElementsAre("plain", "needs"));
    // With both complete, "needs" stays behind, although it leads while both are active.
    game.Execute(Model::CompleteQuestCheatCommand{.QuestId = "needs"});
    EXPECT_THAT(Ordered(game), testing::ElementsAre("plain", "needs"));
    // No quest is touched here, yet the order turns round: the comparer also weighs what the
    // player has reached, which is why it is built from the player.
    game.Execute(Model::GrantFactionExpCheatCommand::Create(Model::Faction::Vezavid, 1600, false));
    EXPECT_THAT(Ordered(game), testing::ElementsAre("needs", "plain"));
}

/// A quest of the given description that the player has never been granted.
PlayerQuest QuestOf(MetaGame& game, std::string id, Maybe<int> priority, Maybe<Model::Faction> faction = {},
                    Maybe<Model::QuestRedirectType> redirect = {}) {
    // Only the fields that the comparers and redirects under test depend on are filled in; the
    // rest keep their defaults.
    auto description = std::make_shared<Model::QuestDescription>();
    description->Id = std::move(id);
    description->Priority = priority;
    description->Faction = faction;
    description->RedirectType = redirect;
    return PlayerQuest(game.Player()->Raw, description);
}

// Sorts one list twice, before and after a battle is saved. A lower priority comes first, and the
// faction only breaks ties between equal priorities.
TEST(QuestOrder, ThePriorityThenTheLastBattlesFactionPickTheMainQuest) {
    MetaGame game;
    Platform::Preferences preferences;
    const OfflinePlayer player(game);
    UserPrefs prefs(preferences, player);
    // Nothing is saved yet, so this stands for a player without a last battle. Its expectation has
    // to run before SaveInfo below, since all the providers share these preferences.
    LastBattleInfoProvider neverPlayed(prefs);
    // Three quests share priority 1 and two have none, so both ties are covered. 2147483646 is one
    // below the largest int, which shows that a missing priority sorts behind even that.
    const std::vector<PlayerQuest> quests = {
        QuestOf(game, "none_a", {}, Model::Faction::Vezavid),    QuestOf(game, "max_minus_one", 2147483646),
        QuestOf(game, "none_b", {}, Model::Faction::Hermit),     QuestOf(game, "five", 5),
        QuestOf(game, "hermit_one", 1, Model::Faction::Hermit),  QuestOf(game, "one", 1),
        QuestOf(game, "vezavid_one", 1, Model::Faction::Vezavid)};
    const auto sorted = [&](LastBattleInfoProvider& lastBattle) {
        // Each sort starts from the same input; sorting in place would let the first result decide
        // the ties of the second.
        std::vector<PlayerQuest> copy = quests;
        std::ranges::stable_sort(copy, QuestsComparerByPriority(lastBattle));
        return Model::Mapped(copy, &PlayerQuest::Id);
    };
    EXPECT_THAT(sorted(neverPlayed),
                testing::ElementsAre("hermit_one", "one", "vezavid_one", "five", "max_minus_one", "none_a", "none_b"));
    // One provider saves and another reads, so the faction has to travel through the preferences
    // they share.
    LastBattleInfoProvider(prefs).SaveInfo({.Faction = Model::Faction::Vezavid});
    LastBattleInfoProvider playedVezavid(prefs);
    // Only "vezavid_one" moves, ahead of the other two with priority 1. "none_a" is of the same
    // faction but stays near the end, because the priority is compared first.
    EXPECT_THAT(sorted(playedVezavid),
                testing::ElementsAre("vezavid_one", "hermit_one", "one", "five", "max_minus_one", "none_a", "none_b"));
    // A missing priority reads as the largest int, which is what puts such quests last.
    EXPECT_EQ(PlayerQuestExtensions::GetPriority(quests[0]), 2147483647);
}

TEST(QuestQueries, RedirectsGroupsAndActivityProgress) {
    MetaGame game(Chores);
    using enum Model::QuestRedirectType;
    // The first two fields go into the quest, the last two are what the redirect must give.
    struct Redirect {
        Maybe<Model::QuestRedirectType> type;
        Maybe<Model::Faction> faction;
        Maybe<LobbyStateId> state;
        Maybe<Model::Faction> selected;
    };
    // A faction is selected only for HangarForQuestFaction: plain Hangar ignores the quest's
    // Hermit. Without a faction on the quest the hangar still opens, with nothing selected.
    const Redirect redirects[] = {
        {{}, Model::Faction::Hermit, {}, {}},
        {LootBoxes, Model::Faction::Hermit, LobbyStateId::LootBoxesShopState, {}},
        {Hangar, Model::Faction::Hermit, LobbyStateId::HangarState, {}},
        {HangarForQuestFaction, Model::Faction::Hermit, LobbyStateId::HangarState, Model::Faction::Hermit},
        {HangarForQuestFaction, {}, LobbyStateId::HangarState, {}},
    };
    for (const Redirect& redirect : redirects) {
        const QuestRedirectInfo info =
            PlayerQuestExtensions::GetStateForRedirect(QuestOf(game, "q", {}, redirect.faction, redirect.type));
        EXPECT_EQ(info.StateForRedirect, redirect.state);
        EXPECT_EQ(info.SelectedFaction, redirect.selected);
    }

    const auto player = game.Player();
    const Model::QuestsManager& quests = player->QuestsManager;
    const PlayerQuest plain = quests.GetQuest("plain");
    // The group's row draws on the bag "chore", and "plain" carries that tag.
    EXPECT_EQ(QuestsManagerExtensions::GetQuestGroup(quests, plain)->Description().Id, "daily_quests");
    // A quest outside every group and a filter that matches no group both give an empty result, so
    // callers must test it before use.
    EXPECT_FALSE(QuestsManagerExtensions::GetQuestGroup(quests, QuestOf(game, "never_granted", {})));
    EXPECT_FALSE(QuestsManagerExtensions::GetGroup(quests, [](auto) { return false; }));
    EXPECT_THAT(QuestsManagerExtensions::GetEventQuests(
                    quests, [](auto) { return true; }, "no_such_event"),
                testing::IsEmpty());
    EXPECT_THAT(Model::Mapped(QuestsManagerExtensions::GetEventQuests(
                                  quests, [](auto) { return true; }, "first_season"),
                              &PlayerQuest::Id),
                testing::Not(testing::IsEmpty()));

    // 3 of 10 has no exact float form, hence the tolerant comparison; 7 of 7 must be exactly 1.
    EXPECT_FLOAT_EQ(ActivityRewardStateExtensions::Progress({.CurrentPoints = 3, .TargetPoints = 10}), 0.3F);
    EXPECT_EQ(ActivityRewardStateExtensions::Progress({.CurrentPoints = 7, .TargetPoints = 7}), 1.0F);
}

} // namespace
} // namespace Qel::Lumo::Client
