/*
 * Plays battles to their end through the client and compares the results pages with the room's
 * state, the wallet, the quests and the analytics, then tests the arithmetic behind those pages on
 * its own. The fixture adds helpers that wait for a page to settle, clear reward screens that come
 * between pages, and check the scoreboard. Battle tests enter, start, end the match with a chosen
 * winner, then page onwards until the way out. Two tests open the results dialog over the lobby
 * with data they build, and the plain tests call the progress, division and highlight code
 * directly.
 */
#include "client/battle/hud/results/match_complete_system.h"
#include "client/battle/hud/results/match_statistics.h"
#include "client/battle/hud/results/results_screen.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/screens/league_division_widget.h"
#include "client/support/battle_screens.h"
#include "client/support/gui_stage.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/window/display.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/statistic_components.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;

constexpr const char* Results = GuiMap::MatchResultsScreen;

class MatchEnd : public BattleScreens {
protected:
    /// With LUMO_PICTURES set to a folder, the battle gets a hidden window of LUMO_PICTURE_SIZE ("1280x720" unless
    /// told), and `Photograph` saves what it shows there as "NAME_WxH.png".
    void EnterPictured() {
        // The window options have to be in place before Enter runs, so they are filled in first.
        // Without a picture folder the battle is entered with the options as they stand.
        if (PictureFolder()) {
            // The last argument of 0 keeps a video driver that the environment has already chosen.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            const char* size = std::getenv("LUMO_PICTURE_SIZE");
            // Text that does not parse leaves the default of 1280 by 720, and "800" alone would
            // change just the width.
            std::sscanf(size ? size : "1280x720", "%dx%d", &_size.width, &_size.height);
            options.window = WindowOptions{.width = _size.width, .height = _size.height, .hidden = true};
        }
        Enter();
        if (PictureFolder()) {
            World().Get<Screen>().SetMode({_size.width, _size.height});
        }
    }

    // Without a picture folder this does nothing at all, not even the half second of play, so a
    // pictured run is slightly longer than a plain one and a test must not depend on that time.
    void Photograph(const std::string& name) {
        if (const auto folder = PictureFolder()) {
            RunFor(0.5F);
            game->GetDisplay()->Photograph().SavePng(*folder /
                                                     Format("{0}_{1}x{2}.png", name, _size.width, _size.height));
        }
    }

    // A page counts as arrived once the results show and their Blocker is gone, which is given 10
    // seconds. A failed ASSERT leaves this helper alone: the calling test carries on and will
    // probably fail again further down.
    void WaitForPage() {
        ASSERT_TRUE(RunUntil([this] { return Shows(Results) && !Shows(Results, "Blocker"); }, 10));
        RunFor(0.5F);
        ExpectFinishedLook();
    }

    /// Claims each reward and level-up screen on the way out of the results, until `done` holds.
    [[nodiscard]] bool ClaimRewardScreensUntil(const std::function<bool()>& done, float seconds) {
        // Time is counted in quarter seconds, so 20 seconds means 80 rounds. The 0.1 seconds spent
        // before claiming a screen are not counted, which makes the real limit a little longer
        // when there is much to claim.
        for (float waited = 0; waited < seconds; waited += 0.25F) {
            // The condition is asked before anything is clicked, so a reward screen that is open
            // when it already holds stays unclaimed.
            if (done()) {
                return true;
            }
            for (const char* screen : {GuiMap::RewardsScreens::LevelUp, GuiMap::RewardsScreens::Rewards}) {
                if (Shows(screen)) {
                    RunFor(0.1F);
                    // Skip is clicked only while it is there; Claim follows in either case.
                    if (Shows(screen, "Skip")) {
                        ClickOn(Part(screen, "Skip"));
                    }
                    ClickOn(Part(screen, "Claim"));
                }
            }
            RunFor(0.25F);
        }
        // The last round ends with a quarter second of play, and this catches a condition that
        // came true during it.
        return done();
    }

    // Fits a button that leads straight to the next page. Where a reward screen can come in
    // between, use ClaimRewardScreensUntil instead, because WaitForPage claims nothing.
    void GoTo(SceneObject& button) {
        ClickOn(button);
        WaitForPage();
    }

    int Silver() { return Facade().Wallet().Get(Model::Currencies::Soft); }

