#include <benchmark/benchmark.h>

#include "base/files.h"
#include "client/app/application.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/lobby/guidance/attention_marker_service.h"
#include "client/meta/player_facade.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float FrameSeconds = 1.0F / 60;
constexpr int BenchQuests = 72;

/// The game's content, with a group of further quests that a new player is given at once: with the shipped ones, a
/// hundred in all.
class ManyQuestsContent {
public:
    ManyQuestsContent() {
        namespace Fs = std::filesystem;
        const Fs::path shipped = Files::ContentFolder();
        for (const auto& entry : Fs::directory_iterator(shipped)) {
            if (entry.path().filename() != "Tables") {
                Fs::create_symlink(entry.path(), Folder() / entry.path().filename());
            }
        }
        // The tables are read by a walk that does not follow linked folders, so only their files are links.
        Fs::create_directory(Folder() / "Tables");
        for (const auto& entry : Fs::recursive_directory_iterator(shipped / "Tables")) {
            const Fs::path copy = Folder() / "Tables" / entry.path().lexically_relative(shipped / "Tables");
            if (entry.is_directory()) {
                Fs::create_directory(copy);
            } else {
                Fs::create_symlink(entry.path(), copy);
            }
        }
        std::string quests = "id: bench_quests\ntags: [quest_group]\nrows:\n  - {bag/quests: bench, bag/capacity: 0}\n";
        for (int quest = 0; quest < BenchQuests; ++quest) {
            quests += Format("---\nid: bench_quest_{0}\ntags: [quest, bench]\nrows:\n"
                             "  - {{loc/key: quest_play_one, icon: battle, counter/source: GameFinished, "
                             "counter/target: 1, reward: main_reward, grant/condition: 'true', "
                             "activate/condition: 'true', grant/trigger: PlayerCreated, grant/limit: 1}}\n",
                             quest);
        }
        Files::WriteAtomically(Folder() / "Tables" / "bench_quests.yaml", quests);
    }

    const std::filesystem::path& Folder() const { return _folder.Path(); }

private:
    const TemporaryFolder _folder;
};

/// A new player in the lobby, with every quest that the configuration gives them.
class LobbyGame {
public:
    explicit LobbyGame(const std::filesystem::path& content) : _game(Options(_data, content)) {
        for (int frame = 0; frame < 36000 && (_game.Lobby() == nullptr || _game.LobbyStateName().empty()); ++frame) {
            _game.Frame(FrameSeconds);
        }
    }

    DiContainer& Lobby() { return const_cast<LobbyState*>(_game.Lobby())->Container()->Container(); }

    /// Runs frames until the command has been answered.
    template <class TCommand>
    void Execute(TCommand command) {
        const auto task = Lobby().Resolve<IPlayerManagerHighLevel>().ExecuteCommand(std::move(command));
        for (int frame = 0; frame < 3600 && !task.IsCompleted(); ++frame) {
            _game.Frame(FrameSeconds);
        }
    }

private:
    static ApplicationOptions Options(const TemporaryFolder& data, const std::filesystem::path& content) {
        ApplicationOptions options;
        options.dataFolder = data.Path();
        options.contentFolder = content;
        options.acceptsTerms = true;
        options.goesToBattle = false;
        options.skipsTutorials = true;
        return options;
    }

    const TemporaryFolder _data;
    Application _game;
};

/// One change of the player recounts the badges of a full quest screen and menu over a hundred quests, a fifth of
/// them claimable: a badge a quest card, each quest tab, and the menu's total, 50 in all, each asked as its badge
/// asks. Budget: 1 ms.
void AttentionMarkersRecount(benchmark::State& state) {
    const ManyQuestsContent content;
    LobbyGame lobby(content.Folder());
    for (int quest = 0; quest < BenchQuests; quest += 5) {
        lobby.Execute(Model::CompleteQuestCheatCommand{{}, Format("bench_quest_{0}", quest)});
    }
    IAttentionMarkerService& service = lobby.Lobby().Resolve<IAttentionMarkerService>();
    const IAttentionMarkerResolver& quests = *service.FindResolver("Quests");
    const IAttentionMarkerResolver& menu = *service.FindResolver("LobbyMenuTabs");
    const auto& player = lobby.Lobby().Resolve<IPlayerManagerHighLevel>().PlayerState();
    const auto& all = player.QuestsManager.Quests().All();
    std::vector<std::pair<const IAttentionMarkerResolver*, std::string>> badges;
    for (const std::string tab : {"quests_window_main_tab", "quests_window_daily_tab", "quests_window_weekly_tab"}) {
        badges.emplace_back(&quests, tab);
    }
    // The cards of the screen, spread over all the quests.
    for (std::size_t card = 0; badges.size() < 40; ++card) {
        badges.emplace_back(&quests, all[(card * all.size() / 37) % all.size()].Id());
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
    state.counters["quests"] = static_cast<double>(all.size());
    state.counters["menuCount"] = service.GetAttentionsCount(menu, "quests");
}
BENCHMARK(AttentionMarkersRecount)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Qel::Lumo::Client
