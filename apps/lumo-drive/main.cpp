#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "base/files.h"
#include "client/app/game_content.h"
#include "content_check.h"
#include "platform/assets/assets.h"

namespace Qel::Lumo {
namespace {

int Drive(int argumentCount, char** arguments) {
    CLI::App app("The developer's driver of Lumo.", "lumo-drive");
    app.require_subcommand(1)->fallthrough();
    std::string contentFolder;
    app.add_option("--content", contentFolder, "A content folder to use in place of the game's")
        ->check(CLI::ExistingDirectory);

    std::string checkedPath;
    CLI::App* contentCheck = app.add_subcommand("content-check", "Load every content file and report each fault");
    contentCheck->add_option("path", checkedPath, "Only this file or folder, such as Characters/scout");

    CLI11_PARSE(app, argumentCount, arguments);

    SceneWorld world;
    Assets& assets =
        Assets::Install(world, contentFolder.empty() ? Files::ContentFolder() : std::filesystem::path(contentFolder),
                        Client::GameContent());
    return CheckContent(assets, checkedPath) ? EXIT_SUCCESS : EXIT_FAILURE;
}

}
}

int main(int argumentCount, char** arguments) {
    try {
        return Qel::Lumo::Drive(argumentCount, arguments);
    } catch (const std::exception& error) {
        fmt::print(stderr, "lumo-drive: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