    // Shared by the window, the screen mode and the picture's file name, so that all three agree.
    PictureSize _size{1280, 720};

    // Builds two maps from player name to a text such as "3 / 1 / 2" (kills, deaths, assists), one
    // from the rows on screen and one from the room, and compares them whole. A missing, extra or
    // wrong row fails alike. The scoreboard page has to be open and settled.
    void ExpectScoreboardAgreesWithRoom() {
        std::map<std::string, std::string> shown;
        for (const char* table : {"Allies/Rows", "Enemies/Rows"}) {
            for (const SceneObject* row : Part(Results, table).Children()) {
                const std::string name = TextIn(*row, "Name");
                // A name may be followed by markup starting with " <b>", which is cut off. When
                // there is none, find returns npos and substr keeps the whole name.
                shown[name.substr(0, name.find(" <b>"))] = TextIn(*row, "Kda");
                // A row that is still fading in would have an alpha below 1.
                EXPECT_EQ(row->FindDescendant("Pivot")->Get<CanvasGroup>().Alpha(), 1);
            }
        }
        std::map<std::string, std::string> counted;
        for (const ServerEntity& actor : RoomState().GetGroup(ServerMatcher::Scores)) {
            // An actor without one of the statistics counts as 0 there, so one that did nothing is
            // expected as "0 / 0 / 0".
            counted[actor.playerName().name] = Format("{0} / {1} / {2}", actor.hasKills() ? actor.kills().total : 0,
                                                      actor.hasDeaths() ? actor.deaths().total : 0,
                                                      actor.hasAssistsStatistic() ? actor.assistsStatistic().total : 0);
        }
        // Keeps the comparison from passing on two empty or nearly empty maps.
        EXPECT_GE(counted.size(), 6U);
        EXPECT_EQ(shown, counted);
    }
};

// The second battle also completes a subscriber's daily ("Fight 2 battles"), which pays nothing to a player without a
// subscription: its card on the last page says what it needs, never that it is done.
TEST_F(MatchEnd, TheResultsFollowAndOneMoreGameStartsAnotherThatPaysToo) {
    EnterPictured();
    const std::string premium = "daily_premium_battles";
    ASSERT_TRUE(Facade().PlayerState().QuestsManager.GetQuest(premium).Description().SubscriptionRequired);
    // The second round goes on from the spawn screen that the first one's NextBattle opened,
    // without entering again. Silver is read anew in each round, so both battles have to pay by
    // themselves.
    for (const Team winner : {Team::A, Team::B}) {
        const int silverBefore = Silver();
        StartBattle();
        Deploy();
        // The pages are thus checked both after a battle of 50 seconds and after one of a single
        // second.
        RunFor(winner == Team::A ? 50 : 1);
        EndMatch(winner);
        ASSERT_TRUE(RunUntil([this] { return Shows(GuiMap::EndMatchTitleScreen); }, 5));
        RunFor(1);
        ExpectFinishedLook();
        // The player is on team A, so a win for B has to show as a defeat.
        EXPECT_TRUE(Shows(GuiMap::EndMatchTitleScreen, winner == Team::A ? "Victory" : "Defeat"));
        EXPECT_TRUE(Devices().CursorVisible());

        WaitForPage();
        // The leagues page comes first, but only for a player who has a division; otherwise the
        // cards are already there.
        if (Facade().PlayerState().Leagues.Division()) {
            // A division reached for the first time is awarded on the way to the next page.
            EXPECT_TRUE(Shows(Results, "Leagues/Page"));
            // Clicked directly rather than through GoTo, since a reward screen may cover the
            // results before the cards appear.
            ClickOn(Part(Results, "Next"));
            ASSERT_TRUE(ClaimRewardScreensUntil([this] { return Shows(Results, "Cards"); }, 20));
            WaitForPage();
        }
        EXPECT_EQ(TextOf(Results, "Score/Ours/Points"),
                  ToText(SaturatingCast(RoomState().gameEntity()->beaconRushGameState().teamAPoints)));
        EXPECT_EQ(Part(Results, "Cards").ChildCount(), 5);
        // Index 2 is the middle one of the five cards.
        EXPECT_EQ(TextIn(Part(Results, "Cards").Child(2), "Title"), "MVP");
        GoTo(Part(Results, "Next"));
        ExpectScoreboardAgreesWithRoom();
        GoTo(Part(Results, "Next"));
        EXPECT_TRUE(Shows(GuiMap::Currencies));
        const SceneObject* card = nullptr;
        for (const SceneObject* each : Part(Results, "Exits/Page/Quests/List/Viewport/Items").Children()) {
            card = TextIn(*each, "Marker") == premium ? each : card;
        }
        // The lambda below dereferences the card, so the test has to stop here when none was
        // found.
        ASSERT_NE(card, nullptr) << "the battle advanced the subscriber's daily";
        // Asks for activity in the hierarchy, so a part under a hidden parent counts as not shown.
        const auto shown = [card](std::string_view path) { return card->FindDescendant(path)->IsActiveInHierarchy(); };
        EXPECT_TRUE(shown("Info/Premium"));
        EXPECT_EQ(shown("Done/Locked"), winner == Team::B) << "done after the second battle";
        EXPECT_FALSE(shown("Done/Elsewhere"));
        Photograph(winner == Team::A ? "results_quests_first" : "results_quests_premium_done");

        ClickOn(Part(Results, "NextBattle"));
        // The limit of 60 seconds covers claiming the rewards as well as getting to the next
        // battle's spawn screen.
        ASSERT_TRUE(ClaimRewardScreensUntil([this] { return Shows(GuiMap::SpawnScreen); }, 60));
        EXPECT_FALSE(Shows(Results) || Shows(GuiMap::Currencies));
        EXPECT_GT(Silver(), silverBefore);
    }
    EXPECT_THAT(analytics->Values("player_battle_finish", "player_result"), ElementsAre("Win", "Defeat"));
    // The model holds the quest as collectable even though its card showed it as locked: the
    // missing subscription is not part of this state.
    EXPECT_EQ(Facade().PlayerState().QuestsManager.GetQuest(premium).State(), Model::QuestState::CanCollect);
}

