#include <benchmark/benchmark.h>

#include "client/app/application.h"
#include "client/gui/registry/gui_map.h"
#include "platform/assets/assets.h"
#include "platform/support/virtual_desktop.h"

namespace Qel::Lumo::Client {
namespace {

/// A new player on an empty data folder who has accepted the terms and stays in the lobby.
ApplicationOptions ToTheLobby(const TemporaryFolder& data) {
    ApplicationOptions options;
    options.dataFolder = data.Path();
    options.acceptsTerms = true;
    options.goesToBattle = false;
    options.skipsTutorials = true;
    return options;
}

/// From launch, on an empty data folder, through the start-up steps and the lobby's load until the lobby has entered,
/// in real time. The budget is 3 s, of which one is a fixed wait.
void StartUp(benchmark::State& state) {
    for (auto _ : state) {
        const TemporaryFolder data;
        Application game(ToTheLobby(data));
        game.Run([&game] { return game.Lobby() != nullptr; });
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The same until the lobby's main screen shows; the budget is 2 s beyond the fixed wait of one.
void StartUpToMainScreen(benchmark::State& state) {
    for (auto _ : state) {
        const TemporaryFolder data;
        Application game(ToTheLobby(data));
        const std::string shown =
            game.World().Get<Assets>().Template(GuiMap::MainScreen).Name() + std::string(CloneSuffix);
        game.Run([&] { return game.World().FindObject(shown) != nullptr; });
    }
}
BENCHMARK(StartUpToMainScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The same for the game in a window, until its spawn panel has been shown; the budget is 4 s. Closing it again, which
/// is not counted, has a budget of 1 s.
void StartUpToSpawnPanel(benchmark::State& state) {
    const Testing::VirtualDesktop desktop;
    for (auto _ : state) {
        const TemporaryFolder data;
        ApplicationOptions options;
        options.dataFolder = data.Path();
        options.acceptsTerms = true;
        options.goesToBattle = true;
        options.skipsTutorials = true;
        options.window = WindowOptions{"Lumo", 1280, 720};

        Stopwatch watch = Stopwatch::StartNew();
        std::optional<Application> game(options);
        game->Run([&game] {
            SceneWorld& world = game->World();
            return game->StateName() == "GameState" &&
                   world.FindObject(world.Get<Assets>().Template(GuiMap::SpawnScreen).Name() +
                                    std::string(CloneSuffix));
        });
        state.SetIterationTime(watch.Elapsed().TotalSeconds());

        watch.Restart();
        game.reset();
        state.counters["exit_ms"] = watch.Elapsed().TotalMilliseconds();
    }
}
BENCHMARK(StartUpToSpawnPanel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

} // namespace Qel::Lumo::Client
