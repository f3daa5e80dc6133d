/*
 * Leads two clients of one real host process through a squad's life: invite, reject, accept,
 * ready, start and cancel. Ann talks through a proxy and Bob directly, so that a push can be lost
 * on Ann's line alone. Frames and the clock move by hand, so the periodic squad check that repairs
 * the loss comes when the test calls for it.
 */
#include "backend/support/gateway_proxy.h"
#include "backend/support/host_process.h"
#include "base/files.h"
#include "meta_engine/gateway_client/transport/gateway_transport.h"
#include "shared/support/squad_client.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Testing;

std::shared_ptr<Engine::GatewayTransport> TransportTo(int port) {
    return std::make_shared<Engine::GatewayTransport>(
        Engine::GatewayTransportOptions{.Host = "127.0.0.1", .Port = port, .DefaultTimeout = TimeSpan::FromHours(1)});
}

TEST(HostProgram, TwoClientsFormASquadStartAndAgreeAgainAfterADroppedPush) {
    const LogGuard log;
    ManualClock clock;
    const ScopedClock scopedClock(clock);
    const TemporaryFolder folder;
    const HostProcess host(folder.Path());
    GatewayProxy annsLine(host.GatewayPort());
    ManualFrames frames;
    SquadClient ann(frames, TransportTo(annsLine.Port()), "Ann");
    SquadClient bob(frames, TransportTo(host.GatewayPort()), "Bob");
    // Takes whatever has gathered since the last call, so an expected string also proves that no
    // second event came with the first.
    const auto nextEvent = [&](SquadClient& client) {
        frames.TickUntil([&] { return !client.events.empty(); });
        return client.TakeEvents();
    };

    ann.squads.CreateSquad();
    frames.Finish(ann.squads.InvitePlayer(bob.CurrentPlayerId()));
    ASSERT_EQ(nextEvent(bob), "invited by Ann; ");
    bob.squads.RejectIncomeInvite(bob.squads.GetIncomeInvites().at(0).SquadId);
    ASSERT_EQ(nextEvent(ann), "rejected; ");

    frames.Finish(ann.squads.InvitePlayer(bob.CurrentPlayerId()));
    ASSERT_EQ(nextEvent(bob), "invited by Ann; ");
    bob.squads.AcceptInvite(bob.squads.GetIncomeInvites().at(0));
    ASSERT_EQ(nextEvent(ann), "joined; ");
    bob.squads.SetIsReadyToBattle(true);
    ASSERT_EQ(nextEvent(ann), "ready; ");

    ann.squads.StartMatchMaking();
    EXPECT_EQ(nextEvent(ann), "go squad_0 with 2; ");
    EXPECT_EQ(nextEvent(bob), "go squad_0 with 2; ");
    ann.squads.CancelMatchMaking();
    EXPECT_EQ(nextEvent(bob), "cancel; ");

    // Bob's call is finished, so the host knows that he is ready. Ann's own call and ten more
    // frames give a late push time to arrive, and her roster still shows him as not ready.
    annsLine.Lose(Engine::RpcCode::PlayerNotify, GatewayProxy::Loss::Message);
    frames.Finish(bob.squads.SetIsReadyToBattle(true));
    frames.Finish(ann.client.Player.GetSystemDateTime());
    frames.Tick(10);
    EXPECT_EQ(ann.Roster(), "Ann(owner) Bob");

    // With no push left to wait for, it takes the passing of this period to bring Ann's roster up
    // to date.
    clock.Advance(SquadClient::Timeouts.CheckSquadPeriod);
    EXPECT_EQ(nextEvent(ann), "ready; ");
    EXPECT_EQ(ann.Roster(), "Ann(owner) Bob(ready)");
    EXPECT_EQ(bob.Roster(), ann.Roster());
}

} // namespace
} // namespace Qel::Lumo::Backend