TEST_F(MatchEnd, WithoutAnMvpTheResultsComeWithoutHighlightsAndStillLeadOut) {
    Enter();
    StartBattle();
    RunFor(1);
    // This result is put together by hand and names a single player, whose MVP flag is left unset.
    // That is what leaves the highlights page out.
    EndGameResult result{.GameResult = MatchResult::Draw};
    // The reference points into the vector and holds only while no further player is added.
    PlayerGameResults& player =
        result.PlayerStatistics.emplace_back(PlayerGameResults{.PlayerName = "Ёж", .Team = Team::A});
    for (const auto type : {StatisticType::Kill, StatisticType::Death, StatisticType::Assist, StatisticType::Damage,
                            StatisticType::Capture}) {
        player.Stats.Add(type, {});
    }
    EndMatch(Team::None);
    // Hands the result straight to the service that finishes the game, so the pages show this
    // player rather than the room's.
    Service<IFinishGameService>().MatchComplete(result);

    WaitForPage();
    const int leagues = Facade().PlayerState().Leagues.Division() ? 1 : 0;
    // Scoreboard and quests make two tabs, and a player with a division has the leagues tab in
    // front of them. The same number is therefore the scoreboard's index below: 0 without leagues,
    // 1 with them.
    ASSERT_EQ(Part(Results, "Tabs").ChildCount(), 2 + leagues);
    EXPECT_FALSE(Shows(Results, "Cards") || Shows(Results, "Tables"));
    GoTo(Part(Results, "Tabs").Child(leagues));
    // The letter takes two bytes in UTF-8, so taking the first byte of the name instead of its
    // first character would fail here.
    EXPECT_EQ(TextOf(Results, "Allies/Rows/Letter"), "Ё");
    GoTo(Part(Results, "Next"));
    ClickOn(Part(Results, "ClaimAll"));
    EXPECT_TRUE(ClaimRewardScreensUntil([this] { return game->StateName() == "LobbyState"; }, 10));
}

