/*
 * Reads the command line of a developer's tool and runs the one subcommand that it names: a
 * content check, a view, a battle or a lobby walk. Each Add function ties its options to the
 * fields of a struct that Drive owns, so parsing fills the structs and Drive then looks at which
 * subcommand was parsed. The battle and the lobby get the content folder in their options, while
 * the view and the content check share a scene world and assets set up here. Exceptions from any
 * of them reach main, which prints one line and returns the failure code.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "base/files.h"
#include "base/heap.h"
#include "base/residency.h"
#include "battle.h"
#include "client/app/game_content.h"
#include "client/core/settings/game_quality.h"
#include "content_check.h"
#include "lobby.h"
#include "platform/assets/assets.h"
#include "view.h"

namespace Qel::Lumo {
namespace {

/// The levels of the game's graphics quality, by name.
std::map<std::string, int> GameQualities() {
    return {{"low", Client::GameQualityManager::QualityLow},
            {"medium", Client::GameQualityManager::QualityMid},
            {"high", Client::GameQualityManager::QualityHigh}};
}

// The parser keeps references into `options` and writes to them when it parses, so the struct must
// outlive the parse. The local map of names may go, since the transformer holds its own copy.
CLI::App* AddViewCommand(CLI::App& app, ViewOptions& options) {
    const std::map<std::string, QualityLevel> qualities{
        {"low", QualityLevel::Low}, {"medium", QualityLevel::Medium}, {"high", QualityLevel::High}};
    CLI::App* view = app.add_subcommand("view", "Show a template or a scene, in a window or to a picture");
    view->add_option("path", options.path, "Such as Showcase/World")->required();
    view->add_option("--shot", options.shot, "Write this PNG file in place of opening a window");
    // 1280x720 is split at the x into 1280 and 720, and the range is checked on each number by
    // itself, so 1280x8 is refused.
    view->add_option("--size", options.size, "WxH in pixels")->delimiter('x')->check(CLI::Range(16, 8192));
    view->add_option("--quality", options.quality)->transform(CLI::CheckedTransformer(qualities));
    view->add_option("--seconds", options.seconds, "How long things run before the shot");
    view->add_option("--angles", options.angles, "PITCH,YAW of the view")->delimiter(',');
    view->add_option("--from", options.from, "X,Y,Z of the eye")->delimiter(',');
    return view;
}

CLI::App* AddBattleCommand(CLI::App& app, BattleOptions& options) {
    CLI::App* battle = app.add_subcommand("battle", "Play a battle against bots, as a new player, and say how it went");
    // The default shown in the help is the one that `options` holds at this moment, so it must be
    // set before this runs.
    battle->add_option("--mode", options.mode)->capture_default_str()->check(CLI::IsMember({"tdm", "br", "ffa"}));
    battle->add_option("--map", options.map, "Such as Suburb or VezavidTerminal_TDM")->capture_default_str();
    battle->add_option("--scenario", options.scenario, "Stage the battle with Scenarios/NAME, without other bots");
    battle->add_option("--seed", options.seed, "Without a window, one seed always gives the same battle");
    battle->add_option("--seconds", options.seconds, "Stop after this much of the battle")->check(CLI::PositiveNumber);
    battle->add_flag("--autopilot", options.autopilot, "Play the local player too");
    battle->add_option("--workers", options.workers, "Threads that help with pure batches; 0 for none")
        ->check(CLI::Range(0, 64));
    battle->add_flag("--window", options.window, "Show it in real time, in place of simulating it at full speed");
    battle->add_flag("--verbose", options.verbose, "Print the whole log");
    battle->add_flag("--analytics", options.logsAnalytics, "Log every analytics event, which --verbose prints");
    battle->add_option("--shot", options.shots, "Write a picture at that second")->type_name("SECONDS:FILE.png");
    battle->add_option("--draw", options.drawnQuality, "Measure pictures at this quality; in a window, every frame")
        ->transform(CLI::CheckedTransformer(GameQualities()));
    battle->add_option("--size", options.size, "WxH in pixels")->delimiter('x')->check(CLI::Range(16, 8192));
    // The exclusion is looked up by name among the options added so far, so --window has to be
    // added above this line.
    battle->add_option("--record", options.recording, "Write the sound to this WAV file")->excludes("--window");
    battle->add_option("--report", options.report, "Write the figures to this JSON file; online, every second");
    battle->add_option("--frames", options.frames,
                       "Write each frame's start on the monotonic clock (ns), its length and its processor time (ms)");
    battle->add_option("--console", options.console,
                       "Type these developer console lines as the battle begins, and leave the console open");
    battle->add_option("--dropteam", options.dropTeam, "Play this drop team of the bots, such as vezavid_assault");
    battle->add_option("--robot", options.robot,
                       "With --autopilot, drop this robot of the team first, such as TurretGuy");

    OnlineOptions& online = options.online;
    // --connect, --gateway and --room demand one another, directly or through --connect, so an
    // online battle has all three or the parse fails: --connect with only --room is refused for
    // want of --gateway.
    CLI::Option* connect = battle->add_option("--connect", online.battleServer, "Play on this lumo-host, in real time")
                               ->type_name("HOST:PORT");
    connect->needs(
        battle->add_option("--gateway", online.gateway, "Its meta server")->type_name("HOST:PORT")->needs(connect));
    connect->needs(battle->add_option("--room", online.room, "The room to make or join")->needs(connect));
    battle->add_option("--start-with", online.startWith, "End the warm-up once this many players are there")
        ->needs(connect);
    battle->add_option("--player-id", online.playerId, "Log in with this identity, in place of a new player's")
        ->needs(connect);
    return battle;
}

CLI::App* AddLobbyCommand(CLI::App& app, LobbyOptions& options) {
    const std::map<std::string, LobbyPlayer> players{{"fresh", LobbyPlayer::Fresh},
                                                     {"veteran", LobbyPlayer::Veteran},
                                                     {"expired", LobbyPlayer::Expired},
                                                     {"returning", LobbyPlayer::Returning}};
    CLI::App* lobby = app.add_subcommand("lobby", "Enter the lobby as a player, and click at random through it");
    // The callback runs during the parse, when this function has returned, so it takes the map by
    // value and only `options` by reference. The member check comes before it, which is why at()
    // finds the name; the names in both places must stay the same.
    CLI::Option* player =
        lobby
            ->add_option_function<std::string>(
                "--player", [&options, players](const std::string& name) { options.player = players.at(name); })
            ->check(CLI::IsMember({"fresh", "veteran", "expired", "returning"}))
            ->type_name("fresh|veteran|expired|returning")
            ->description("Who starts");
    lobby->add_option("--data", options.dataFolder, "Start on this saved game instead")
        ->check(CLI::ExistingDirectory)
        ->excludes(player);
    lobby->add_option("--seed", options.seed, "One seed always gives the same walk");
    lobby->add_option("--clicks", options.clicks, "How many controls to click")->check(CLI::NonNegativeNumber);
    // A share, not a percentage: 0.25 stands for one command in four, and 25 is refused here.
    lobby->add_option("--fail-commands", options.refusedCommands, "The share of commands that the meta server refuses")
        ->check(CLI::Range(0.0, 1.0));
    lobby->add_option("--shot", options.shots, "Photograph a screen when it is first open")
        ->type_name("SCREEN:FILE.png");
    lobby->add_option("--size", options.size, "WxH in pixels of the shots")
        ->delimiter('x')
        ->check(CLI::Range(16, 8192));
    lobby->add_option("--quality", options.shotQuality, "The graphics quality of the shots; high when not given")
        ->transform(CLI::CheckedTransformer(GameQualities()));
    lobby->add_option("--report", options.report, "Write what happened to this JSON file");
    lobby->add_option("--journal", options.journal, "Append each version of the player that the server answers with");
    lobby
        ->add_option("--die-in-command", options.dieInCommand,
                     "Kill the game in this command: if odd before the server runs it, if even before "
                     "the game hears the answer")
        ->check(CLI::NonNegativeNumber);
    lobby->add_flag("--verbose", options.verbose, "Print the whole log, and each click");
    lobby->add_flag("--follow-tutorial", options.followsTutorial,
                    "Click only what the tutorial points at, and fail unless it ends");
    return lobby;
}

// Builds the parser, parses, and hands over to the chosen subcommand; the result is the process's
// exit code. The structs and strings are declared before the parse because the parser writes into
// them.
int Drive(int argumentCount, char** arguments) {
    CLI::App app("The developer's driver of Lumo.", "lumo-drive");
    app.failure_message(
        [](const CLI::App*, const CLI::Error& error) { return fmt::format("lumo-drive: {}\n", error.what()); });
    // Exactly one subcommand must be given. Falling through lets an option of the app stand after
    // the subcommand, as in `lumo-drive view --content DIR Showcase/World`; subcommands take this
    // setting over when they are added, so it has to come first.
    app.require_subcommand(1)->fallthrough();
    std::string contentFolder;
    app.add_option("--content", contentFolder, "A content folder to use in place of the game's")
        ->check(CLI::ExistingDirectory);

    std::string checkedPath;
    CLI::App* contentCheck = app.add_subcommand("content-check", "Load every content file and report each fault");
    contentCheck->add_option("path", checkedPath, "Only this file or folder, such as Characters/scout");

    ViewOptions viewOptions;
    CLI::App* view = AddViewCommand(app, viewOptions);

    BattleOptions battleOptions;
    CLI::App* battle = AddBattleCommand(app, battleOptions);

    LobbyOptions lobbyOptions;
    CLI::App* lobby = AddLobbyCommand(app, lobbyOptions);

    // On a bad command line, and also for --help, this macro returns from Drive with the parser's
    // exit code, so nothing below runs on half-filled options.
    CLI11_PARSE(app, argumentCount, arguments);
    if (lobby->parsed()) {
        lobbyOptions.contentFolder = contentFolder;
        return DriveLobby(lobbyOptions) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (battle->parsed()) {
        battleOptions.contentFolder = contentFolder;
        return DriveBattle(battleOptions) ? EXIT_SUCCESS : EXIT_FAILURE;
    }

    // Only view and content-check come this far. An empty content folder means that --content was
    // not given, and the game's own is used.
    SceneWorld world;
    Assets& assets =
        Assets::Install(world, contentFolder.empty() ? Files::ContentFolder() : std::filesystem::path(contentFolder),
                        Client::GameContent());
    if (view->parsed()) {
        // Gives no verdict of its own: an exception it throws is caught in main and becomes the
        // failure code.
        View(world, viewOptions);
        return EXIT_SUCCESS;
    }
    // One subcommand is required, so with the other three ruled out this is content-check.
    return CheckContent(assets, checkedPath) ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace
} // namespace Qel::Lumo

int main(int argumentCount, char** arguments) {
    Qel::Heap::PreferLargePages();
    Qel::Residency::ForgetRelocations();
    // Exceptions from a subcommand end here, with the same prefix that parse failures get, so that
    // the tool reports both alike.
    try {
        return Qel::Lumo::Drive(argumentCount, arguments);
    } catch (const std::exception& error) {
        fmt::print(stderr, "lumo-drive: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
