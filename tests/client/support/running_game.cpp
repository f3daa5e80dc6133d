/*
 * Owns one running game for a test and moves it forward by hand, a fixed-length frame at a time.
 * Options are set first, `Launch` makes the game from them, and the waiting methods all come down
 * to `RunUntil`, which alternates between a condition and a frame. Views, services and settings
 * are looked up in the current game, so what was taken from one launch must not be used after the
 * next.
 */
#include "client/support/running_game.h"

#include <thread>

#include "client/app/states/lobby_state.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/support/command_gate.h"
#include "meta_model/commands/cheat_commands.h"
#include "platform/assets/assets.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {

std::vector<std::string> RecordedAnalytics::Values(std::string_view eventName, const std::string& parameter) const {
    std::vector<std::string> values;
    for (const auto& event : events) {
        if (event.Name == eventName) {
            // A matching event must carry the parameter, since `at` throws for a missing one.
            values.push_back(
                std::visit([](const auto& value) { return ToText(value); }, event.Parameters.at(parameter)));
        }
    }
    return values;
}

std::string TextsOf(const SceneObject& view) {
    // The view's own text comes before its children's, depth first. An object without a label adds
    // nothing, not even an empty line.
    std::string texts = view.Find<Label>() != nullptr ? view.Find<Label>()->Text() + "\n" : "";
    for (const SceneObject* child : view.Children()) {
        texts += TextsOf(*child);
    }
    return texts;
}

RunningGame::RunningGame() {
    options.dataFolder = data.Path();
    options.acceptsTerms = true;
    options.goesToBattle = false;
    // A test of the tutorials asks for them; every other test's player has left them behind.
    options.skipsTutorials = true;
    options.analyticsSinks = {analytics};
    options.simulatesClock = true;
    options.seed = 1;
}

void RunningGame::Launch() {
    // The old game ends before the record is cleared, so events it may raise while closing do not
    // count for the new one.
    game.reset();
    // A new lobby may get the address of an old one, so the remembered stay is dropped too.
    _stayPastCalendars = nullptr;
    analytics->events.clear();
    game.emplace(options);
}

void RunningGame::Start() {
    Launch();
    if (options.goesToBattle) {
        ASSERT_TRUE(RunToLobbyState("LobbyMatchMakingState")) << game->StateName() << " " << game->LobbyStateName();
    } else {
        ASSERT_TRUE(RunToLobby()) << game->StateName();
    }
}

bool RunningGame::RunUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is tested before the first frame, so one that already holds costs no time. The
    // default 30 seconds allow 1800 frames. When they run out, or the game ends itself, the
    // condition has the last word.
    for (int frames = RoundToInt(seconds / FrameSeconds); !condition(); --frames) {
        if (frames == 0 || !game->Frame(FrameSeconds, false)) {
            return condition();
        }
        if (waitsForPeers) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    return true;
}

bool RunningGame::RunToState(std::string_view state, float seconds) {
    return RunUntil([&] { return game->StateName() == state; }, seconds);
}

bool RunningGame::RunToLobby(float seconds) {
    return RunUntil([&] { return game->Lobby() != nullptr; }, seconds);
}

bool RunningGame::RunToLobbyState(std::string_view state, float seconds) {
    return RunUntil(
        [&] {
            if (game->Lobby() == nullptr) {
                return false;
            }
            const std::string current = game->LobbyStateName();
            // The lobby's container tells one stay from another. Once a stay has shown a state
            // beyond migrations and the calendar, a calendar opened later in it is left alone,
            // because the test or the player asked for it.
            const void* stay = game->Lobby()->Container();
            if (current != "MigrationsState" && current != "WeeklyCalendarState" && !current.empty()) {
                _stayPastCalendars = stay;
            }
            if (current == "WeeklyCalendarState" && state != current && _stayPastCalendars != stay) {
                // The calendars open at the lobby's entry while a day waits to be claimed; tests of other screens
                // go past them, as the calendar's exit would, claiming nothing.
                _stayPastCalendars = stay;
                Service<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
                // Leaving already counts as reaching the main screen; for other states the wait
                // goes on with the next frame.
                return state == "MainScreenState";
            }
            return current == state;
        },
        seconds);
}

void RunningGame::RunFor(float seconds) {
    static_cast<void>(RunUntil([] { return false; }, seconds));
}

ManualClock& RunningGame::StopTheClock() {
    options.simulatesClock = false;
    // The clock is put in place once and stays for the whole test; later calls only hand it out
    // again.
    if (!_stopsClock) {
        _stopsClock.emplace(_stoppedClock);
    }
    return _stoppedClock;
}

const std::shared_ptr<CommandGate>& RunningGame::GateCommands() {
    // The gate is made when a launch calls this function, so the pointer is null until then. A
    // reference is returned so that the caller sees it filled, and replaced by later launches.
    options.interceptsLocalGateway = [this](std::shared_ptr<Engine::IGatewayTransport> server) {
        return _gate = std::make_shared<CommandGate>(std::move(server));
    };
    return _gate;
}

void RunningGame::RunWhileACommandIsOnItsWay(CommandGate& gate, float seconds) {
    gate.held = {"GrantFactionExpCheatCommand"};
    const Task<SharedPlayer> command =
        Facade().ExecuteCommand(Model::GrantFactionExpCheatCommand::Create(Model::Faction::Vezavid, 1, true));
    // Frames do not move the stopped clock, so it is advanced by hand, in one jump before they
    // run.
    _stoppedClock.Advance(TimeSpan::FromSeconds(seconds));
    RunFor(seconds);
    EXPECT_FALSE(command.IsCompleted());
    gate.Release();
    Await(command);
}

SceneObject* RunningGame::View(std::string_view templatePath) {
    // A view is an instance of its template, found by the template's name with the clone suffix.
    return World().FindObject(World().Get<Assets>().Template(std::string(templatePath)).Name() +
                              std::string(CloneSuffix));
}

void RunningGame::Click(std::string_view templatePath, std::string_view objectName) {
    ASSERT_TRUE(RunUntil([&] { return View(templatePath) != nullptr; })) << templatePath << " is not shown";
    // Half a second, or 30 frames, passes before the click so that the view can settle. The driver
    // gets a function that runs a frame, for the time the click itself takes.
    RunFor(0.5F);
    Testing::UiDriver(World(), [this] {
        game->Frame(FrameSeconds, false);
    }).Click(*Ref<SceneObject>(View(templatePath)->FindDescendant(objectName)));
}

} // namespace Qel::Lumo::Client