// The battle completes the faction's pay quest: its card on the last page can be claimed, the faction's bar fills with
// the battle's experience, and leaving claims the quest, paying exactly its reward.
TEST_F(MatchEnd, AQuestThatTheBattleCompletesIsClaimableOnTheLastPageAndLeavingClaimsIt) {
    Enter();
    // The quest to watch follows from the faction of the drop team that fights this battle, as
    // "pay_" and the faction's name.
    const Model::Faction faction = World().Get<GameRoomInfo>().DropTeam.Faction();
    const std::string pay = "pay_" + faction.Name();
    const int expBefore = Facade().PlayerState().AccountProgression[faction].TotalExp();
    StartBattle();
    Deploy();
    RunFor(2);
    EndMatch(Team::A);
    WaitForPage();
    // The number of pages depends on the player's division and on the highlights, so this presses
    // Next until the last page shows instead of counting. A page that stays blocked for 20 seconds
    // ends the test rather than looping on.
    while (!Shows(Results, "Exits/Page")) {
        ClickOn(Part(Results, "Next"));
        ASSERT_TRUE(ClaimRewardScreensUntil([this] { return !Shows(Results, "Blocker"); }, 20));
    }
    ASSERT_TRUE(RunUntil([this] { return Shows(Results, "Exits/Page/Pay"); }, 10));
    // Gives the faction's bar time to finish, as its number is compared with the final experience
    // below.
    RunFor(3);
    ExpectFinishedLook();

    // Held by value, because the reward is read from it after the claim has changed the player's
    // quests.
    const Model::PlayerQuest quest = Facade().PlayerState().QuestsManager.GetQuest(pay);
    ASSERT_EQ(quest.State(), Model::QuestState::CanCollect);
    const SceneObject* card = nullptr;
    for (const SceneObject* each : Part(Results, "Exits/Page/Quests/List/Viewport/Items").Children()) {
        if (TextIn(*each, "Marker") == pay) {
            card = each;
        }
    }
    ASSERT_NE(card, nullptr) << "the pay quest has a card";
    EXPECT_TRUE(card->FindDescendant("Done/Claim")->IsActive());
    const int expAfter = Facade().PlayerState().AccountProgression[faction].TotalExp();
    EXPECT_GT(expAfter, expBefore);
    EXPECT_EQ(TextOf(Results, "Progress/" + EnumName(FactionUtils::ToFactionType(faction)) + "/Count/Current"),
              ToText(expAfter));

    // Read just before the claim, so that silver which arrived earlier does not count towards the
    // reward.
    const int silver = Silver();
    EXPECT_FALSE(Shows(Results, "Quit")) << "with something to claim, the way out is the claim's";
    ClickOn(Part(Results, "ClaimAll"));
    ASSERT_TRUE(ClaimRewardScreensUntil([this] { return game->StateName() == "LobbyState"; }, 30));
    const Model::RewardsContainer& reward = quest.Description().Rewards;
    int paid = 0;
    for (const Model::RewardThing& thing : reward.GetAllThings()) {
        const auto* currency = std::get_if<Model::RewardThingCurrency>(&thing);
        // Rewards other than silver add 0; get_if gives null for a thing that is no currency.
        paid += currency && currency->Currency == Model::Currencies::Soft ? currency->Amount : 0;
    }
    // With a reward of 0 the next check would hold even if nothing had been paid.
    EXPECT_GT(paid, 0);
    // A lower bound, since other rewards claimed on the way out may bring silver too.
    EXPECT_GE(Silver() - silver, paid);
    EXPECT_NE(Facade().PlayerState().QuestsManager.GetQuest(pay).State(), Model::QuestState::CanCollect);
}

// Between the thresholds of the level held before and of the next, clamped; a last level has both equal, and a full
// bar rather than a division by zero.
TEST(AfterBattleProgress, FillsBetweenTheThresholdsAndIsFullWithoutAHigherLevel) {
    // The call returns a function from experience to the bar's filling. For 450 that is (450 -
    // 300) / (600 - 300) = 0.5, while 100 and 900 lie outside the thresholds and are held at 0 and
    // 1.
    const auto between = AfterBattleProgress(300, 600);
    EXPECT_FLOAT_EQ(between(300), 0);
    EXPECT_FLOAT_EQ(between(450), 0.5F);
    EXPECT_FLOAT_EQ(between(100), 0);
    EXPECT_FLOAT_EQ(between(900), 1);
    const auto last = AfterBattleProgress(6300, 6300);
    for (const int exp : {0, 6300, 9000}) {
        EXPECT_FLOAT_EQ(last(exp), 1) << exp;
    }
}

