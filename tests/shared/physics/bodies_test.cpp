/*
 * Runs the physics systems of a client's frame on one body and checks where it ends up. The
 * client's body and its server mirror share entity id 1; the tests change the mirror's owner,
 * brain or position, the connection's quality or the interpolation data, and then call Run. Run
 * advances the clock and executes the pipeline frame by frame, after which the position is read
 * from the entity or from the view's scene object.
 */
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "platform/support/test_world.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/motion/move_behaviour.h"
#include "shared/netcode/connection_quality.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/physics_module.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

/// A body that nothing is in the way of.
struct FreeBody final : ViewControllerBase, IPhysicsViewController {
    // The two updates copy nothing but the position, one from the scene object to the entity and
    // the other back.
    void UpdateEntityWithDataFromView() override { Entity().ReplacePosition({Object().Position()}); }
    void UpdateViewWithDataFromEntity(bool) override { Object().SetPosition(Entity().position().value); }
    Vector3 MoveTo(Vector3 newPosition) override {
        // Takes the new position unchanged, with no collision to shorten the way, so the expected
        // places below follow from plain arithmetic.
        Object().SetPosition(newPosition);
        return newPosition;
    }
};

struct Drift final : IPhysicsMoveBehaviour {
    PhysicsImmunityKind Immunity() const override { return PhysicsImmunityKind::None; }
    // Adds no motion of its own, which leaves gravity and velocity to move a body registered with
    // this behaviour.
    void Execute(Contexts&, ClientEntity&, const InputComponent&, float) override {}
};

struct Connection final : IGameConnectionQualityService {
    bool IsSimulationConnection() const override { return false; }
    ConnectionQualityType Quality() const override { return quality; }
    Maybe<float> FindMetric(ConnectionQualityMetric) const override { return {}; }

    // Tests change this after the systems were set up with the connection, and the next Run sees
    // the new value.
    ConnectionQualityType quality = ConnectionQualityType::High;
};

/// One body of the local player in mid-air, under the physics block of a client's frame.
class Bodies : public testing::Test {
protected:
    static constexpr RukActorId Player{1};
    static constexpr RukActorId Other{2};
    static constexpr float MaxExtrapolationTime = 0.5F;

    Bodies() {
        // The local player is also the mirror's owner, so by default this client moves the body
        // itself. Tests that need a body of someone else replace the mirror's owner.
        contexts.client().SetLocalPlayer({Player});
        mirror.AddEntityIdentity({RukEntityId(1)});
        mirror.AddOwnerId({Player});
        // The shared identity is what ties the client's body to its mirror.
        body.AddEntityIdentity(mirror.entityIdentity());
        body.AddOwnerId({Player});
        body.AddPosition({});
        body.isPhysics(true);
        body.AddGravity({10});
        body.AddView({view});
        view.InitializeView(HierarchyLocator::Empty(), contexts, body);
        PhysicsMoveBehaviourCollectionComponentCompanion::DefinePhysicsBehaviour(
            body, PhysicsMoveBehaviourKind::FreeFall, std::make_shared<Drift>());
        PhysicsSystemsModule::Init(frame, {}, contexts, time, connection, interpolation, MaxExtrapolationTime);
    }

    void Run(float seconds, int framesPerSecond = 100) {
        // Rounding keeps a float error from dropping a frame: 0.01 seconds at 100 frames per
        // second is one frame, even if the product falls just short of 1.
        for (long frames = std::lround(seconds * static_cast<float>(framesPerSecond)); frames > 0; --frames) {
            time.Advance(1.0F / static_cast<float>(framesPerSecond));
            frame.Execute();
        }
    }

    // Members are destroyed in reverse order, so the pipeline goes before the clock, connection,
    // interpolation, entities and contexts that its systems were given.
    Contexts contexts;
    Qel::Testing::TestWorld scene;
    ServerEntity& mirror = contexts.server().CreateEntity();
    ClientEntity& body = contexts.client().CreateEntity();
    FreeBody& view = scene.world.Create("Body").Add<FreeBody>();
    TimeService time;
    Connection connection;
    ClientInterpolationManager interpolation;
    ClientExecutionPipeline frame{"game", contexts};
};

