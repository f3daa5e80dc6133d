/*
 * Sends currency grants through a running game and checks what follows from them: one task at a
 * time behind an input blocker, stored analytics events passed on to a client, and a wallet cache
 * that holds rewards back. Commands run as tasks, so a test awaits them before it reads their
 * result. Amounts are compared with an earlier reading, since the player may already own money.
 */
#include <gmock/gmock.h>

#include "client/analytics/meta_events_forwarder.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/guidance/attention_marker_service.h"
#include "client/meta/player_queries.h"
#include "client/meta/wallet_cache.h"
#include "client/support/running_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "platform/services/preferences.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;

class PlayerFacade : public RunningGame {
protected:
    void SetUp() override {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    }

    Model::GrantCurrencyCheatCommand Grant(int amount) const { return {{}, ToText(money), amount}; }

    const Engine::Currency money = Model::Currencies::All.front();
};

TEST_F(PlayerFacade, RunsOneTaskAtATimeBehindAnInputBlocker) {
    int changes = 0;
    SubscribeAggregator subscriptions;
    subscriptions.ListenEvent(Service<IAttentionMarkerService>().OnChangeAttentions(), [&changes] { ++changes; });
    const int before = Facade().Wallet().Get(money);

    const Task<SharedPlayer> first = Facade().ExecuteCommand(Grant(5));
    EXPECT_FALSE(first.IsCompleted());
    // The first grant has not been awaited and is still running, so another task is refused, and
    // the log names the one in the way.
    EXPECT_THROW(Facade().Get(true).Result(), LumoException);
    EXPECT_EQ(log.TakeErrors("Already exist running task `ExecuteCommand.GrantCurrencyCheatCommand`"), 1);
    RunFor(FrameSeconds);
    EXPECT_NE(View(GuiMap::InputBlocker), nullptr);

    EXPECT_EQ(Await(first)->Wallet.Get(money), before + 5);
    RunFor(2);
    // Both the blocker and the throbber are gone by now, and the whole command reported a single
    // change of attentions.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(View(GuiMap::InputBlocker), nullptr);
    EXPECT_EQ(View(GuiMap::ThrobberDialog), nullptr);
}

TEST_F(PlayerFacade, ForwardsEachStoredEventOnceAndPassesOneThatIsRefused) {
    /// Refuses its first event.
    struct Picky final : Analytics::Client::IAnalyticsEventsStorage {
        void AddEvent(const Analytics::Client::AnalyticsEvent&) override {
            // The refused event is counted before the throw, so a final count of 2 means that both
            // events were offered once.
            if (++count == 1) {
                throw ArgumentException("refused");
            }
        }
        void Flush() override {}
        int count = 0;
    };
    auto& players = Service<LumoPlayerManager>();
    Await(players.ExecuteCommand(Grant(1)));
    const SharedPlayer player = Await(players.ExecuteCommand(Grant(2)));
    // Two events are needed: one to be refused and one to show that forwarding goes on after it.
    ASSERT_EQ(player->Analytics.GetNotSentEvents({}).size(), 2U);

    const auto sink = std::make_shared<Picky>();
    Analytics::Client::AnalyticsClient client(sink);
    PlayerMetaAnalyticsEventsForwarder forwarder(GameEnvironmentKind::Release, World().Get<Preferences>(), client);
    EXPECT_THAT(Await(forwarder.PushAnalyticsUpdates(player, players))->Analytics.GetNotSentEvents({}),
                testing::IsEmpty());
    EXPECT_EQ(log.TakeErrors("Stored analytics event is refused"), 1);
    // The player from before the first push is handed in again, and the count must stay at 2.
    Await(forwarder.PushAnalyticsUpdates(player, players));
    EXPECT_EQ(sink->count, 2);
}

TEST_F(PlayerFacade, AWalletCacheShowsTheMoneyBeforeItsRewards) {
    // A grant of 100 first makes sure that there are 30 to take off.
    const int amount = Await(Facade().ExecuteCommand(Grant(100)))->Wallet.Get(money);
    const std::array rewards{Model::RewardsContainer::Single("gift", Model::RewardThingCurrency{money, 30})};
    WalletCache cache = WalletCache::CreateFromRewards(Facade(), rewards);
    // Made after the cache, this grant must not show in it: the cache stays at amount - 30.
    Await(Facade().ExecuteCommand(Grant(1000)));
    EXPECT_EQ(cache.Get(money), amount - 30);
    // Putting the reward back leads to the amount read before the later grant, without its 1000.
    cache.Add(money, 30);
    EXPECT_EQ(cache.Get(money), amount);
}

} // namespace
} // namespace Qel::Lumo::Client
