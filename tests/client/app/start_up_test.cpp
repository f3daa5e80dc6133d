/*
 * Runs the client from launch to the lobby, and in some tests on into battles, and checks what a
 * player or a later start would notice. A test sets its options and content, then brings the game
 * up with Start, or with Launch where something has to be put in place while start-up is still
 * under way. It then runs frames until a state, a dialog or a condition is reached, and reads the
 * outcome from the recorded analytics, the log, the player's state on the facade and the world's
 * services. A second Start in the same test works on the data that the first one left, which is
 * how the tests check what is kept.
 */
#include <cstdlib>
#include <fstream>
#include <regex>

#include <gmock/gmock.h>

#include "backend/support/store_damage.h"
#include "base/files.h"
#include "client/app/console/console_contexts.h"
#include "client/app/console/console_overlay.h"
#include "client/app/finish_game_service.h"
#include "client/battle/game/network/in_proc_connection.h"
#include "client/core/locked_content.h"
#include "client/core/settings/game_quality.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/core_tutorial_controller.h"
#include "client/meta/match_making_service.h"
#include "client/support/command_gate.h"
#include "client/support/running_game.h"
#include "client/support/scripted_ads.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/render/renderer.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/console_commands.h"
#include "platform/services/mobile_services.h"
#include "platform/services/preferences.h"
#include "platform/services/url_opener.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/room.h"
#include "shared/teams/game_utils.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The tests change the options, and call UseOwnContent, ahead of the start that is to see the
// change; a game that already runs is not expected to follow.
class StartUp : public RunningGame {
protected:
    /// The shipped content, with copies in place of links so that a test may change it.
    void UseOwnContent() {
        // The copy has to be recursive, since the tables lie in a subfolder and a plain copy takes
        // just the files at the top. No symlink option is given, so a link is followed and its
        // content copied; writing to the copy then leaves the shipped file alone.
        std::filesystem::copy(Files::ContentFolder(), content.Path(), std::filesystem::copy_options::recursive);
        options.contentFolder = content.Path();
    }

    /// Each step that the last start entered, once.
    std::vector<std::string> StepsPassed() const {
        // std::unique drops neighbouring repeats and nothing else: A, A, B, A becomes A, B, A. A
        // step that is entered again later therefore stays in the list and breaks the comparison
        // with Steps.
        std::vector<std::string> steps = analytics->Values("loading_step", "step");
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
        return steps;
    }

    // Stays empty, and unused by the game, unless the test calls UseOwnContent.
    TemporaryFolder content;
};

/// The start-up steps, in the order in which a start passes them. The lobby's squad invitations wait in a state of
/// their own from the moment the lobby is built.
const std::vector<std::string> Steps = {"InitializeResourceSystemState",
                                        "DownloadUiResources",
                                        "InitialGdprState",
                                        "InitializeSocialNetworkState",
                                        "IosAppTrackingTransparencyRequestState",
                                        "InitializeSocialState",
                                        "InitializeAdsState",
                                        "InitializeEnvironmentSettingsState",
                                        "InitializeAttributionStep",
                                        "InitializePushStep",
                                        "InitializeMetaDataFromAssetsState",
                                        "CheckClientVersionState",
                                        "InitializeMetaClientState",
                                        "InitializerFeaturesManagerState",
                                        "InitializeContentLocker",
                                        "InitializeTutorials",
                                        "AuthorizePlayerState",
                                        "InitializeNotificationsState",
                                        "ResolvePreferredGeoRegionsState",
                                        "SoundInitializationState",
                                        "InitializeAttentionMarkerServiceState",
                                        "StartApplicationState",
                                        "WorkingApplicationState",
                                        "LoadingState",
                                        "LobbyState",
                                        "SquadIncomingInviteBehaviourWaitingInviteState",
                                        "MigrationsState"};

