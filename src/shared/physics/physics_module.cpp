/*
 * Sets the order in which the physics systems run in a frame, and offers another way to run
 * systems, on the scene's fixed step. Init only appends to the pipeline; later systems rely on
 * what earlier ones left on the entities. The fixed-step callback keeps a clock of its own, which
 * it advances from the game's before it runs its list.
 */
#include "shared/physics/physics_module.h"

#include "platform/scene/frame.h"
#include "shared/physics/camera_distance_system.h"
#include "shared/physics/carrying_systems.h"
#include "shared/physics/control_systems.h"
#include "shared/physics/local_move_systems.h"
#include "shared/physics/remote_move_systems.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/execution_pipeline.h"
#include "shared/weapons/projectiles/projectile_life.h"

namespace Qel::Lumo::Shared {

void PhysicsSystemsModule::Init(ExecutionPipeline& pipeline, const ClientGameBuilder& gameBuilder, Contexts& contexts,
                                const ITimeService& time, const IGameConnectionQualityService& connectionQuality,
                                const ClientInterpolationManager& interpolationManager, float maxExtrapolationTime) {
    // Sources of force append to a list on the body, so the reset has to come before them.
    pipeline.Add<PhysicsResetExternalForcesSystem>(contexts);
    pipeline.Add<PhysicsResolveControlKindSystem>(contexts);
    pipeline.Add<PhysicsRollbackAfterJoinSystem>(contexts);

    // Riders are carried before the ground is probed, and pushed before they make their own move.
    pipeline.Add<PhysicsMoveDynamicEnvironmentSystem>(contexts);
    pipeline.Add<PhysicsCheckGroundSystem>(contexts, time);
    pipeline.Add<ProjectileDynamicSpeedSystem>(contexts);
    // The travolator zones are among these. They read whether a body is grounded, so they follow
    // the ground check, and they precede the move that uses their forces.
    pipeline.Embed(gameBuilder.physicsExternalForces);
    pipeline.Add<PhysicsMoveWithExternalForcesSystem>(contexts, time);
    pipeline.Add<PhysicsRemoteRestoreRootForUnderExternalForcesSystem>(contexts);

    pipeline.Add<PhysicsMoveSystem>(contexts, time, connectionQuality);
    pipeline.Add<PhysicsRemoteMoveSystem>(contexts, time, interpolationManager, maxExtrapolationTime);
    pipeline.Add<PhysicsUpdateTowerOrientationSystem>(contexts, time);
    pipeline.Add<CharacterOrderedDistanceToCameraSystem>(contexts, time);
}

// Keeps a pointer to `gameTime`, which must outlive its use here. The returned reference is to a
// member, so it is valid for as long as this component is.
const ITimeService& PhysicsTickEngineCallback::SetTimeService(const ITimeService& gameTime) {
    _gameTime = &gameTime;
    return _physicsTime;
}

void PhysicsTickEngineCallback::OnFixedUpdate() {
    // Without a game clock there is nothing to advance from, so no system runs until
    // SetTimeService was called.
    if (_gameTime == nullptr) {
        return;
    }
    // Comes before the loop, so that systems holding the reference see this step's length.
    _physicsTime.Update(_gameTime->CurrentFrame(), Time().fixedDelta, _gameTime->TimeSinceStart());
    // The count is taken once: a system that is appended during the loop first runs in the next
    // step.
    for (std::size_t i = 0, count = systems.size(); i < count; ++i) {
        systems.at(i)->Execute();
    }
}

} // namespace Qel::Lumo::Shared
