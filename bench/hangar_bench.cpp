#include <chrono>

#include <benchmark/benchmark.h>

#include "allocations.h"
#include "client/app/application.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/core/settings/game_quality.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/meta/player_facade.h"
#include "platform/render/renderer.h"
#include "platform/services/preferences.h"
#include "platform/support/virtual_desktop.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float FrameSeconds = 1.0F / 60;

/// What the last frame asked of the graphics card, and the frames a second of the wall's clock.
void CountDrawing(benchmark::State& state, const Renderer& renderer, double wallSeconds) {
    const RenderStats& stats = renderer.Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["pieces"] = static_cast<double>(stats.pieces);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadow_casters"] = stats.shadowCasters;
    state.counters["target_changes"] = stats.targetChanges;
    state.counters["program_changes"] = stats.programChanges;
    state.counters["uploaded_kb"] =
        static_cast<double>(stats.vertexUploadBytes + stats.indexUploadBytes + stats.uniformUploadBytes) / 1024;
    state.counters["frames_a_second"] = static_cast<double>(state.iterations()) / wallSeconds;
}

/// A new player in the hangar, with the five armed robots of the first faction on their pads, or on the main screen
/// past the calendars.
class HangarGame {
public:
    explicit HangarGame(Maybe<WindowOptions> window, Maybe<int> quality = {}, bool entersHangar = true)
        : _game(Options(_data, std::move(window))) {
        if (quality) {
            _game.World().Get<Preferences>().SetInt(GameQualityManager::QualityLevelParamName, *quality);
        }
        // Run quits once its condition holds, so the frames are stepped here.
        for (int frame = 0; frame < 36000 && (_game.Lobby() == nullptr || _game.LobbyStateName().empty()); ++frame) {
            _game.Frame(FrameSeconds);
        }
        if (entersHangar) {
            Lobby().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
        } else {
            for (int frame = 0; frame < 36000 && _game.LobbyStateName() == "MigrationsState"; ++frame) {
                _game.Frame(FrameSeconds);
            }
            // The lobby's entry opens the calendars while a day waits to be claimed, as a new player's first one
            // does; leaving them leads to the main screen.
            if (_game.LobbyStateName() == "WeeklyCalendarState") {
                Lobby().Resolve<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
            }
        }
        for (int frame = 0; frame < 30; ++frame) {
            _game.Frame(FrameSeconds);
        }
    }

    Application& Game() { return _game; }
    DiContainer& Lobby() { return const_cast<LobbyState*>(_game.Lobby())->Container()->Container(); }

private:
    static ApplicationOptions Options(const TemporaryFolder& data, Maybe<WindowOptions> window) {
        ApplicationOptions options;
        options.dataFolder = data.Path();
        options.acceptsTerms = true;
        options.goesToBattle = false;
        options.skipsTutorials = true;
        if (window) {
            options.window = *window;
        }
        return options;
    }

    const TemporaryFolder _data;
    Application _game;
};

/// Takes the drop team off its pads and stands it there again: five robot models with their weapons. Budget: 50 ms.
void HangarRebuildDropTeam(benchmark::State& state) {
    HangarGame hangar({});
    IHangarViewService& views = hangar.Lobby().Resolve<IHangarViewService>();
    IPlayerManagerHighLevel& player = hangar.Lobby().Resolve<IPlayerManagerHighLevel>();
    const Model::Faction faction = hangar.Lobby().Resolve<FactionViewService>().CurrentFaction().Value();
    for (auto _ : state) {
        views.CreateDropTeam(player.PlayerState(), faction);
        state.PauseTiming();
        // The robots taken off are freed at the end of the frame.
        hangar.Game().Frame(FrameSeconds, false);
        state.ResumeTiming();
    }
    state.counters["robots"] = static_cast<double>(views.Entities().size());
    state.counters["in_hangar"] = hangar.Game().LobbyStateName() == "HangarState" ? 1 : 0;
}
BENCHMARK(HangarRebuildDropTeam)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Frames of the lobby in a window at 1280x720, at a quality level: the processor time of the game's own thread, and
/// what the renderer was asked to do.
void LobbyFrames(benchmark::State& state, bool inHangar) {
    const Testing::VirtualDesktop desktop;
    HangarGame hangar(WindowOptions{"Lumo", 1280, 720}, static_cast<int>(state.range(0)), inHangar);
    const std::int64_t allocations = Bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!hangar.Game().Frame(FrameSeconds)) {
            state.SkipWithError(("the game has quit in " + hangar.Game().StateName()).c_str());
            break;
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    state.counters["allocations"] =
        static_cast<double>(Bench::Allocations() - allocations) / static_cast<double>(state.iterations());
    state.counters["in_hangar"] = hangar.Game().LobbyStateName() == "HangarState" ? 1 : 0;
    state.counters["on_main_screen"] = hangar.Game().LobbyStateName() == "MainScreenState" ? 1 : 0;
    CountDrawing(state, hangar.Game().World().Get<Renderer>(), wall.count());
}

/// One frame of the lobby with the hangar in view: its screen over the five robots, at the low and the high preset.
/// Budget: 2 ms of processor time, and 60 frames a second at the low preset. On the software renderer most of the time
/// of the game's own thread is the driver's, so the same frame without a window shows the game's own share.
void HangarLobbyFrame(benchmark::State& state) {
    LobbyFrames(state, true);
}
BENCHMARK(HangarLobbyFrame)
    ->ArgName("quality")
    ->Arg(GameQualityManager::QualityLow)
    ->Arg(GameQualityManager::QualityHigh)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

/// The lobby's main screen over the hangar's hall, at the low preset.
void MainScreenLobbyFrame(benchmark::State& state) {
    LobbyFrames(state, false);
}
BENCHMARK(MainScreenLobbyFrame)
    ->ArgName("quality")
    ->Arg(GameQualityManager::QualityLow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

/// The same frame without a window: the game's own work. Budget: 1 ms.
void HangarLobbyFrameHeadless(benchmark::State& state) {
    HangarGame hangar({});
    for (auto _ : state) {
        if (!hangar.Game().Frame(FrameSeconds)) {
            state.SkipWithError(("the game has quit in " + hangar.Game().StateName()).c_str());
            break;
        }
    }
    state.counters["in_hangar"] = hangar.Game().LobbyStateName() == "HangarState" ? 1 : 0;
}
BENCHMARK(HangarLobbyFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
} // namespace Qel::Lumo::Client
