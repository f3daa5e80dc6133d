/*
 * Measures refilling the account's reward track and drawing the next frame in a running game. The
 * application is stepped until its lobby is ready, sent to the progression state, and given time
 * to show the screen. The 50 levels are prepared once, and each timed pass fills the track with
 * them and steps one whole frame.
 */
#include <benchmark/benchmark.h>

#include "client/app/application.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/lobby/flow/account_progression_state.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/main/progression_screen.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float FrameSeconds = 1.0F / 60;
constexpr int TrackLevels = 50;

/// Fills the progression screen's track with 50 levels, the account's rewards over and over, and lays
/// it out in the next frame: 50 items with their rewards' looks. Budget: 5 ms.
void ProgressionTrackLayout(benchmark::State& state) {
    const TemporaryFolder data;
    ApplicationOptions options;
    options.dataFolder = data.Path();
    options.acceptsTerms = true;
    options.goesToBattle = false;
    options.skipsTutorials = true;
    Application game(options);
    // Waits for a lobby that also has a named state. The null test comes first, and the limit of
    // 36,000 frames, ten minutes of game time, ends the wait if no lobby appears.
    for (int frame = 0; frame < 36000 && (game.Lobby() == nullptr || game.LobbyStateName().empty()); ++frame) {
        game.Frame(FrameSeconds);
    }
    DiContainer& lobby = const_cast<LobbyState*>(game.Lobby())->Container()->Container();
    lobby.Resolve<LobbyFsm>().ToState(LobbyStateId::AccountProgressionState);
    // Half a second of frames for the change of state to settle and the screen to open.
    for (int frame = 0; frame < 30; ++frame) {
        game.Frame(FrameSeconds);
    }
    // The cast gives null when another state is current, and the error then names the state the
    // lobby is really in.
    auto* progression = dynamic_cast<AccountProgressionState*>(lobby.Resolve<LobbyFsm>().Current());
    if (progression == nullptr || progression->Screen() == nullptr) {
        state.SkipWithError(("the progression is not shown, but " + game.LobbyStateName()).c_str());
        return;
    }
    const auto& entries =
        lobby.Resolve<IPlayerManagerHighLevel>().PlayerState().AccountProgression.Description().Entries;
    std::vector<GuiControllerProgressionRewardsComponent::TrackLevel> levels;
    for (int level = 1; level <= TrackLevels; ++level) {
        // Goes round the entries but leaves out the one at 0: with 11 entries, levels 1 to 10 take
        // entries 1 to 10 and level 11 takes entry 1 again. At least two entries are needed, as
        // the divisor is one less than their number.
        levels.push_back({level, entries.at(1 + static_cast<std::size_t>(level - 1) % (entries.size() - 1)).Rewards});
    }
    GuiControllerProgressionRewardsComponent& track = progression->Screen()->RewardsWidget();
    for (auto _ : state) {
        track.Fill("account", levels, 0);
        // The frame belongs to the timing, because the filled track is laid out in it.
        game.Frame(FrameSeconds);
    }
    state.counters["items"] = static_cast<double>(track.ItemsCount());
}
BENCHMARK(ProgressionTrackLayout)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
} // namespace Qel::Lumo::Client
