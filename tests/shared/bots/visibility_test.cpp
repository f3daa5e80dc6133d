/*
 * Three robots with box colliders are placed in a physics scene, and the visibility systems run
 * over many frames to decide who sees whom. AddRobot creates each robot on the server and on the
 * client under matching ids, so a change made to the server entity affects what the client side
 * reports. Tests move cover or change state, call Settle to let the scans and systems catch up,
 * and then read the tracker or the team flag. The last test needs no world and checks the
 * VisibleEntities container by itself.
 */
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/support/test_world.h"
#include "shared/bots/visibility_systems.h"
#include "shared/entities/core_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

/// A box with its eye and first pivot in its middle, and a second pivot 3 m above.
struct Figure final : ViewControllerBase, IVisibilityTrackerView, IVisibilityMemberView {
    SceneObject& Pivot() const override { return Object(); }
    const std::vector<VisibilityPivot>& Pivots() const override { return pivots; }
    Vector3 Center() const override { return Object().Position(); }

    std::vector<VisibilityPivot> pivots;
};

/// The local player at the origin, an enemy 20 m ahead, and an ally to the enemy's side.
class Visibility : public testing::Test {
protected:
    // The body runs after the member initializers, so the three robots already exist when the
    // systems are created. The scan system joins the pipeline after the visibility systems.
    Visibility() {
        contexts.client().SetLocalPlayer({RukActorId(1)});
        frame.Embed(VisibilitySystems::Create(contexts, RukActorId(1), scans, time));
        frame.Add<HitScansExecuteSystem>(scans);
    }

    SceneObject& AddBox(Vector3 position, float size = 1) {
        SceneObject& box = scene.world.Create("Box");
        box.SetPosition(position);
        box.SetLocalScale(Vector3::One * size);
        box.Add<BoxCollider>();
        return box;
    }

    // One number serves as both actor id and entity id. The actor carries the team, while the
    // mirror carries the entity identity, so looking up a robot by entity id finds the mirror.
    ClientEntity& AddRobot(int number, Team team, Vector3 position) {
        ServerEntity& actor = contexts.server().CreateEntity();
        actor.AddActor({RukActorId(number)});
        actor.AddTeam({team});
        ServerEntity& mirror = contexts.server().CreateEntity();
        mirror.AddEntityIdentity({RukEntityId(number)});
        mirror.AddOwnerId({RukActorId(number)});
        mirror.AddCharacter({Engine::BlueprintId::ValueOf("scout"), 1, {}});
        mirror.isVisibilityTrackAbility(true);

        auto& figure = AddBox(position).Add<Figure>();
        // The head gets no collider of its own, so only the body box can block a ray.
        SceneObject& head = figure.Object().AddChild("Head");
        head.SetLocalPosition({0, 3, 0});
        figure.pivots = {{figure.Object(), 0}, {head, 1}};
        ClientEntity& robot = contexts.client().CreateEntity();
        robot.AddEntityIdentity(mirror.entityIdentity());
        robot.AddOwnerId(mirror.ownerId());
        robot.AddView({figure});
        robot.AddVisibilityMember({figure});
        robot.AddVisibilityTrackerView({figure});
        figure.InitializeView(HierarchyLocator::Empty(), contexts, robot);
        return robot;
    }

    // A single call covers 20 frames, which is 0.4 s at the default length and 5 s at 0.25 s a
    // frame.
    void Settle(float frameSeconds = 0.02F) {
        for (int i = 0; i < 20; ++i) {
            time.Advance(frameSeconds);
            frame.Execute();
        }
    }

    bool SeesEnemy(const ClientEntity& robot) const {
        return VisibilityTrackerComponentExtensions::IsVisible(robot.visibilityTracker(), EnemyId);
    }

    // Must match the number given to AddRobot for the enemy.
    static constexpr RukEntityId EnemyId{3};

    Contexts contexts;
    Qel::Testing::TestWorld scene;
    HitScansService scans{scene.world.Get<PhysicsWorld>(), 64, 64};
    TimeService time;
    ClientExecutionPipeline frame{"game", contexts};
    // The robots come last because AddRobot uses the contexts and the scene, which must be
    // constructed before it runs.
    ClientEntity& player = AddRobot(1, Team::A, {});
    ClientEntity& ally = AddRobot(2, Team::A, {20, 0, 20});
    ClientEntity& enemy = AddRobot(3, Team::B, {0, 0, 20});
};

