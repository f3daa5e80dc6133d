#include <benchmark/benchmark.h>

#include "allocations.h"
#include "client/app/application.h"
#include "client/app/states/lobby_state.h"
#include "client/core/settings/game_quality.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/lobby_container.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/meta/player_facade.h"
#include "platform/render/renderer.h"
#include "platform/services/preferences.h"
#include "platform/support/virtual_desktop.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float FrameSeconds = 1.0F / 60;

/// A new player in the hangar, with the five armed robots of the first faction on their pads.
class HangarGame {
public:
    explicit HangarGame(Maybe<WindowOptions> window, Maybe<int> quality = {})
        : _game(Options(_data, std::move(window))) {
        if (quality) {
            _game.World().Get<Preferences>().SetInt(GameQualityManager::QualityLevelParamName, *quality);
        }
        // Run quits once its condition holds, so the frames are stepped here.
        for (int frame = 0; frame < 36000 && (_game.Lobby() == nullptr || _game.LobbyStateName().empty()); ++frame) {
            _game.Frame(FrameSeconds);
        }
        Lobby().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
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

/// One frame of the lobby with the hangar in view: its screen over the five robots, in a window at the low and the
/// high preset. Budget: 2 ms of processor time. On the software renderer most of the time of the game's own thread is
/// the driver's, so the same frame without a window shows the game's own share.
void HangarLobbyFrame(benchmark::State& state) {
    const Testing::VirtualDesktop desktop;
    HangarGame hangar(WindowOptions{"Lumo", 1280, 720}, static_cast<int>(state.range(0)));
    const std::int64_t allocations = Bench::Allocations();
    for (auto _ : state) {
        if (!hangar.Game().Frame(FrameSeconds)) {
            state.SkipWithError(("the game has quit in " + hangar.Game().StateName()).c_str());
            break;
        }
    }
    state.counters["allocations"] =
        static_cast<double>(Bench::Allocations() - allocations) / static_cast<double>(state.iterations());
    state.counters["in_hangar"] = hangar.Game().LobbyStateName() == "HangarState" ? 1 : 0;
    state.counters["draw_calls"] = hangar.Game().World().Get<Renderer>().Stats().drawCalls;
    state.counters["pieces"] = static_cast<double>(hangar.Game().World().Get<Renderer>().Stats().pieces);
}
BENCHMARK(HangarLobbyFrame)
    ->ArgName("quality")
    ->Arg(GameQualityManager::QualityLow)
    ->Arg(GameQualityManager::QualityHigh)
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
