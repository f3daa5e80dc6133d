#include "platform/graphics/particle_system.h"
#include "platform/graphics/ribbons.h"
#include "platform/support/stage.h"

namespace Qel::Platform {
namespace {

using Effects = Testing::Stage;

TEST_F(Effects, ParticlesAreEmittedAsSetAndDieOnTime) {
    const std::tuple<const char*, float, std::size_t> cases[] = {
        {"burst: 5", 0.5F, 5},
        {"burst: 5", 1.2F, 0},
        {"burst: 5, delay: 1", 0.5F, 0},
        {"burst: 5, playOnEnable: false", 0.5F, 0},
        {"burst: 5, loop: true, duration: 0.2", 0.5F, 15},
        {"burst: 500, maxParticles: 7", 0.5F, 7},
        {"rate: 10", 0.56F, 5},
    };
    for (const auto& [settings, seconds, alive] : cases) {
        const auto& system = Show(std::string("ParticleSystem: {") + settings + "}").Get<ParticleSystem>();
        Run(seconds);
        EXPECT_EQ(system.Particles().size(), alive) << settings;
    }
}

TEST_F(Effects, ParticlesCanBeTaggedMovedAndEndedFromOutside) {
    auto& system = Show("ParticleSystem: {rate: 100, lifetime: 5}").Get<ParticleSystem>();
    system.SetEmissionEnabled(false);
    system.Emit(2, {.position = Vector3{0, 9, 0}, .velocity = Vector3{1, 0, 0}});
    system.Particles()[0].remainingLifetime = -1;
    system.Particles()[1].custom[1].w = 7;
    Run(2);
    ASSERT_EQ(system.Particles().size(), 1U);
    EXPECT_EQ(system.Particles()[0].custom[1].w, 7);
    EXPECT_TRUE(system.WorldBounds().Contains({2, 9, 0}));
    EXPECT_FALSE(system.WorldBounds().Contains({0, 9, 0}));
    system.Clear();
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(Effects, AnUnseenSystemWaitsAndThenCatchesUpOrEndsWhenItWouldHave) {
    SceneObject& eye = Show("Camera: {}");
    const auto show = [&](const char* settings, float z) -> ParticleSystem& {
        return Show("{position: [0, 0, " + std::to_string(z) + "], ParticleSystem: {" + settings + "}}")
            .Get<ParticleSystem>();
    };
    const char* const flow = "loop: true, rate: 10, lifetime: 1, speed: 1";
    const char* const puff = "burst: 5, lifetime: 0.5";
    ParticleSystem& seenFlow = show(flow, 20);
    ParticleSystem& unseenFlow = show(flow, -20);
    ParticleSystem& unseenPuff = show(puff, -20);
    ParticleSystem& fedFromOutside = show("lifetime: 5", -20);
    fedFromOutside.Emit(1);
    Run(0.5F);
    EXPECT_TRUE(unseenFlow.Particles().empty());
    EXPECT_TRUE(unseenPuff.IsAlive());
    EXPECT_NEAR(fedFromOutside.Particles()[0].remainingLifetime, 4.5F, 0.01F);
    Run(1.1F);
    EXPECT_FALSE(unseenPuff.IsAlive());

    eye.SetEulerAngles({0, 180, 0});
    Run(0.04F);
    EXPECT_NEAR(static_cast<float>(unseenFlow.Particles().size()), static_cast<float>(seenFlow.Particles().size()), 1);
    EXPECT_NEAR(unseenFlow.WorldBounds().extents.z, seenFlow.WorldBounds().extents.z, 0.2F);
}

TEST_F(Effects, ATrailCoversItsLifetimeAndLeavesNothingWhenReused) {
    auto& trail = Show("Trail: {lifetime: 0.2, width: 0}").Get<Trail>();
    for (float x = 0; x <= 50; ++x) {
        trail.Object().SetPosition({x, 0, 0});
        Run(0.02F);
    }
    EXPECT_NEAR(trail.WorldBounds().Min().x, 40, 0.1);
    EXPECT_NEAR(trail.WorldBounds().Max().x, 50, 0.1);
    trail.Object().SetActive(false);
    trail.Object().SetActive(true);
    EXPECT_EQ(trail.PointCount(), 0U);
}

} // namespace
} // namespace Qel::Platform