TEST_F(Visibility, CoverHidesPivotByPivotAndAnAllySpotsWhatThePlayerCannot) {
    const auto lowestSeen = [&] {
        return VisibilityTrackerComponentExtensions::ResolveMinVisibilityPointFor(player.visibilityTracker(), EnemyId)
            .Index;
    };
    Settle();
    EXPECT_EQ(lowestSeen(), 0);

    // The unit box reaches up to y 0.5 and blocks the level ray to the body. The ray to the head,
    // 3 m up at 20 m, passes this spot at y 2.25, so pivot 1 stays in sight.
    AddBox({0, 0, 15});
    Settle();
    EXPECT_EQ(lowestSeen(), 1);

    // At size 8 the box spans y -4 to 4 and z 6 to 14, where the ray to the head is at most 2.1 m
    // high, so both pivots are covered. The ally looks along z 20, clear of the box, and keeps the
    // enemy visible to the team.
    AddBox({0, 0, 10}, 8);
    Settle();
    EXPECT_FALSE(SeesEnemy(player));
    EXPECT_TRUE(enemy.isVisibleTeam());

    // A dead ally's sight no longer counts for the team, and the player's is still blocked.
    contexts.server().FindEntity(ally.entityIdentity().value)->AddDead({});
    Settle();
    EXPECT_FALSE(enemy.isVisibleTeam());
}

TEST_F(Visibility, TheInvisibleAndThoseOutOfRangeAreNotSeen) {
    // Ally and enemy stand 20 m apart, just outside the radius of 19. The player is equally far
    // away but has no restriction.
    ally.AddVisibilityTrackerRestriction({std::make_shared<VisibilityTrackerRestrictionByRadius>(19)});
    Settle();
    EXPECT_TRUE(SeesEnemy(player));
    EXPECT_FALSE(SeesEnemy(ally));

    contexts.server().FindEntity(EnemyId)->isInvisible(true);
    Settle();
    EXPECT_FALSE(enemy.isVisibleTeam());
}

TEST_F(Visibility, PassesCompleteEvenInLongFrames) {
    Settle(0.25F);
    EXPECT_TRUE(SeesEnemy(player));
    EXPECT_TRUE(SeesEnemy(ally));
}

TEST(VisibleEntities, ARefilledResultHoldsOnlyWhatWasAddedSinceItWasCleared) {
    SceneObject* const low = nullptr;
    VisibleEntities seen;
    seen[RukEntityId(7)].try_emplace(0, {Handle<SceneObject>(low), 1});
    seen[RukEntityId(7)].try_emplace(1, {Handle<SceneObject>(low), 2});
    seen[RukEntityId(8)].try_emplace(0, {Handle<SceneObject>(low), 3});
    // try_emplace keeps an existing pivot, so the priority stays 2 and the 9 is dropped.
    seen[RukEntityId(7)].try_emplace(1, {Handle<SceneObject>(low), 9});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.at(RukEntityId(7)).size(), 2u);
    EXPECT_EQ(seen.at(RukEntityId(7)).Find(1)->priority, 2);

    seen.clear();
    EXPECT_EQ(seen.Find(RukEntityId(7)), nullptr);
    // Entity 8 held pivot 0 before the clear. Only pivot 2 may appear now, even if the container
    // reuses its storage.
    seen[RukEntityId(8)].try_emplace(2, {Handle<SceneObject>(low), 4});
    // Indexing alone creates an entry, so entity 9 is walked with an empty list of pivots.
    seen[RukEntityId(9)];
    std::vector<std::pair<RukEntityId, std::vector<int>>> walked;
    for (const auto& [id, pivots] : seen) {
        walked.emplace_back(id, std::vector<int>{});
        for (const auto& [index, pivot] : pivots) {
            walked.back().second.push_back(index);
        }
    }
    EXPECT_EQ(walked,
              (std::vector<std::pair<RukEntityId, std::vector<int>>>{{RukEntityId(8), {2}}, {RukEntityId(9), {}}}));
    EXPECT_THROW(seen.at(RukEntityId(7)), KeyNotFoundException);
}

} // namespace
} // namespace Qel::Lumo::Shared