// Builds a player's standing from the division held now, the highest one reached and the marks. A
// first-time promotion is recognised by that highest division, so `maxIndex` should not be below
// `index`.
Model::LeaguesPlayerTrait::PlayerDivision Division(int index, const char* league, int marks, int maxIndex) {
    const auto division = [league](int at) {
        Model::LeaguesDivision each{Model::LeaguesLeagueId(league), Model::LeaguesDivisionId(Format("d{0}", at))};
        each.DivisionIndex = at;
        each.MarksCount = 4;
        return each;
    };
    return {division(index), division(maxIndex), marks, marks};
}

TEST(DivisionChange, ComparesTheDivisionsBeforeAndAfter) {
    using Kind = DivisionChangeKind;
    using Change = GuiControllerMatchResultsLeaguesTab::DivisionChangeData;
    using Maybe = Maybe<Model::LeaguesPlayerTrait::PlayerDivision>;
    struct Case {
        Maybe before;
        Maybe after;
        Kind kind;
        bool isFirstTime;
        UISoundEventTypes sound;
    };
    // Only the divisions decide the kind: marks going from 2 to 3 inside one stay Same, and
    // falling from 2 to 1 is Down although the marks rise. A promotion is a first time when the
    // highest division before lies below the new one, so 1 to 2 counts with a highest of 1 but not
    // with a highest of 2. Entering from no division is Up, never a first time, and having none
    // afterwards is Same.
    const Case cases[] = {
        {Division(1, "bronze", 2, 1), {}, Kind::Same, false, UISoundEventTypes::None},
        {Division(1, "bronze", 2, 1), Division(1, "bronze", 3, 1), Kind::Same, false, UISoundEventTypes::None},
        {Division(2, "bronze", 1, 2), Division(1, "bronze", 3, 2), Kind::Down, false,
         UISoundEventTypes::LeagueDivisionLoss},
        {Division(1, "bronze", 3, 1), Division(2, "bronze", 0, 2), Kind::Up, true,
         UISoundEventTypes::NewLeagueDivision},
        {Division(1, "bronze", 3, 2), Division(2, "bronze", 0, 2), Kind::Up, false,
         UISoundEventTypes::NewLeagueDivision},
        {{}, Division(0, "bronze", 0, 0), Kind::Up, false, UISoundEventTypes::NewLeagueDivision},
        {{}, Division(3, "silver", 0, 3), Kind::Up, false, UISoundEventTypes::NewLeagueDivision},
    };
    for (const Case& each : cases) {
        const Change change = Change::Create(each.before, each.after);
        EXPECT_EQ(change.ChangeKind, each.kind);
        EXPECT_EQ(change.IsAchieveDivisionFirstTime, each.isFirstTime);
        EXPECT_EQ(change.Sound(), each.sound);
    }
}

// One player's line for Highlight. The defaults describe an idle player on the losing team, so a
// case names only what matters to it.
struct Numbers {
    std::uint32_t kills = 0, assists = 0, damage = 0, captures = 0;
    int score = 0;
    Team team = Team::B;
};

/// The first player is the MVP, and team A has won. A kill, an assist, a capture and 100 damage each count the same.
PlayersMatchStatisticModel
Highlight(const std::vector<Numbers>& players, const std::function<void(PlayerGameResults&)>& editMvp = [](auto&) {}) {
    MatchInfoModel match;
    match.GameResult.WinnerTeam = Team::A;
    auto& lines = match.GameResult.PlayerStatistics;
    for (const Numbers& numbers : players) {
        using enum StatisticType;
        // The fields are evaluated before the line is appended, so the first player gets number 0
        // and is the only one to find the list empty. All have 99 deaths, which at 100 each
        // outweigh the other numbers used below, so a title for deaths would show up at once.
        lines.push_back({.ActorId = RukActorId(static_cast<int>(lines.size())),
                         .PlayerName = ToText(lines.size()),
                         .Team = numbers.team,
                         .IsMvp = lines.empty(),
                         .Score = numbers.score,
                         .Stats = {{Kill, {numbers.kills}},
                                   {Death, {99}},
                                   {Assist, {numbers.assists}},
                                   {Damage, {numbers.damage}},
                                   {Capture, {numbers.captures}}}});
    }
    // Runs after the last line is added, when the reference can no longer be moved by growth. The
    // list of players must not be empty.
    editMvp(lines.front());
    Model::GameResultScoresSettings worth;
    worth.Kills = worth.Assists = worth.Beacons = worth.Deaths = 100;
    worth.Damage = 1;
    return PlayersMatchStatisticModel::GatherInformation({}, match, worth);
}

