/*
 * Turns command-line switches into a battle description, so that a game can start without the
 * menu. TakeFrom parses the known switches and removes them from the argument list; Do then checks
 * the map and the drop team against the loaded data and fills GameRoomInfo, returning true only
 * when a battle was asked for. Bad input is reported by throwing ArgumentException.
 */
#include "client/app/quick_start.h"

#include <algorithm>
#include <limits>

#include "base/random.h"
#include "base/text.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/view_settings.h"
#include "meta_model/config/lumo_game_config.h"
#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/math_utils.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Client {
namespace {

/// One switch with its value.
struct Argument {
    // Both members refer into the argument list, so an Argument is good only until TakeFrom erases
    // the pair; what a switch keeps, it must copy.
    const std::string& name;
    const std::string& value;

    // Both bounds are allowed: with 1 to 65535, "65535" passes and "0" throws, as does text that
    // isn't a number.
    int Integer(int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const {
        const auto number = Text::TryParseInt(value);
        if (!number) {
            throw ArgumentException(Format("{0}: '{1}' is not an integer", name, value));
        }
        if (*number < min || *number > max) {
            throw ArgumentException(Format("{0}: {1} is not between {2} and {3}", name, *number, min, max));
        }
        return *number;
    }
};

struct Switch {
    std::string_view name;
    void (*apply)(QuickStart& start, Argument argument);
};

// TakeFrom looks switches up here by exact name, so a new one needs only a row.
constexpr Switch Switches[] = {
    {"--room", [](QuickStart& start, Argument argument) { start.room = argument.value; }},
    {"--server", [](QuickStart& start, Argument argument) { start.server = argument.value; }},
    {"--port", [](QuickStart& start, Argument argument) { start.port = argument.Integer(1, 65535); }},
    {"--map", [](QuickStart& start, Argument argument) { start.map = argument.value; }},
    {"--dropteam", [](QuickStart& start, Argument argument) { start.dropTeam = argument.value; }},
    {"--character", [](QuickStart& start, Argument argument) { start.character = argument.Integer(); }},
    {"--frame", [](QuickStart& start, Argument argument) { start.frame = argument.Integer(1, 9); }},
};

} // namespace

QuickStart QuickStart::TakeFrom(std::vector<std::string>& arguments) {
    QuickStart start;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const Switch* known = std::ranges::find(Switches, *next, &Switch::name);
        if (known == std::end(Switches)) {
            // Unknown arguments stay in the list, in their order, for whoever reads it next.
            ++next;
        } else if (next + 1 == arguments.end()) {
            throw ArgumentException(Format("{0} needs a value", *next));
        } else {
            // The following argument is taken as the value whatever it looks like: "--room --map"
            // makes the room "--map". A repeated switch overwrites the earlier value.
            known->apply(start, {next[0], next[1]});
            // Erasing invalidates the iterator, so the loop goes on from the one returned:
            // {"--room", "7", "x"} becomes {"x"} with next at "x".
            next = arguments.erase(next, next + 2);
        }
    }
    // Checked after the loop, since the two switches may come in either order.
    if (start.IsRequested() && start.dropTeam.empty()) {
        throw ArgumentException("--room needs --dropteam");
    }
    return start;
}

bool QuickStart::IsRequested() const {
    return !Text::IsBlank(room);
}

bool StartGameWithCommandLine::Do(const QuickStart& start, SceneWorld& world, const Model::LumoGameConfig& config) {
    // The window is resized even when no room was given, so --frame also works with an ordinary
    // start.
    if (start.frame) {
        SetWindowPosition(world.Get<Screen>());
    }
    if (!start.IsRequested()) {
        return false;
    }

    const auto scenes = world.Get<Assets>().Load<SceneListSettings>(SceneListSettings::Path);
    const std::string map = start.map.GetOrElse(scenes->battleSceneList.at(0));
    // Map and drop team are both checked before GameRoomInfo is touched, so a refused name leaves
    // it unchanged.
    if (std::ranges::count(scenes->battleSceneList, map) == 0) {
        throw ArgumentException(Format("--map: there is no battle scene '{0}'", map));
    }
    if (!config.PredefinedDropTeams.contains(start.dropTeam)) {
        throw ArgumentException(Format("--dropteam: there is no drop team '{0}'", start.dropTeam));
    }

    auto& battle = world.Get<GameRoomInfo>();
    battle.ServerAddress = start.server.GetOrElse(GameSettings::Instance(world).localServerHost);
    battle.ServerPort = start.port;
    battle.RoomId = start.room;
    battle.PlayerName = GeneratePlayerName();
    battle.LocalNetworkSimulation = SimulationKind::None;
    battle.PcControls = true;
    battle.TrackPerformance = {};
    battle.GameMode = start.mode;
    battle.SpawnCharacter = start.character;
    battle.SceneName = map;
    battle.DropTeam = StartDropTeam::Create(config, start.dropTeam);
    return true;
}

void StartGameWithCommandLine::SetWindowPosition(Screen& screen) {
    const DisplayMode display = screen.Desktop();
    // Asks for about a third of the desktop each way, less a margin, in whole pixels: 1920 by 1080
    // gives 633 by 326. The frame's number plays no part.
    screen.RequestMode({.width = (display.width - 20) / 3, .height = (display.height - 100) / 3, .fullScreen = false});
}

std::string StartGameWithCommandLine::GeneratePlayerName() {
    std::string name = "Player ";
    for (int i = 0; i < 5; ++i) {
        name += Alphabet::Chars[Random::Shared().Next(Alphabet::Size)];
    }
    return name;
}

} // namespace Qel::Lumo::Client
