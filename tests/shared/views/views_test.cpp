/*
 * Tests two ways to find a view: from a scene object, on itself or up through its parents, and
 * from an entity, cast to a wanted type. The first is held against both a table and the scene's
 * general search. The second follows one entity as its view is set, replaced and destroyed.
 */
#include <gtest/gtest.h>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_object.h"
#include "platform/support/test_world.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

// A component that is no view. It is added ahead of the views, so a search that stops at the first
// component would fail.
struct Plain final : SceneComponent {};
struct View final : ViewControllerBase {};

/// Some other concern that a view may have, for the casts.
class IGlowing {
public:
    virtual ~IGlowing() = default;
};
struct GlowingView final : ViewControllerBase, IGlowing {};

TEST(Views, TheSearchUpToAViewFindsWhatTheSceneSearchFinds) {
    Qel::Testing::TestWorld scene;
    // Robot holds Hidden, with Arm below it, and Turret, with Barrel below it; Loose stands apart
    // with no view at all.
    SceneObject& root = scene.world.Create("Robot");
    root.Add<Plain>();
    auto& robot = root.Add<View>();
    SceneObject& hidden = root.AddChild("Hidden");
    hidden.Add<Plain>();
    auto& hiddenView = hidden.Add<View>();
    hidden.SetActive(false);
    SceneObject& arm = hidden.AddChild("Arm");
    arm.Add<Plain>();
    SceneObject& turret = root.AddChild("Turret");
    turret.Add<Plain>();
    auto& turretView = turret.Add<GlowingView>();
    // A second view on the same object: the one added first is expected to win.
    turret.Add<View>();
    SceneObject& barrel = turret.AddChild("Barrel");
    SceneObject& loose = scene.world.Create("Loose");
    loose.Add<Plain>();

    // `here` is the view on the object itself, `above` the nearest one from the object upwards,
    // the object included.
    const struct {
        const SceneObject* from;
        const IViewController* here;
        const IViewController* above;
    } cases[] = {
        {&root, &robot, &robot},
        // An inactive object answers for itself, but not for what lies below it.
        {&hidden, &hiddenView, &hiddenView},
        {&arm, nullptr, &robot},
        {&turret, &turretView, &turretView},
        {&barrel, nullptr, &turretView},
        {&loose, nullptr, nullptr},
    };
    for (const auto& [from, here, above] : cases) {
        SCOPED_TRACE(from->Name());
        EXPECT_EQ(ViewControllerCompanion::FindViewHere(*from), here);
        // The table guards against both searches being wrong in the same way, and this comparison
        // against their drifting apart.
        EXPECT_EQ(ViewControllerCompanion::FindViewHere(*from), from->Find<IViewController>());
        EXPECT_EQ(ViewControllerCompanion::FindViewInParents(*from), above);
        EXPECT_EQ(ViewControllerCompanion::FindViewInParents(*from), from->FindInParents<IViewController>());
    }
}

TEST(Views, AViewIsCastAsItsClassIsNowAndNotAsAViewOnceWas) {
    Qel::Testing::TestWorld scene;
    Contexts contexts;
    ClientEntity& entity = contexts.client().CreateEntity();
    // An entity without a view component yields null.
    EXPECT_EQ(ViewControllerCompanion::FindViewAs<IGlowing>(entity), nullptr);

    auto& glowing = scene.world.Create("Glowing").Add<GlowingView>();
    entity.AddView({glowing});
    EXPECT_EQ(ViewControllerCompanion::FindViewAs<IGlowing>(entity), &glowing);
    // Asked again on purpose: a repeated cast must give the same answer as the first, and the next
    // line asks for another type in between.
    EXPECT_EQ(ViewControllerCompanion::FindViewAs<IGlowing>(entity), &glowing);
    EXPECT_EQ(ViewControllerCompanion::FindViewAs<ViewControllerBase>(entity), &glowing);

    // The entity stays the same while its view changes class, so an answer remembered from the
    // earlier view would be wrong.
    entity.ReplaceView({scene.world.Create("Plain").Add<View>()});
    EXPECT_EQ(ViewControllerCompanion::FindViewAs<IGlowing>(entity), nullptr);

    entity.ReplaceView({glowing});
    EXPECT_EQ(ViewControllerCompanion::FindViewAs<IGlowing>(entity), &glowing);
    // The entity keeps its view component, but the object behind it is gone, so the cast must give
    // null. `glowing` must not be used after this.
    glowing.Object().DestroyNow();
    scene.Pass(Qel::Testing::TestWorld::FrameSeconds);
    EXPECT_EQ(ViewControllerCompanion::FindViewAs<IGlowing>(entity), nullptr);
}

} // namespace
} // namespace Qel::Lumo::Shared
