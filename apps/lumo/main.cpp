#include <atomic>
#include <csignal>

#include <CLI/CLI.hpp>

#include "client/app/application.h"

namespace Qel::Lumo::Client {
namespace {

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
    CLI11_PARSE(app, argumentCount, arguments);
    options.playerId = playerId;
    if (options.dataFolder.empty()) {
        options.dataFolder = Files::DataFolder();
    }

    for (const int number : {SIGINT, SIGTERM}) {
        std::signal(number, [](int) { isInterrupted = true; });
    }
    Application(std::move(options)).Run([] { return isInterrupted.load(); });
    return EXIT_SUCCESS;
}

}
}

int main(int argumentCount, char** arguments) {
    try {
        return Qel::Lumo::Client::Play(argumentCount, arguments);
    } catch (const std::exception& error) {
        fmt::print(stderr, "lumo: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
