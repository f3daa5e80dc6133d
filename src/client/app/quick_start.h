#pragma once

#include <string>
#include <vector>

#include "base/maybe.h"
#include "meta_model/config/game_mode.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}
namespace Qel::Platform {
class SceneWorld;
class Screen;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// What the command line says about going straight into a battle on a battle server.
struct QuickStart {
    static constexpr int DefaultPort = 9050;

    /// Takes its seven switches and their values out of `arguments`; a later one overrides an earlier one. Throws a
    /// one-line `ArgumentException` for a malformed one.
    static QuickStart TakeFrom(std::vector<std::string>& arguments);

    bool IsRequested() const;

    std::string room;
    Maybe<std::string> server; ///< Without it, the settings' `localServerHost`.
    int port = DefaultPort;
    Maybe<std::string> map; ///< Without it, the first battle scene.
    std::string dropTeam;
    Maybe<int> character;
    Maybe<int> frame;                                   ///< The window's cell in a grid of 3 x 3, from 1.
    Model::GameMode mode = Model::GameMode::BeaconRush; ///< No switch sets it; the driver does.
};

namespace StartGameWithCommandLine {

/// Describes the battle in the world's `GameRoomInfo`, if one is asked for. Throws for a drop team or a map that does
/// not exist.
bool Do(const QuickStart& start, SceneWorld& world, const Model::LumoGameConfig& config);

/// Makes the window small enough for nine of them to share the display.
void SetWindowPosition(Screen& screen);

/// "Player " and five capital letters.
std::string GeneratePlayerName();

} // namespace StartGameWithCommandLine

} // namespace Qel::Lumo::Client