// Two starts over the same data: the first makes the player and the second has to find them. The
// step list is compared as a whole, so a step that is missing, added or moved fails the test.
TEST_F(StartUp, PassesEveryStepInOrderAndFindsTheSamePlayerAgain) {
    Start();
    EXPECT_EQ(StepsPassed(), Steps);
    const SharedPlayer first = Await(Facade().ExecuteCommand(Model::SetBattlesCountCommand{{}, 7}));
    // The last step event carries the player's id, which ties the record of the steps to the
    // player that they ended with.
    EXPECT_EQ(analytics->Values("loading_step", "id").back(), first->Id());

    Start();
    EXPECT_EQ(Facade().PlayerState().Id(), first->Id());
    // The 7 came from the command and from nowhere else, so reading it back shows that the
    // command's effect was saved along with the id.
    EXPECT_EQ(Facade().PlayerState().BattlesCount(), 7);
    EXPECT_EQ(Service<ManagerPlayerSettings>().NickName(), first->Name());
    EXPECT_LT((Clock::UtcNow() - Facade().Now()).TotalSeconds(), 0.1);
}

TEST_F(StartUp, PassesTheSameStepsInAWindow) {
    // SDL picks its video driver when video is initialised, so this has to come ahead of Start.
    // The offscreen driver needs no display. The last argument overwrites a value that is already
    // set, and the variable then holds for the rest of the process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    options.window = WindowOptions{"Lumo", 640, 360};
    Start();
    // Without this check the steps could match even though no window had been opened, since the
    // list is the same either way.
    EXPECT_NE(World().Find<Renderer>(), nullptr);
    EXPECT_EQ(StepsPassed(), Steps);
    const std::string id = Facade().PlayerState().Id();
    Start();
    EXPECT_EQ(Facade().PlayerState().Id(), id);
}

// The window opens as start-up will ask for it, so that the first picture keeps its size.
TEST(StartWindow, OpensFullScreenForANewPlayerElseAsThePlayerLeftIt) {
    // An empty optional stands for a preference that was never written, which is not the same as a
    // kept false.
    struct Case {
        std::optional<bool> fullScreen;
        std::optional<Resolution> resolution;
        WindowOptions opened;
    };
    // A kept resolution counts only beside a kept false: 2560 by 1440 with false opens at that
    // size, while 1920 by 1080 with no choice kept still opens full screen. With false and no
    // resolution, the size asked for, 1280 by 720, is used. The full-screen rows leave width and
    // height at the defaults of WindowOptions, and the opened window is compared with those too.
    const auto cases = std::to_array<Case>({
        {{}, {}, {.fullScreen = true}},
        {{}, Resolution{1920, 1080}, {.fullScreen = true}},
        {false, {}, {.width = 1280, .height = 720}},
        {false, Resolution{2560, 1440}, {.width = 2560, .height = 1440}},
        {true, Resolution{1600, 900}, {.fullScreen = true}},
    });
    for (const Case& kept : cases) {
        Preferences preferences;
        // The key is left out altogether when the case has no value, because writing a 0 would
        // read as a choice of the player's.
        if (kept.fullScreen) {
            preferences.SetInt(ManagerPlayerSettings::FullScreenKey, *kept.fullScreen ? 1 : 0);
        }
        if (kept.resolution) {
            preferences.SetInt(ManagerPlayerSettings::ScreenResolutionKeyX, kept.resolution->x);
            preferences.SetInt(ManagerPlayerSettings::ScreenResolutionKeyY, kept.resolution->y);
        }
        // The size passed in is the fallback that the third case expects back; the title has to
        // come through unchanged in each case.
        const WindowOptions opened = StartWindow({.title = "Lumo", .width = 1280, .height = 720}, preferences);
        const std::string what =
            Format("kept full screen {0}, {1}x{2}", kept.fullScreen.value_or(-1),
                   kept.resolution.value_or(Resolution{}).x, kept.resolution.value_or(Resolution{}).y);
        EXPECT_EQ(opened.fullScreen, kept.opened.fullScreen) << what;
        EXPECT_EQ(opened.width, kept.opened.width) << what;
        EXPECT_EQ(opened.height, kept.opened.height) << what;
        EXPECT_EQ(opened.title, "Lumo");
    }
}

