/*
 * Checks when, and in which order, ClientDestroySystem removes client entities. An entity is due
 * when its delay has run out, when its tracked distance has reached the limit, or when its parent
 * is gone. The tests set up these components and call Execute once per frame, with the time step
 * fixed by the fixture and the services for views and AI controllers mocked.
 */
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/support/test_world.h"
#include "shared/bots/ai_controller.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/players/client_lifecycle_systems.h"
#include "shared/players/lifecycle_components.h"
#include "shared/services/time_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Shared {
namespace {

struct MockViews : IViewService {
    MOCK_METHOD(IViewController&, CreateView, (Contexts&, ClientEntity&, SceneObject&, const std::string&));
    MOCK_METHOD(IViewController&, CreateView, (Contexts&, ClientEntity&, const std::string&, const std::string&));
    MOCK_METHOD(Task<Handle<IViewController>>, CreateViewAsync, (Contexts&, ClientEntity&, std::string, std::string));
    MOCK_METHOD(IViewController&, CreateVfx,
                (Contexts&, ClientEntity&, const std::string&, Vector3, Vector3, SceneObject*));
    MOCK_METHOD(void, DestroyView, (ClientEntity&, IViewController&));
    MOCK_METHOD(void, CleanupPools, ());
};

struct MockControllers : IAiBehaviourFactory {
    MOCK_METHOD(IAiController&, CreateController, (const std::string&, ClientEntity&));
    MOCK_METHOD(void, DestroyController, (IAiController&));
};

struct PlainView final : ViewControllerBase {};

/// A client's entities, at a tenth of a second a frame, and the system that destroys them.
struct ClientDestroy : testing::Test {
    // Each Execute takes this 0.1 off the delays that are still running.
    ClientDestroy() { client.SetSystemTime({.Delta = 0.1F}); }

    Qel::Testing::TestWorld scene; ///< where the views lie; made first, it outlives the entities
    Contexts contexts;
    ClientContext& client = contexts.client();
    // Strict mocks fail on any call that was not announced, so destroying a view too early, or a
    // controller at all, fails the test.
    testing::StrictMock<MockViews> views;
    testing::StrictMock<MockControllers> controllers;
    // Declared last, so it is destroyed before the mocks and contexts it was built with.
    ClientDestroySystem system{contexts, views, controllers};
};

TEST_F(ClientDestroy, AnEntityGoesWithItsViewWhenItsTimeOrRangeIsUpAndItsChildAFrameLater) {
    // Handles turn false once their entity is destroyed, so they can be tested afterwards, which a
    // plain reference would not allow.
    const Handle<ClientEntity> parent = client.CreateEntity();
    parent->AddEntityIdentity({RukEntityId(1)});
    parent->AddView({scene.world.Create("View").Add<PlainView>()});
    // The first frame leaves 0.05 of the delay and the second uses it up.
    DestroyCompanion::DestroyAfter(*parent, 0.15F);
    const Handle<ClientEntity> child = client.CreateEntity();
    child->AddParent({RukEntityId(1)});
    const Handle<ClientEntity> projectile = client.CreateEntity();
    projectile->AddDistanceLifecycle({90, 100});

    system.Execute();
    ASSERT_TRUE(parent && projectile);

    projectile->distanceLifecycle().TrackedValue = 100;
    // Expects exactly one call: the parent has a view, the projectile has none.
    EXPECT_CALL(views, DestroyView);
    system.Execute();
    EXPECT_FALSE(parent || projectile);
    // The parent was still there when this frame began, so the child is found without one in the
    // next.
    EXPECT_TRUE(child);

    system.Execute();
    EXPECT_FALSE(child);
}

TEST_F(ClientDestroy, ThoseDueInOneFrameGoInTheOrderInWhichTheyCameToWait) {
    std::vector<ClientEntity*> entities;
    std::vector<std::ptrdiff_t> gone;
    // Notes each entity's index just before it is destroyed, while its address can still be looked
    // up. The subscription must be kept, as letting it go would end the watch.
    const Subscription watch = client.OnEntityWillBeDestroyed.Subscribe(
        [&](ClientEntity& entity) { gone.push_back(std::ranges::find(entities, &entity) - entities.begin()); });

    for (int i = 0; i < 6; ++i) {
        entities.push_back(&client.CreateEntity());
    }
    entities[0]->AddDistanceLifecycle({0, 100}); // waits first, and is due by its delay, which comes last
    entities[1]->AddDestroy({0.05F});
    entities[2]->AddDestroy({5});
    entities[3]->AddDistanceLifecycle({100, 100});
    entities[4]->AddDestroy({0.01F});
    entities[4]->AddDistanceLifecycle({100, 100}); // due both ways
    entities[5]->AddDistanceLifecycle({100, 100});
    // Entity 0 is far from its limit and gets its short delay after all the others, yet keeps the
    // place it took with its first component.
    entities[0]->AddDestroy({0.01F});

    system.Execute();
    // Entity 4 is listed once although it is due by delay and by distance. Entity 2 is missing
    // because 4.9 of its 5 seconds remain.
    EXPECT_EQ(gone, (std::vector<std::ptrdiff_t>{0, 1, 3, 4, 5}));
    EXPECT_TRUE(entities[2]->IsEnabled());
    EXPECT_FLOAT_EQ(entities[2]->destroy().delay, 4.9F);
}

} // namespace
} // namespace Qel::Lumo::Shared
