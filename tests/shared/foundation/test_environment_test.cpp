/*
 * Loads a settings asset with two stands and checks that each service gets its address and port
 * from the stand's base port plus a fixed offset, such as 9000 + 1 for the metrics.
 */
#include <gtest/gtest.h>

#include "platform/support/test_world.h"
#include "shared/foundation/test_environment.h"
#include "support/throws.h"

namespace Qel::Lumo::Shared {
namespace {

TEST(TestStands, LayTheirServicesOutFromOneBasePort) {
    Qel::Testing::TestWorld scene;
    scene.assets.Types().Add<TestEnvironment>("TestEnvironment");
    scene.Write("Settings/TestStands", R"(
type: TestEnvironment
stands:
  - {name: Alpha, host: alpha.test, port: 9000}
  - {name: Beta, host: beta.test, port: 9100, sharedMeta: {name: common, host: meta.test, port: 7000}}
)");
    const auto stands = TestEnvironment::Load(scene.assets);
    const auto where = [](const TestEnvironment::Host& host) { return Format("{0}:{1}", host.Address, host.Port); };

    // Stand names are matched without regard to case.
    const TestEnvironment::Item& alpha = stands->Stand("ALPHA");
    EXPECT_EQ(where(alpha.GameServerMetrics), "+:9001");
    EXPECT_EQ(where(alpha.Meta.MetaGateway), "alpha.test:9009");
    EXPECT_EQ(where(alpha.Meta.PlayerDb), "127.0.0.1:9008");

    // A stand with shared meta takes its meta services from that host and base port, so 7000 + 4
    // here, while its game server stays on its own.
    const TestEnvironment::Item& beta = stands->Stand("Beta");
    EXPECT_EQ(where(beta.GameServer), "beta.test:9100");
    EXPECT_EQ(where(beta.Meta.MetaApi), "meta.test:7004");
    EXPECT_EQ(Qel::Testing::ThrownMessage([&] { stands->Stand("Gamma"); }), "Unknown test environment: Gamma");
}

} // namespace
} // namespace Qel::Lumo::Shared
