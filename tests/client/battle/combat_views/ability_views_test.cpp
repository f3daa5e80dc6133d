/*
 * Tests the looks of two ability effects without a whole battle: the energy shield, whose curves
 * write to its bubble's material, and a beam drawn as a Bezier line. The yard supplies the world,
 * the assets and the contexts, and Run lets frames pass. Both effects end in two steps, first a
 * request to finish and later the actual end, so each is checked in between as well as afterwards.
 */
#include "client/battle/combat_views/abilities/energy_shield_controller.h"
#include "client/battle/combat_views/effects/bezier_line_renderer_effect.h"
#include "client/support/robot_yard.h"
#include "ecs_world/client_context.h"
#include "platform/animation/animator.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderable.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {
namespace {

using AbilityViews = Qel::Testing::RobotYard;

TEST_F(AbilityViews, AnEnemysShieldHasItsOwnLookAndGoesOnceItsLastCurveHasRunOut) {
    const Ref<SceneObject> view = assets.Instantiate("Abilities/EnergyShield");
    auto& shield = view->Get<EnergyShieldController>();
    auto& bubble = *view->FindChild("Bubble")->Find<Renderable>();
    // The first argument picks the enemy's look, whose glow holds more red than blue.
    shield.Init(true, &contexts);
    const Color color = bubble.SharedMaterial()->GetColor(MaterialProperty::EmissionColor);
    EXPECT_GT(color.r, color.b);
    const auto& processes = contexts.client().GetGroup(ClientMatcher::Process);
    ASSERT_EQ(processes.Count(), 1);
    EXPECT_EQ(processes.begin()->process().name.Value(), "Process.EnergyShieldController") << "as profiles show it";

    // The curve is chosen before the finish is asked for, since the shield lives on until that
    // curve has run out: it is there after 0.3 s, its cutoff rising, and gone after 0.8 s.
    shield.ChangeCurveMode(CurveToUse::Destruct);
    shield.FinishAnimationAndDestroy();
    Run(0.3F);
    ASSERT_TRUE(view);
    EXPECT_GT(bubble.SharedMaterial()->GetFloat(MaterialProperty::Cutoff), 0);
    Run(0.5F);
    EXPECT_FALSE(view);
    // The shield's process must go along with it, or it would keep running for a destroyed object.
    EXPECT_EQ(contexts.client().GetGroup(ClientMatcher::Process).Count(), 0);
}

// Its curves write to copies of the materials; a shield that is disabled shows them no longer, and one enabled again
// takes copies anew.
TEST_F(AbilityViews, AShieldDrawsWithCopiesOfItsMaterialsAndGivesThemBackWhenDisabled) {
    for (const bool isEnemy : {false, true}) {
        SCOPED_TRACE(isEnemy ? "enemy" : "ally");
        const Ref<SceneObject> view = assets.Instantiate("Abilities/EnergyShield");
        auto& shield = view->Get<EnergyShieldController>();
        const Renderable& bubble = *view->FindChild("Bubble")->Find<Renderable>();
        // The material as the world keeps it, against which the bubble's is compared to tell a
        // copy from the original.
        const std::shared_ptr<Material>& kept =
            world.Get<Graphics>().FindMaterial(isEnemy ? "Abilities/EnemyShield" : "Abilities/AllyShield");
        shield.Init(isEnemy, &contexts);
        shield.ChangeCurveMode(CurveToUse::Destruct);
        Run(0.2F);
        EXPECT_NE(bubble.SharedMaterial(), kept);
        EXPECT_GT(bubble.SharedMaterial()->GetFloat(MaterialProperty::Cutoff), 0);

        view->SetActive(false);
        EXPECT_EQ(bubble.SharedMaterial(), kept);
        EXPECT_EQ(kept->GetFloat(MaterialProperty::Cutoff), 0) << "the shared material never took the curve's values";
        view->SetActive(true);
        EXPECT_NE(bubble.SharedMaterial(), kept);
        view->Destroy();
        // One frame lets the destruction finish before the next look is tried.
        Run(FrameSeconds);
    }
}

TEST_F(AbilityViews, ABeamReachesItsTargetFollowsItAndCollapses) {
    const SceneObject& root = Build(R"(
  - {name: Target, position: [0, 0, 10]}
  - name: Beam
    components:
      - Line
      - BezierLineRendererEffect: {lineRenderer: "@Beam", startPoint: "@Beam", startTangent: "@Out", endPoint: "@End",
          endTangent: "@In", pointsCount: 3, connectCurve: [[0, 0], [1, 1]], pointsDistributionCurve: [[0, 0], [1, 1]],
          startPointVfx: "@Vfx", endPointVfx: "@Vfx", beamLoopVfx: "@Vfx", beamFinishVfx: "@Vfx"}
    children: [{name: Out}, {name: In}, {name: End}, {name: Vfx, ParticleSystem: {playOnEnable: false}}]
)");
    SceneObject& target = *root.FindChild("Target");
    auto& beam = *root.FindInChildren<BezierLineRendererEffect>();
    const auto& line = *root.FindInChildren<Line>();
    // Execute is called by the test during the run, because nothing else in this setup drives the
    // beam.
    const auto pass = [&] { Run(0.3F, [&] { beam.Execute(); }); };

    beam.Init();
    beam.PlayEffect(target, {0, 4, 0}, {0, 4, 0});
    pass();
    target.SetPosition({0, 0, 16});
    pass();
    // The middle point is the cubic at one half, (P0 + 3 P1 + 3 P2 + P3) / 8. Both tangents are at
    // (0, 4, 0), so its height is (12 + 12) / 8 = 3 and its depth 16 / 8 = 2. The 16 is the
    // target's new place, so the beam has followed it.
    EXPECT_EQ(line.Points(), (std::vector<Vector3>{{0, 0, 0}, {0, 3, 2}, {0, 0, 16}}));

    // The beam must survive a pass without its target before it is told to finish.
    target.Destroy();
    pass();
    beam.FinishEffect();
    EXPECT_FALSE(beam.IsFinishComplete());
    pass();
    EXPECT_TRUE(beam.IsFinishComplete());
    EXPECT_FALSE(line.IsEnabled());
}

} // namespace
} // namespace Qel::Lumo::Client