TEST_F(Bodies, FallAsFarAtAnyFrameRate) {
    for (const int framesPerSecond : {30, 60, 500}) {
        // Position and velocity are both reset, so each rate starts from rest at the origin.
        body.ReplacePosition({});
        body.ReplaceVelocity({});
        Run(1, framesPerSecond);
        // A second of fall at a gravity of 10 is 10 * 1 / 2 = 5. Adding up 30 coarse steps can end
        // near 5.17, which the tolerance allows.
        EXPECT_NEAR(body.position().value.y, -5, 0.2) << framesPerSecond;
    }
}

TEST_F(Bodies, StandStillWhileDisconnectedAndReturnToTheServersPlaceOnRejoining) {
    mirror.AddPosition({{7, 0, 0}});
    connection.quality = ConnectionQualityType::None;
    Run(1);
    EXPECT_EQ(view.Object().Position(), Vector3::Zero);

    // The quality is still None, so it is the join message that puts the body at the mirror's
    // place, within a single frame.
    contexts.network().CreateEntity().AddNetworkMessage({MakeMessage(JoinResponse{})});
    Run(0.01F);
    EXPECT_EQ(view.Object().Position(), Vector3(7, 0, 0));
}

TEST_F(Bodies, AreMovedByTheClientThatHasTheirBrain) {
    mirror.ReplaceOwnerId({Other});
    body.ReplacePosition({{1, 2, 3}});
    Run(0.5F);
    EXPECT_EQ(view.Object().Position(), Vector3(1, 2, 3));

    // The owner is still the other player; the brain alone hands the body to this client. Half a
    // second of fall is 1.25, which takes it from 2 to about 0.75.
    mirror.AddAiBrain({Player});
    Run(0.5F);
    EXPECT_LT(view.Object().Position().y, 1);
}

TEST_F(Bodies, OfOthersStandOnALiftWhereItIsNowAndStepOffItGradually) {
    mirror.ReplaceOwnerId({Other});
    ClientEntity& lift = contexts.client().CreateEntity();
    lift.AddEntityIdentity({RukEntityId(2)});
    lift.AddPosition({{0, 6, 0}});
    // The recorded heights are 4 while the lift is now at 6, so the result shows whether the body
    // follows the lift or its recorded positions.
    const PositionComponent start{{1, 4, 0}};
    const PositionComponent end{{3, 4, 0}};
    const DynamicEnvironmentLinkComponent startLink{.dynamicObjectId = RukEntityId(2), .offset = {1, 0, 0}};
    const DynamicEnvironmentLinkComponent endLink{.dynamicObjectId = RukEntityId(2), .offset = {3, 0, 0}};

    for (const bool stepsOff : {false, true}) {
        // Drops the data of the first pass, which would otherwise mix with the second.
        interpolation.Clear();
        interpolation.Add(RukEntityId(1), ClientComponentsLookup::Position, 0.5F, &start, &end);
        // A null end means that the link is gone in the later state.
        interpolation.Add(RukEntityId(1), ClientComponentsLookup::DynamicEnvironmentLink, 0.5F, &startLink,
                          stepsOff ? nullptr : &endLink);
        Run(0.01F);
        // Halfway, the offsets 1 and 3 give x = 2 on the lift at height 6. Stepping off, the body
        // is halfway from (1, 6, 0) on the lift to (3, 4, 0) beside it, which is (2, 5, 0).
        EXPECT_EQ(view.Object().Position(), Vector3(2, stepsOff ? 5 : 6, 0));
    }
}

TEST_F(Bodies, OfOthersCoastForALimitedTimeWhenTheirStatesStop) {
    mirror.ReplaceOwnerId({Other});
    body.ReplaceGravity({0});
    body.AddVelocity({{4, 0, 0}});
    body.AddClientExtrapolation({time.TimeSinceStart()});
    Run(2);
    // Of the 2 seconds only the first 0.5 count: 4 * 0.5 = 2 and not 8. The tolerance is a little
    // more than the 0.04 covered in one frame.
    EXPECT_NEAR(view.Object().Position().x, 4 * MaxExtrapolationTime, 0.05);
}

} // namespace
} // namespace Qel::Lumo::Shared