// A player who skips the tutorial has it marked on the server by a command that nobody waits for. On a slow connection
// its answer comes after the lobby has loaded, whose entry refreshes the player: that waits for its turn rather than
// being refused beside the mark.
TEST_F(StartUp, TheLobbyRefreshesThePlayerOnlyOnceTheSkippedTutorialsMarkIsAnswered) {
    // A reference to the pointer and not a copy of it: the pointer is set during the launch, and a
    // copy taken here would stay null.
    const std::shared_ptr<CommandGate>& gate = GateCommands();
    Launch();
    ASSERT_TRUE(RunUntil([&] { return gate != nullptr; }));
    // Set as soon as the gate exists, well ahead of the lobby, so that the command is caught when
    // it is sent.
    gate->held = {"TutorialStepMarkAsCompletedCommand"};
    ASSERT_TRUE(RunToState("LobbyState"));
    // Three seconds in which a refresh that did not wait would show itself, either as a finished
    // lobby or as an error.
    RunFor(3);
    EXPECT_EQ(game->Lobby(), nullptr);
    EXPECT_TRUE(Facade().IsTaskRunning());
    // One command and no more: the held answer has not made the client send the mark again.
    EXPECT_EQ(gate->Sent("TutorialStepMarkAsCompletedCommand"), 1);

    // With the answer let through, the waiting refresh gets its turn and the lobby can be
    // completed; the mark must then be in the refreshed player.
    gate->Release();
    ASSERT_TRUE(RunToLobby());
    EXPECT_TRUE(Facade().PlayerState().Tutorial.IsTutorialStepCompleted(
        CoreTutorialController::CoreTutorialCompletedMarkOnMetaServer));
}

TEST_F(StartUp, AsksForConsentOnce) {
    struct Links final : IUrlOpener {
        // emplace_back returns the new string, so the address is recorded in any case and the
        // result is true unless it is empty.
        bool Open(const std::string& url) override { return !opened.emplace_back(url).empty(); }
        std::vector<std::string> opened;
    } links;
    options.acceptsTerms = false;
    Launch();
    // The world exists once the game is launched, so the opener is lent here, ahead of the click
    // that uses it.
    World().Lend<IUrlOpener>(links);
    Click(GuiMap::GdprDialog, "Privacy");
    EXPECT_THAT(links.opened, ElementsAre(Settings().gdprLink));
    // Reading the privacy terms is not an answer: the game stays in the consent state until Accept
    // is clicked.
    EXPECT_EQ(game->StateName(), "InitialGdprState");
    Click(GuiMap::GdprDialog, "Accept");
    EXPECT_TRUE(RunToLobby());
    EXPECT_EQ(View(GuiMap::GdprDialog), nullptr);
    // acceptsTerms is still false and nobody clicks here, so this start gets through only if the
    // consent given above was kept.
    Start();
}

// The first start runs on the tables as shipped, and the edit is made while that game is up; the
// value is looked for after the second start.
TEST_F(StartUp, EditedTablesHoldFromTheNextStart) {
    UseOwnContent();
    Start();
    const auto table = content.Path() / "Tables/tutorial.yaml";
    // Replaces each match in the table, whatever number stands there, and also where MmTime is the
    // tail of a longer key. The file is written in one go, so a reader does not meet half a table.
    Files::WriteAtomically(table, std::regex_replace(Files::ReadText(table), std::regex("MmTime: \\d+"), "MmTime: 77"));
    Start();
    EXPECT_EQ(Facade().PlayerState().Config.Value->Tutorial.BotsOnlyBattlesMmWaitTime, TimeSpan::FromSeconds(77));
}

TEST_F(StartUp, SurvivesDamagedPreferences) {
    Start();
    const std::string id = Facade().PlayerState().Id();
    // JSON that breaks off in the middle, kept as the text of one setting. The preferences file
    // around it stays well formed, so this tests the reading of that record alone.
    World().Get<Preferences>().SetString("Local_analytics_forwarder", "{\"Players\":[{");
    Start();
    EXPECT_EQ(log.TakeErrors("Damaged player record"), 1);

    // Now the file itself is cut to 20 bytes. The same id afterwards shows that the player does
    // not depend on the preferences.
    std::filesystem::resize_file(data.Path() / "preferences.json", 20);
    Start();
    EXPECT_EQ(Facade().PlayerState().Id(), id);
}

