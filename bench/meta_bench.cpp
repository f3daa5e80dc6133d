/*
 * Times one player command through the gateway client and back, on a test transport that runs the
 * rules given to it. UpgradeRules registers how a player is created and how one item is upgraded.
 * The benchmark signs in once, then sends upgrades one at a time, waiting for each result before
 * the next.
 */
#include <benchmark/benchmark.h>

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"

namespace Qel::Meta::Engine {
namespace {

constexpr int ItemsCount = 300;

struct UpgradeCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Bench.UpgradeCommand";

    int ItemIndex = 0;

    void Describe(Fields& fields) { fields("ItemIndex", ItemIndex); }
};

std::shared_ptr<MetaRules> UpgradeRules() {
    const auto rules = std::make_shared<MetaRules>();
    rules->Commands.RegisterCommand<InitializePlayerCommand>([](Context& context, const auto&) {
        for (int index = 0; index < ItemsCount; ++index) {
            const Item item = context.Player.Items().New();
            item.Set("level", 1);
            item.Set("perks", BundleSnapshot{{0, "armour"}, {1, "speed"}});
            item.AddTag(Tag("weapon"));
        }
    });
    rules->Commands.RegisterCommand<UpgradeCommand>([](Context& context, const UpgradeCommand& command) {
        // The found item is used without a check, so the command must carry the id of an existing
        // item.
        const Item item = *context.Player.Items().FindById(ItemId(command.ItemIndex));
        item.Set("level", item.Get("level").AsInt() + 1);
        context.Player.Wallet().Put(Currency("experience"), 1);
    });
    return rules;
}

/// Budget: 1 ms, from the client's call to its new snapshot.
void MetaCommandOnAPlayerOf300Items(benchmark::State& state) {
    // Connection and lag times are empty, so that no simulated network delay is added to the
    // measured time.
    GatewayClient client(std::make_shared<TestKitGatewayTransport>(
        UpgradeRules(), TestKitGatewayTransportOptions{.ConnectionTime = {}, .LagTime = {}}));
    PlayerManager manager(client, NullGatewayClientConfigCache::Instance());
    // Waits for the sign-in to end, as the commands need a player to act on.
    manager.Auth({}).Result();
    int count = 0;
    for (auto _ : state) {
        // The remainder is taken before 1 is added, so ids run from 1 to 300: count 299 gives 300
        // and count 300 gives 1 again.
        benchmark::DoNotOptimize(manager.ExecuteCommand(UpgradeCommand{{}, 1 + count++ % ItemsCount}).Result());
    }
}
BENCHMARK(MetaCommandOnAPlayerOf300Items)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Qel::Meta::Engine
