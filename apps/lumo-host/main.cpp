/*
 * Runs the meta server, and on request a battle server beside it, in one process until SIGINT or
 * SIGTERM arrives. The command line fills the options, and `Serve` builds the servers from them,
 * prints the ports they got and then sleeps. Shutdown has no code of its own: leaving `Serve`
 * destroys its locals in reverse, so their order of declaration is the order of stopping.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "backend/host/battle_host.h"
#include "backend/host/game_meta.h"
#include "backend/host/gateway_listener.h"
#include "backend/host/meta_host.h"
#include "base/files.h"
#include "meta_engine/commons/log.h"
#include "meta_model/config/meta_setup.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Backend {
namespace {

struct HostOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;
    std::string address = "127.0.0.1";
    int gatewayPort = 0;
    // Empty means that no battles are hosted, whereas 0 hosts them on a free port.
    std::optional<int> battlePort;
};

/// Must be made before any thread starts, so that none of them takes the signals.
class StopSignals {
public:
    StopSignals() {
        sigemptyset(&_signals);
        sigaddset(&_signals, SIGINT);
        sigaddset(&_signals, SIGTERM);
        // Threads inherit this mask from the one that starts them, so the signals are left for
        // `Wait`. One that arrives during start-up stays pending and ends `Wait` as soon as it is
        // called.
        pthread_sigmask(SIG_BLOCK, &_signals, nullptr);
    }

    void Wait() const {
        int received = 0;
        sigwait(&_signals, &received);
    }

private:
    sigset_t _signals{};
};

void Serve(const HostOptions& options) {
    const StopSignals stop;
    const auto logs = std::make_shared<Engine::EngineDebugLogFactory>(LogLevel::Info);
    Engine::LogManager::SetFactory(logs);
    Shared::LogSetup::SetFactory(logs);

    Model::MetaSetup::AllowCheats = false;
    const GameMeta game = LoadGameMeta(options.contentFolder.empty() ? Files::ContentFolder() : options.contentFolder);
    MetaHost host(game.Rules, OpenMetaStore(options.dataFolder, game));
    GatewayListener gateway(host, options.address, options.gatewayPort);
    // The port is asked of the listener, since the option may be 0 and would not tell which one
    // was taken.
    fmt::print("gateway port {}\n", gateway.Port());

    BattleMetaClient metaClient(host, gateway);
    std::optional<BattleHost> battles;
    // Must stay declared after `battles`: the thread is then destroyed first, which requests the
    // stop and joins it while the battle host it runs still exists.
    std::jthread battlesThread;
    if (options.battlePort) {
        battles.emplace(metaClient, UdpEndpoint{options.address, *options.battlePort});
        fmt::print("battle port {}\n", battles->Port());
        battlesThread = std::jthread([&battles](const std::stop_token& stopped) {
            Engine::NameCurrentThread("battles");
            battles->Run(stopped);
        });
    }

    fmt::print("ready\n");
    // Output to a pipe is buffered in full, so without the flush a program waiting for these lines
    // would see nothing while `Wait` blocks.
    std::fflush(stdout);
    stop.Wait();
}

int Host(int argumentCount, char** arguments) {
    HostOptions options;
    CLI::App app("The servers of Lumo, for playing together. Runs until it is interrupted.", "lumo-host");
    app.failure_message(
        [](const CLI::App*, const CLI::Error& error) { return fmt::format("lumo-host: {}\n", error.what()); });
    app.add_option("--data", options.dataFolder, "The folder of saved players; made if it is missing")->required();
    app.add_option("--gateway-port", options.gatewayPort, "The meta server's TCP port; 0 takes a free one")
        ->required()
        ->check(CLI::Range(0, 65535));
    app.add_option("--battle-port", options.battlePort, "Host battles too, on this UDP port; 0 takes a free one")
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", options.address, "The address to listen on")->capture_default_str();
    app.add_option("--content", options.contentFolder, "A content folder to use in place of the game's")
        ->check(CLI::ExistingDirectory);
    // On a parse error, and also for `--help`, this macro prints the message and returns from
    // `Host` with the parser's exit code, so nothing is served.
    CLI11_PARSE(app, argumentCount, arguments);

    Serve(options);
    return EXIT_SUCCESS;
}

} // namespace
} // namespace Qel::Lumo::Backend

int main(int argumentCount, char** arguments) {
    // The host keeps the system's heap: huge pages would hold on to what hostile peers once made it hold.
    try {
        return Qel::Lumo::Backend::Host(argumentCount, arguments);
    } catch (const std::exception& error) {
        // Catching here makes sure that the stack is unwound, so what `Serve` had already built is
        // destroyed before the process ends with a failure.
        fmt::print(stderr, "lumo-host: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