// Each round starts a player, closes the game, damages the save and launches again. The game has
// to tell of the damage in a dialog, keep the old file under a new name and go on with a new
// player.
TEST_F(StartUp, ADamagedSaveIsSetAsideByNameAndANewPlayerStarts) {
    const std::filesystem::path file = data.Path() / "meta.sqlite";
    // In order: the file cut to a third; its first 14 bytes overwritten, which ruins the signature
    // that opens an SQLite file; rows of random bytes; a table made anew with other columns; an
    // empty file; a missing table. Opening the stream for both reading and writing keeps the rest
    // of the file, where writing alone would empty it. Each damage works on the save that the new
    // player of the round before has left.
    const std::function<void()> damages[] = {
        [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 3); },
        [&] { std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write("not a database", 14); },
        // A sound file whose rows are not.
        [&] { Testing::RunSql(file, "UPDATE transactions SET record = randomblob(300)"); },
        [&] {
            // The table is there under its old name and can be queried, so a check for its mere
            // presence would not notice the change.
            Testing::RunSql(file, "DROP TABLE names; CREATE TABLE names (player_id TEXT, name TEXT, nickname TEXT)");
        },
        [&] { std::filesystem::resize_file(file, 0); },
        // What no record shows: the setting that names the game's player is gone with its table.
        [&] { Testing::RunSql(file, "DROP TABLE settings"); },
    };
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        Start();
        const std::string id = Facade().PlayerState().Id();
        // The game is closed first, so that the file is not in use while it is damaged and the
        // next launch does not meet a running game on the same folder.
        game.reset();
        damages[i]();
        // Launch and not Start, because this start-up stops at a dialog and does not reach the
        // lobby until that is answered.
        Launch();
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::PopUpDialog) != nullptr; }));
        // Files set aside in earlier rounds stay in the folder, so the name is numbered from the
        // second on: .damaged for i = 0, .damaged-2 for i = 1, up to .damaged-6 for i = 5.
        const std::string aside = file.string() + (i == 0 ? ".damaged" : Format(".damaged-{0}", i + 1));
        EXPECT_THAT(TextsOf(*View(GuiMap::PopUpDialog)), HasSubstr(Format("{0} could not be read", file.string())));
        EXPECT_THAT(TextsOf(*View(GuiMap::PopUpDialog)), HasSubstr(Format("set aside as {0}", aside)));
        EXPECT_TRUE(std::filesystem::exists(aside));
        Click(GuiMap::PopUpDialog, "Action");
        ASSERT_TRUE(RunToLobby()) << game->StateName();
        EXPECT_NE(Facade().PlayerState().Id(), id);
        // The count is 1 in each round and does not grow, because taking the errors also removes
        // them from the log.
        EXPECT_EQ(log.TakeErrors("is damaged"), 1);
        EXPECT_EQ(log.TakeErrors("InitializeMetaClientState"), 1);
    }
}

// Seven places in the start-up, each with two delays, make fourteen launches. Each must end at the
// first frame after Quit, whatever was being loaded at that moment.
TEST_F(StartUp, CanBeEndedInAnyFrame) {
    options.goesToBattle = true;
    for (const char* state : {"", "InitializeResourceSystemState", "InitializeMetaDataFromAssetsState",
                              "InitializeMetaClientState", "AuthorizePlayerState", "LobbyState", "LoadingState"}) {
        // With 0 the game quits right where the state was reached; with 2 the state has had two
        // frames to begin its work, which then has to be given up.
        for (const int framesLater : {0, 2}) {
            Launch();
            ASSERT_TRUE(RunToState(state)) << state;
            RunFor(static_cast<float>(framesLater) * FrameSeconds);
            World().Get<ApplicationLifetime>().Quit();
            EXPECT_FALSE(game->Frame(FrameSeconds));
        }
    }
    // The game is destroyed ahead of the check, so that what it reports on its way out is in the
    // record. Three reasons after fourteen launches show that the record holds the last launch
    // alone.
    game.reset();
    EXPECT_THAT(analytics->Values("app_engine_player", "reason"), ElementsAre("wants_to_quit", "quiting", "unloading"));
}

