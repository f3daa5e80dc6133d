/*
 * Starts the game client: it reads the command line, opens the log, builds the application and
 * runs it until it ends or a signal interrupts it. The words of a quick start are handled apart
 * from the parser's options, and they also decide whether the game keeps to its in-process gateway
 * or turns to a host.
 */
#include <atomic>
#include <csignal>

#include <CLI/CLI.hpp>

#include "base/files.h"
#include "base/heap.h"
#include "base/log_file.h"
#include "base/residency.h"
#include "client/app/application.h"
#include "client/core/settings/game_settings.h"

namespace Qel::Lumo::Client {
namespace {

// The parser has no options for these and shows them only as a footer, so this text must be kept
// in step with `QuickStart` by hand.
constexpr const char* QuickStartHelp = R"(A Beacon Rush battle on a lumo-host, with whoever else names the same room:
  --room NAME --dropteam NAME The room, and a predefined drop team such as vezavid_rookies
  --server ADDRESS            The host, whose gateway must listen on port 10111; this machine by default
  --port N                    Its battle port; 9050 by default
  --map NAME                  VezavidTerminal by default
  --character N               Spawn this slot's robot at once
  --frame 1..9                Use a ninth of the display)";

// Set by the signal handler and polled by the game loop, hence atomic and at namespace scope,
// where a handler without captures can reach it.
std::atomic<bool> isInterrupted = false;

int Play(int argumentCount, char** arguments) {
    ApplicationOptions options;
    options.window = WindowOptions();
    options.hasSound = true;
    std::optional<std::string> playerId;

    CLI::App app("Lumo, a team shooter with robots.", "lumo");
    app.failure_message(
        [](const CLI::App*, const CLI::Error& error) { return fmt::format("lumo: {}\n", error.what()); });
    app.add_option("--data", options.dataFolder,
                   "Keep the saved player in this folder in place of ~/.local/share/lumo");
    app.add_option("--playerId", playerId, "Log in to a meta server with this identity in place of the device's");
    app.footer(QuickStartHelp);

    std::vector<std::string> words(arguments + 1, arguments + argumentCount);
    // This has to come before the parse, because the parser rejects words it does not know, and
    // `--room` is one of them.
    options.quickStart = QuickStart::TakeFrom(words);
    std::ranges::reverse(words); // the parser takes them from the back
    try {
        app.parse(words);
    } catch (const CLI::ParseError& error) {
        // A call for help arrives here as well; `exit` prints the fitting text and gives the code
        // to return, which is zero for help.
        return app.exit(error);
    }
    options.playerId = playerId;
    if (options.dataFolder.empty()) {
        options.dataFolder = Files::DataFolder();
    }

    // The terminal shows what needs attention; the whole log is in the file.
    const LogFile log(Files::StateFolder() / "lumo.log", LogLevel::Warning);
    // The handler does no more than set the flag. `Run` asks for it through the lambda below, so
    // an interrupted game returns normally and its destructors still run.
    for (const int number : {SIGINT, SIGTERM}) {
        std::signal(number, [](int) { isInterrupted = true; });
    }
    Application game(options);
    if (auto& settings = GameSettings::Instance(game.World());
        options.quickStart.IsRequested() && settings.inProcessGateway) {
        // A host admits only the players of its own meta server.
        settings.inProcessGateway = false;
        // An address from the command line wins, and without one the host already in the settings
        // stays. Both changes are made before `Run`, while no frame has run yet.
        settings.localServerHost = options.quickStart.server.GetOrElse(settings.localServerHost);
    }
    game.Run([] { return isInterrupted.load(); });
    return EXIT_SUCCESS;
}

} // namespace
} // namespace Qel::Lumo::Client

int main(int argumentCount, char** arguments) {
    // Called ahead of `Play`, so that the preference is in place before the game makes its own
    // allocations.
    Qel::Heap::PreferLargePages();
    Qel::Residency::ForgetRelocations();
    try {
        return Qel::Lumo::Client::Play(argumentCount, arguments);
    } catch (const std::exception& error) {
        fmt::print(stderr, "lumo: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