// The MVP, player 0, gets no title. In the first case the rest go by worth: 900 damage to player
// 3, then 500 for kills to player 2, whose 400 for assists no longer counts, so player 5 takes
// Assist with 200 and player 4 Capture with 100. The others settle ties: Capture goes before Kill
// for one player, then the higher score, the winning team and the earlier place decide. A player
// with nothing left to show still gets Capture.
TEST(Highlights, EachCategoryGoesToOnePlayerAndTiesHaveAnOrder) {
    const std::pair<std::vector<Numbers>, const char*> cases[] = {
        {{{.kills = 9}, {.kills = 3}, {.kills = 5, .assists = 4}, {.damage = 900}, {.captures = 1}, {.assists = 2}},
         "3 Damage, 2 Kill, 5 Assist, 4 Capture"},
        {{{}, {.kills = 2, .captures = 2}}, "1 Capture"},
        {{{}, {.kills = 2}, {.kills = 2, .score = 1}}, "2 Kill, 1 Capture"},
        {{{}, {.kills = 2}, {.kills = 2, .team = Team::A}}, "2 Kill, 1 Capture"},
        {{{}, {.kills = 2}, {.kills = 2}}, "1 Kill, 2 Capture"},
    };
    for (const auto& [players, expected] : cases) {
        std::vector<std::string> titles;
        for (const ModelPlayerStatistics& best : Highlight(players).BestPlayers) {
            titles.push_back(Format("{0} {1}", best.GameResults.PlayerName, *best.TitleCategory));
        }
        EXPECT_EQ(Join(", ", titles), expected);
    }
}

// Scout's 3 kills are worth 300 and leaper's single kill 100. With 200 damage leaper draws level
// and scout keeps the title; at 201 leaper leads with 301.
TEST(Highlights, TheMvpIsShownWithTheRobotThatEarnedMost) {
    const Engine::BlueprintId scout("Scout");
    const Engine::BlueprintId leaper("Leaper");
    const auto robotAfter = [&](std::uint32_t leaperDamage) {
        return Highlight({{}},
                         [&](PlayerGameResults& mvp) {
                             mvp.Stats.at(StatisticType::Kill).CharacterStats = {{scout, 3}, {leaper, 1}};
                             mvp.Stats.at(StatisticType::Damage).CharacterStats = {{leaper, leaperDamage}};
                         })
            .Mvp->TitleCharacter;
    };
    EXPECT_EQ(robotAfter(200), scout);
    EXPECT_EQ(robotAfter(201), leaper);
    // Without figures for single robots there is nothing to compare, and the title falls back to
    // the Brawler.
    EXPECT_EQ(Highlight({{}}).Mvp->TitleCharacter, Engine::BlueprintId("Brawler"));
}

// The text is taken by value, so it lives in the coroutine's own frame and not in the caller's
// temporary. The list is a reference and has to outlive the routine.
Routine NoteSwitch(std::vector<std::string>& switches, std::string text) {
    switches.push_back(std::move(text));
    co_return;
}

