#include <benchmark/benchmark.h>

#include "client/app/application.h"

namespace Qel::Lumo::Client {
namespace {

/// From launch, on an empty data folder, to the end of the start-up steps, in real time. The budget is 2 s, of which
/// one is a fixed wait.
void StartUp(benchmark::State& state) {
    for (auto _ : state) {
        const TemporaryFolder data;
        ApplicationOptions options;
        options.dataFolder = data.Path();
        options.acceptsTerms = true;
        options.goesToBattle = false;
        Application game(options);
        game.Run([&game] { return game.StateName() == "HomeState"; });
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}

}