TEST_F(StartUp, RefusesASecondGameOnItsFolder) {
    Start();
    // The constructor itself has to throw, while the first game is still running on the same
    // options.
    EXPECT_THAT(Testing::ThrownMessage([this] { Application second(options); }), HasSubstr("already running"));
    // The refused game must not have harmed the first, whose facade still answers.
    EXPECT_TRUE(Await(Facade().Get(true)));
}

TEST_F(StartUp, KeepsSecretsOutOfTheLogAndOutwaitsSilentServices) {
    // Signed in from the beginning, so SignIn has nothing to do and does not call its answer. The
    // account id and the push token below share the word "secret", so one search of the log covers
    // both.
    struct SignedIn final : IGameServices {
        void Activate() override {}
        bool IsSignedIn() const override { return true; }
        std::string AccountId() const override { return "secret-account"; }
        void SignIn(bool, SignInAnswer) override {}
    };
    struct Push final : IPushSdk {
        // The token is raised inside the call, so the listener has to be attached before Register
        // is called.
        void Register(const std::string&, const std::string&) override { OnRegistered.Raise("secret-token"); }
        void SetUserId(const std::string& id) override { userId = id; }
        void PostEvent(const std::string&, const SdkParameters&) override {}
        // JSON within JSON: the value of "u" is a string that has to be parsed once more to give
        // the notification_id "gift", which the last check of the test looks for.
        std::string LaunchPayload() const override { return R"({"u": "{\"notification_id\": \"gift\"}"})"; }
        std::string userId;
    };
    Launch();
    // Logging is switched on, since a silent log would pass the search for secrets without proving
    // anything.
    Settings().environments.front().disableLogs = false;
    auto& services = World().Get<MobileServices>();
    const auto push = std::make_shared<Push>();
    services.gameServices = std::make_shared<SignedIn>();
    services.push = push;
    const auto silentAds = std::make_shared<ScriptedAds>();
    // These ads do not report that they have started, so the ads step has to give up by its
    // timeout, log that once and let start-up go on.
    silentAds->startsAtOnce = false;
    services.ads = silentAds;

    ASSERT_TRUE(RunToLobby());
    EXPECT_EQ(log.TakeErrors("Ads init: timeout error"), 1);
    // Proves that the token's arrival was logged, so that the next check means its value was left
    // out and not that the line is missing.
    EXPECT_TRUE(log.Contains("Received token"));
    EXPECT_FALSE(log.Contains("secret"));
    // The push step comes before the player is authorised, so the id has to be handed over
    // afterwards.
    EXPECT_EQ(push->userId, Facade().PlayerState().Id());
    EXPECT_THAT(analytics->Values("push_notification_open", "notification_id"), ElementsAre("gift"));
}

TEST_F(StartUp, ConsoleCommandsTakeTypedArguments) {
    Start();
    const auto& console = World().Get<ConsoleCommands>();
    EXPECT_EQ(console.Execute("App.SetQualityLevel 2"), "");
    EXPECT_EQ(World().Get<RenderQuality>().samples, 4);
    // Setting the level it already has succeeds as well but is no change, so the analytics below
    // hold a single "2".
    EXPECT_EQ(console.Execute("App.SetQualityLevel 2"), "");
    EXPECT_THAT(analytics->Values("settings_changed", "value_new"), ElementsAre("2"));
    // The words after the command's name reach it as one text, spaces included.
    EXPECT_THAT(console.Execute("Common.Exception two words"), HasSubstr("two words"));
    // In turn: no argument, one that is not a number, one too many, an unknown command and an
    // empty line. Each has to give a message, as an empty answer means success.
    for (const char* wrong : {"App.SetQualityLevel", "App.SetQualityLevel high", "FpsGraph true 1", "Nothing", ""}) {
        EXPECT_NE(console.Execute(wrong), "") << wrong;
    }
}