TEST_F(MatchEnd, APageAnimatesAtItsFirstVisitOnlyAndCanBeHurried) {
    Start();
    // The lobby's own screens come first, below the results.
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    const auto screen = Service<IGuiManager>().CreateDialog<GuiControllerMatchResultsScreen>(
        Results, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
        {.controllerInitParams = std::make_shared<GuiControllerMatchResultsScreen::InitParams>(true, false)});
    std::vector<std::string> switches;
    screen->SetTabSwitchedListener(
        [&switches](const auto& info) { return NoteSwitch(switches, info.PreviousTab + ">" + info.NewTab); });
    screen->SetAnimationSkipButtonState(true);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and the page shows "02:05", without the
    // hour.
    screen->Sync({.Mode = Model::GameMode::TeamDeathMatch, .Map = "Suburb", .Duration = TimeSpan::FromSeconds(3725)});
    // So many that their rows take seconds to come in.
    screen->Scoreboard()->AddPlayers(Highlight(std::vector<Numbers>(60)).PlayersStats, false);
    WaitForPage();

    ClickOn(Part(Results, "Tabs").Child(0));
    RunFor(1);
    // The rows are still coming in after a second, which proves that there is something for Skip
    // to cut short.
    ASSERT_TRUE(Shows(Results, "Blocker"));
    ClickOn(Part(Results, "Skip"));
    // Checked right after the click, without further play. The beacons' heading is absent because
    // the mode is a team deathmatch.
    EXPECT_FALSE(Shows(Results, "Blocker") || Shows(Results, "Heading/Beacons"));
    EXPECT_EQ(TextOf(Results, "Duration"), "02:05");

    GoTo(Part(Results, "Next"));
    ClickOn(Part(Results, "Tabs").Child(0));
    RunFor(0.5F);
    // Half a second is enough on the second visit, whereas the first was still blocked after a
    // whole one.
    EXPECT_FALSE(Shows(Results, "Blocker"));
    // Just the three changes made by clicks are reported; the page that the screen opens on adds
    // none.
    EXPECT_THAT(switches, ElementsAre("quests>scoreboard", "scoreboard>quests", "quests>scoreboard"));
}

// The row of marks after the leagues' page has played: a win of two marks fills both, a loss shows the lost mark, and a
// battle that changes nothing keeps the row.
TEST_F(MatchEnd, TheLeaguesPageShowsTheMarksThatTheBattleWonOrLost) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    const auto& ladder = Facade().PlayerState().Config.Value->Leagues->Divisions;
    // The division held and the highest one are the same on both sides, so only the marks differ
    // and no promotion gets in the way.
    const auto at = [&ladder](int marks) {
        return Model::LeaguesPlayerTrait::PlayerDivision{ladder.at(1), ladder.at(1), marks, marks};
    };
    const std::pair<std::pair<int, int>, const char*> cases[] = {{{1, 3}, "WWW-"}, {{3, 2}, "WWL-"}, {{2, 2}, "WW--"}};
    for (const auto& [marks, expected] : cases) {
        SCOPED_TRACE(expected);
        const auto screen = Service<IGuiManager>().CreateDialog<GuiControllerMatchResultsScreen>(
            Results, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
            {.controllerInitParams =
                 std::make_shared<GuiControllerMatchResultsScreen::InitParams>(false, false, true)});
        GuiControllerMatchResultsLeaguesTab& leagues = *screen->Leagues();
        leagues.InitDivision(
            GuiControllerMatchResultsLeaguesTab::DivisionChangeData::Create(at(marks.first), at(marks.second)));
        const std::unique_ptr<IProcessAggregator> processes = Service<IProcessAggregatorsFactory>().Create();
        // The animation is a routine that advances only while the game runs, so it is registered
        // here and RunUntil plays it to its end.
        const RoutineHandle played = processes->Register(leagues.Animate());
        ASSERT_TRUE(RunUntil([&] { return played->IsCompleted(); }, 10));
        const auto& row =
            leagues.DivisionWidget().SubModel().Get<ModelComponentDictionaryComponentsContainer>("marksContainer");
        ASSERT_EQ(row.Model.Count(), 4);
        std::string shown;
        for (const std::string& key : row.Model.Keys()) {
            const ModelsComponentContainer& mark = *row.Model[key];
            // Win is asked first, then defeat, and a mark with neither is empty. Going from 3
            // marks to 2 leaves two wins, turns the third into a loss and gives "WWL-".
            shown += mark.Get<ModelComponentBool>("win").Value.Value()      ? 'W'
                     : mark.Get<ModelComponentBool>("defeat").Value.Value() ? 'L'
                                                                            : '-';
        }
        EXPECT_EQ(shown, expected);
        // The routines are ended before the screen they animate is closed, and the short run lets
        // it go before the next case opens its own.
        processes->UnInit();
        screen->Close();
        RunFor(0.2F);
    }
}

} // namespace
} // namespace Qel::Lumo::Client
