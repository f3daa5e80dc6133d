/*
 * Replays a command result whose second event fails, and checks that the client's player keeps
 * neither the change of the first event nor the new version.
 */
#include "meta_engine/gateway_client/client/player_on_client.h"
#include "meta_engine/support/test_rules.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

TEST(PlayerOnClient, AFailedReplayLeavesNothingBehind) {
    PlayerOnClient player([]() -> Task<GetPlayerResult> { throw InvalidOperationException("No reload is due"); });
    EXPECT_EQ(ThrownMessage([&] { return player.GetPlayer(); }), "Player not set.");
    player.SetPlayer({{PlayerId("p1")}, Version(5)}, {GameConfig::Empty(), Version(1)});

    // The rename can be applied and the stray path cannot, so the failure comes after a change was
    // already made.
    const EventEnvelope rename{EventPath::Parse("/__internals"), BundleSetValueEvent{"player_name", "Half"}};
    const EventEnvelope stray{EventPath::Parse("/nowhere"), BundleValueRemovedEvent{"key"}};
    EXPECT_THROW(Await(player.ApplyCommandResult({{}, Version(1), Version(6), {rename, stray}})), MetaEngineException);

    // Version 6 is still accepted, and the name is still unset.
    EXPECT_FALSE(Await(player.ApplyCommandResult({{}, Version(1), Version(6)})).NameOpt());
    EXPECT_EQ(Await(player.ApplyCommandResult({{}, Version(1), Version(7), {rename}})).Name(), "Half");
}

} // namespace
} // namespace Qel::Meta::Engine