TEST_F(StartUp, ShowsTheVersionWithThePlayerAndKeepsTheRenderersWindowShutUntilAsked) {
    Start();
    const std::vector<std::string> steps = analytics->Values("app_init_step", "step");
    const auto section = std::ranges::find(steps, "app_container_BindSection");
    // The entry after the section is read next, so the section must be neither missing nor the
    // last.
    ASSERT_LT(std::next(section), steps.end());
    EXPECT_EQ(*std::next(section), "app_container_InitDebugRenderer");
    const SceneObject* version = View(GuiMap::VersionScreen);
    ASSERT_NE(version, nullptr);
    EXPECT_THAT(TextsOf(*version), HasSubstr(" | " + Facade().PlayerState().Id()));

    auto& overlay = World().Get<ConsoleOverlay>();
    EXPECT_FALSE(overlay.showsRendererDebugger);
    const auto& console = World().Get<ConsoleCommands>();
    EXPECT_EQ(console.Execute("RendererDebugger true"), "");
    EXPECT_TRUE(overlay.showsRendererDebugger);
    // Run again by hand while the window is open, to show that this step really shuts it and that
    // the window was not just shut by default at the start.
    EngineDebugRendererManagerDisabler::Init(World());
    EXPECT_FALSE(overlay.showsRendererDebugger);
}

// The option is set in the constructor, ahead of the body of the test, so that the first launch
// already leads to a battle.
class WayToBattle : public StartUp {
protected:
    WayToBattle() { options.goesToBattle = true; }
};

TEST_F(WayToBattle, LeadsFromOneBattleToTheNextAndBackToTheLobby) {
    Start();
    EXPECT_TRUE(Service<ILockedContentManager>().IsUnlocked(LockableContent::GoToNextBattle));
    ASSERT_TRUE(RunToState("GameState"));
    // A reference to the world's room, which is filled anew for the next battle; the first id is
    // copied below because it would otherwise change along with it.
    const auto& room = World().Get<GameRoomInfo>();
    const std::string firstId = room.RoomId;
    EXPECT_THAT(firstId, testing::MatchesRegex("SIM_[-_0-9A-Za-z]{22}"));
    EXPECT_EQ(room.LocalNetworkSimulation, SimulationKind::FirstBattles);
    EXPECT_TRUE(room.PcControls);
    EXPECT_FALSE(room.DropTeam.Instance().Members.empty());
    EXPECT_NE(World().FindScene(room.SceneName), nullptr);

    // The request has to come before Exit, which then leads to matchmaking. It counts for one
    // exit: the second one below is made without it and leads to the lobby.
    Service<IFinishGameService>().SetOneMoreGameRequested(true);
    Service<IFinishGameService>().Exit();
    ASSERT_TRUE(RunToState("BattleMatchMakingState"));
    ASSERT_TRUE(RunToState("GameState"));
    EXPECT_NE(room.RoomId, firstId);

    Service<IFinishGameService>().Exit();
    ASSERT_TRUE(RunToLobby());
    // The option to go to battle is still set, yet the player must stay in the lobby after coming
    // back.
    RunFor(1);
    EXPECT_EQ(game->StateName(), "LobbyState");
    World().Get<ApplicationLifetime>().Quit();
    EXPECT_FALSE(game->Frame(FrameSeconds));
}

