#include <benchmark/benchmark.h>

#include "client/app/application.h"
#include "client/app/states/lobby_state.h"
#include "client/lobby/flow/lobby_container.h"
#include "client/meta/attention_marker_service.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float FrameSeconds = 1.0F / 60;

/// A new player in the lobby, with every quest that the configuration gives them.
class LobbyGame {
public:
    LobbyGame() : _game(Options(_data)) {
        for (int frame = 0; frame < 36000 && (_game.Lobby() == nullptr || _game.LobbyStateName().empty()); ++frame) {
            _game.Frame(FrameSeconds);
        }
    }

    DiContainer& Lobby() { return const_cast<LobbyState*>(_game.Lobby())->Container()->Container(); }

private:
    static ApplicationOptions Options(const TemporaryFolder& data) {
        ApplicationOptions options;
        options.dataFolder = data.Path();
        options.acceptsTerms = true;
        options.goesToBattle = false;
        options.skipsTutorials = true;
        return options;
    }

    const TemporaryFolder _data;
    Application _game;
};

/// One change of the player recounts the badges of a full quest screen and menu: a badge a quest, each quest tab,
/// and the menu's total, 50 in all, each asked as its badge asks. Budget: 1 ms.
void AttentionMarkersRecount(benchmark::State& state) {
    LobbyGame lobby;
    IAttentionMarkerService& service = lobby.Lobby().Resolve<IAttentionMarkerService>();
    const IAttentionMarkerResolver& quests = *service.FindResolver("Quests");
    const IAttentionMarkerResolver& menu = *service.FindResolver("LobbyMenuTabs");
    const auto& player = lobby.Lobby().Resolve<IPlayerManagerHighLevel>().PlayerState();
    std::vector<std::pair<const IAttentionMarkerResolver*, std::string>> badges;
    for (const std::string tab : {"quests_window_main_tab", "quests_window_daily_tab", "quests_window_weekly_tab"}) {
        badges.emplace_back(&quests, tab);
    }
    for (std::size_t badge = 0; badges.size() < 40; ++badge) {
        const auto& all = player.QuestsManager.Quests().All();
        badges.emplace_back(&quests, all[badge % all.size()].Id());
    }
    while (badges.size() < 50) {
        badges.emplace_back(&menu, "quests");
    }
    int total = 0;
    SubscribeAggregator subscriptions;
    subscriptions.ListenEvent(service.OnChangeAttentions(), [&] {
        for (const auto& [resolver, id] : badges) {
            total += service.GetAttentionsCount(*resolver, id);
        }
    });
    for (auto _ : state) {
        service.OnChangeAttentions().Dispatch(nullptr);
    }
    benchmark::DoNotOptimize(total);
    state.counters["badges"] = static_cast<double>(badges.size());
    state.counters["quests"] = static_cast<double>(player.QuestsManager.Quests().All().size());
}
BENCHMARK(AttentionMarkersRecount)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Qel::Lumo::Client
