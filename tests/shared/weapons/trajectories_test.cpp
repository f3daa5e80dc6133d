/*
 * Flies one projectile against one target in small steps and measures how close they come. Miss
 * builds both entities, lets the trajectory factory made from the settings aim the shot, then
 * moves shot and target in turn for four seconds. It returns the nearest distance and leaves the
 * greatest height in peak, so each test checks both that the shot arrives and the shape of its
 * path.
 */
#include <gtest/gtest.h>

#include "shared/physics/transform_components.h"
#include "shared/support/combat_world.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/trajectories.h"
#include "shared/weapons/projectiles/trajectory_factories.h"

namespace Qel::Lumo::Shared {
namespace {

using Settings = ProjectileTrajectorySettingsContainer;

struct TrajectoriesTest : testing::Test, Testing::CombatWorld {
    /// Fires at 60 m/s, and tells how near the shot comes to the target, which keeps its velocity.
    float Miss(const Settings& settings, Vector3 velocity, AimZoneKind zone = AimZoneKind::Predictive) {
        // At 60 m/s a step covers 0.12 m, fine enough for the limit of 0.3 m in the tests.
        constexpr float Step = 0.002F;
        ClientEntity& target = client.CreateEntity();
        target.AddEntityIdentity({ids.Next()});
        target.AddPosition({{0, 0, 70}});
        target.AddVelocity({velocity});
        ClientEntity& shot = client.CreateEntity();
        shot.AddPosition({{0, 3, 0}});
        shot.AddDirection({Vector3::Forward});
        shot.AddVelocity({Vector3::Forward * 60});
        shot.AddLifeTime({0});
        CreateTrajectoryFactory(settings)->ApplyProjectileTrajectory(
            contexts, ProjectileModel(shot), target.position().value, AimTargetComponent{IdOf(target), zone});

        // A factory need not add a trajectory component; a shot without one flies straight along
        // its direction and velocity.
        const auto trajectory =
            shot.hasProjectileTrajectory() ? shot.projectileTrajectory().Trajectory : DirectTrajectory::Instance();
        float nearest = Distance(shot.position().value, target.position().value);
        // The life time grows only after both have moved, so Next sees the time at which the step
        // begins.
        for (peak = 0; shot.lifeTime().value < 4; shot.lifeTime().value += Step) {
            shot.position().value = trajectory->Next(contexts, shot, Step).position;
            target.position().value += velocity * Step;
            nearest = std::min(nearest, Distance(shot.position().value, target.position().value));
            peak = std::max(peak, shot.position().value.y);
        }
        return nearest;
    }

    // Belongs to the latest call of Miss, which resets it, so read it after that call.
    float peak = 0;
};

TEST_F(TrajectoriesTest, ADirectShotLeadsOnlyATargetInThePredictiveZone) {
    // The flight of 70 m takes about 1.2 s, in which the target moves some 12 m aside. A shot
    // without lead therefore misses by far more than 5 m.
    EXPECT_LT(Miss({}, {10, 0, 0}), 0.3F);
    EXPECT_GT(Miss({}, {10, 0, 0}, AimZoneKind::Normal), 5);
}

TEST_F(TrajectoriesTest, AThrowLandsOnItsTargetOrGoesAsSteeplyAsItMay) {
    // Both deviations are zero, so that no spread blurs the result.
    const Settings thrown{.selected = Settings::BallisticKey,
                          .ballistic = {.verticalAngleDeviation = 0, .horizontalAngleDeviation = 0, .gravitation = 24}};
    EXPECT_LT(Miss(thrown, {}), 0.3F);
    EXPECT_GT(peak, 5);
    // A target 500 m away is out of reach for this throw, so the angle ends at the upper limit.
    EXPECT_EQ(BallisticTrajectoryFactory(thrown.ballistic).GetInitialAngle(10, {}, {0, 0, 500}),
              thrown.ballistic.upAngle);
}

TEST_F(TrajectoriesTest, ALobRisesToItsHeightAndComesDownOnTheTarget) {
    // The least and greatest heights are equal, so the lob rises 20 m whatever the distance.
    EXPECT_LT(Miss({.selected = Settings::ParabolicKey,
                    .parabolic = {.minDistance = 10, .maxDistance = 100, .minHeight = 20, .maxHeight = 20}},
                   {}),
              0.5F);
    EXPECT_NEAR(peak, 22, 2);
}

TEST_F(TrajectoriesTest, ACruiseClimbsFliesLevelAndDives) {
    const DynamicHeightTrajectorySettings cruise{.climbTime = 0.3F,
                                                 .climbHeight = 15,
                                                 .climbHeightScale = Curve::Linear(0, 0, 1, 1),
                                                 .flyMaximumDistance = 200,
                                                 .descentDistanceTrigger = 20,
                                                 .descentHeightScale = Curve::Linear(0, 1, 1, 0)};
    EXPECT_LT(Miss({.selected = Settings::DynamicHeightKey, .dynamicHeight = cruise}, {}), 1);
    // The climb of 15 m starts from the shot's own height of 3 m.
    EXPECT_NEAR(peak, 18, 1);
}

} // namespace
} // namespace Qel::Lumo::Shared