// A battle's results are applied by a task that the way back to the lobby does not wait for. The lobby, entered before
// the server has told of them, refreshes the player only once they are applied, rather than being refused beside them
// (a squad's members over lumo-host were, under load).
TEST_F(WayToBattle, TheLobbyAfterABattleRefreshesThePlayerOnlyOnceItsResultsAreApplied) {
    const std::shared_ptr<CommandGate>& gate = GateCommands();
    Start();
    ASSERT_TRUE(RunToState("GameState"));
    // GameState is entered before the battle itself is under way, and the test must not end a
    // battle that has not begun.
    ASSERT_TRUE(RunUntil([&] { return GameUtils::IsBattleState(Service<Contexts>()); }));
    // Held only now, so that start-up is not held up too, and before the battle ends, so that the
    // task that applies its results gets stuck.
    gate->holdsTransactionLookups = true;
    // The battle is hosted in this process, so the test can end it from the server's side. The
    // winning team is added first and is thus there when the state turns to EndBattle.
    Contexts& room = Service<InProcConnection>().HostedRoom().World();
    room.server().gameEntity()->AddTeamsGameFinish({Team::A});
    GameUtils::ChangeGameState(room, GameStates::EndBattle);
    // Leaving before the task runs could reach the lobby with nothing to wait for, and the test
    // would then prove nothing.
    ASSERT_TRUE(RunUntil([&] { return Facade().IsTaskRunning(); }));
    Service<IFinishGameService>().Exit();
    ASSERT_TRUE(RunToState("LobbyState"));
    RunFor(2);
    EXPECT_EQ(game->Lobby(), nullptr);
    EXPECT_TRUE(Facade().IsTaskRunning());

    gate->Release();
    ASSERT_TRUE(RunToLobby());
}

TEST_F(WayToBattle, AMatchedBattleAfterTheFirstOnesIsNotHostedHere) {
    UseOwnContent();
    const auto table = content.Path() / "Tables/tutorial.yaml";
    Files::WriteAtomically(
        table, std::regex_replace(Files::ReadText(table), std::regex("BotsOnlyBattles: \\d+"), "BotsOnlyBattles: 1"));
    Start();
    ASSERT_TRUE(RunToState("GameState"));
    const auto& room = World().Get<GameRoomInfo>();
    EXPECT_EQ(room.LocalNetworkSimulation, SimulationKind::FirstBattles);

    // The table now allows one battle against bots, and a count of 1 puts the player past it. The
    // answer is awaited so that the next battle is chosen with the new count.
    Await(Facade().ExecuteCommand(Model::SetBattlesCountCommand{{}, 1}));
    // Mode and scene are taken from the room while it still describes the first battle. The
    // address is from a range reserved for documentation, where no server answers, so the test
    // goes no further than the loading state.
    Service<IMatchMakingService>().SwitchMatchingToConcreteGame(
        MatchedGame::Local("", "192.0.2.1", room.GameMode, room.SceneName));
    Service<IFinishGameService>().SetOneMoreGameRequested(true);
    Service<IFinishGameService>().Exit();
    ASSERT_TRUE(RunToState("LoadingState"));
    EXPECT_EQ(room.LocalNetworkSimulation, SimulationKind::None);
    EXPECT_EQ(room.ServerAddress, "192.0.2.1");
}

TEST_F(WayToBattle, TheWaitScreensButtonLeaves) {
    UseOwnContent();
    const auto table = content.Path() / "Tables/tutorial.yaml";
    Files::WriteAtomically(table, std::regex_replace(Files::ReadText(table), std::regex("MmTime: \\d+"), "MmTime: 2"));
    Start();
    Click(GuiMap::WaitScreen, "Back");
    RunFor(1);
    EXPECT_EQ(game->StateName(), "LobbyState");
    EXPECT_EQ(View(GuiMap::WaitScreen), nullptr);
    // The wait is reported as 1, less than the 2 of the table, so the button ended it and not the
    // timer.
    EXPECT_THAT(analytics->Values("matchmaking_cancel", "wait_time"), ElementsAre("1"));
}

TEST_F(WayToBattle, AFailedLoadEndsInTheErrorDialog) {
    Launch();
    // Sends matchmaking to a scene that does not exist, set after the launch and before a match is
    // looked for.
    World().Get<MatchMakingServiceCheat>() = {"Nowhere", "tdm"};
    // Click runs the game until the dialog is there, so the failed load happens within this line;
    // the button then ends the game, as the last check shows.
    Click(GuiMap::PopUpDialog, "Action");
    EXPECT_EQ(analytics->Values("loading_process_step_update", "reason").back(), "fail");
    EXPECT_EQ(log.TakeErrors("Nowhere"), 3);
    RunFor(1);
    EXPECT_FALSE(game->Frame(FrameSeconds));
}

} // namespace
} // namespace Qel::Lumo::Client
