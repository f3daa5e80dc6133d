#include "platform/support/test_world.h"
#include "shared/foundation/hierarchy.h"
#include "shared/foundation/math_utils.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

struct NestedView final : ViewControllerBase {};

NodeLocator& AddNode(SceneObject& parent, const std::string& id, HierarchyNodeTag tag) {
    auto& node = parent.AddChild(id).Add<NodeLocator>();
    node.id = id;
    node.tags = {tag};
    return node;
}

TEST(HierarchyLocator, FindsLivingNodesByIdAndTagButNotInsideNestedViews) {
    using enum HierarchyNodeTag;
    Qel::Testing::TestWorld scene;
    SceneObject& robot = scene.world.Create("Robot");
    NodeLocator& mount = AddNode(robot, "1", Weapon);
    NodeLocator& slot = AddNode(robot, "1", Ability);
    slot.Object().SetActive(false);
    AddNode(mount.Object().AddChild("Turret").Add<NestedView>().Object(), "2", Weapon);

    const auto locator = HierarchyLocator::CreateFrom(robot);
    const HierarchyId first = HierarchyId::ValueOf("1");
    EXPECT_EQ(locator->FindNode(first, Weapon), &mount);
    EXPECT_EQ(locator->FindNode(first, Ability), &slot);
    EXPECT_EQ(locator->FindNode(HierarchyId::ValueOf("2"), Weapon), nullptr);

    mount.Object().Destroy();
    scene.Pass(0.1F);
    EXPECT_EQ(locator->FindNode(first, Weapon), nullptr);

    AddNode(robot, "1", Ability);
    EXPECT_ANY_THROW(HierarchyLocator::CreateFrom(robot));
}

TEST(MathExt, AnglesWrapToTheirHalfOpenRanges) {
    for (const auto [angle, signedAngle, fullAngle] :
         {std::array{190.0F, -170.0F, 190.0F}, {-180, 180, 180}, {720, 0, 0}, {-450, -90, 270}}) {
        EXPECT_FLOAT_EQ(MathExt::ClampAngle180(angle), signedAngle) << angle;
        EXPECT_FLOAT_EQ(MathExt::ClampAngle360(angle), fullAngle) << angle;
    }
}

TEST(MathUtils, AProjectileLeadsItsTargetAsFarAsItMayAndCan) {
    const auto intercept = [](Vector3 velocity, float maxTime) {
        return MathUtils::InterceptDirection({0, 0, 40}, {}, velocity, 50, maxTime);
    };
    EXPECT_LT(Distance(*intercept({30, 0, 0}, 0), Vector3(30, 0, 40)), 0.001F);
    EXPECT_LT(Distance(*intercept({30, 0, 0}, 0.5F), Vector3(16.18F, 0, 40)), 0.01F)
        << "as if it moved at 25/40 of its speed";
    EXPECT_FALSE(intercept({60, 0, 0}, 0));
}

}
}
