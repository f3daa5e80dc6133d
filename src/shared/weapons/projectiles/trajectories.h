#pragma once

#include <variant>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/targeting/parabolic_trajectory.h"
#include "shared/weapons/projectiles/trajectory_settings.h"
#include "shared/weapons/weapon_values.h"

namespace Qel::Lumo::Shared {

/// Where a projectile's step ends.
struct TrajectoryStep {
    Vector3 position;
    bool orientationChanged = false;
};

/// The axes on which a launch has been given a random deviation, so that the weapon's stray leaves them alone.
struct TrajectoryResult {
    bool VerticalDeviationApplied = false;
    bool HorizontalDeviationApplied = false;
};

/// Flies a projectile. It may change the velocity and the direction, but leaves the move itself to the caller.
class ITrajectory {
public:
    virtual ~ITrajectory() = default;

    virtual TrajectoryStep Next(const Contexts& contexts, ClientEntity& projectile, float deltaTime) = 0;
};

/// Along the velocity. Gravity, if the projectile has any, acts after the step.
class DirectTrajectory final : public ITrajectory {
public:
    static AnyRef<ITrajectory> Instance();

    TrajectoryStep Next(const Contexts& contexts, ClientEntity& projectile, float deltaTime) override;
};

/// A throw: gravity acts before the step.
class ParabolicTrajectory final : public ITrajectory {
public:
    static AnyRef<ITrajectory> Instance();

    /// The same step for anything else that is thrown.
    static Vector3 Next(Vector3 position, float gravity, float deltaTime, Vector3& velocity);

    TrajectoryStep Next(const Contexts& contexts, ClientEntity& projectile, float deltaTime) override;
};

/// The flight of one projectile that climbs, flies level and descends, and then drops straight down.
class DynamicHeightTrajectory final : public ITrajectory {
public:
    /// Without a destination it descends to the height that it started at.
    DynamicHeightTrajectory(DynamicHeightTrajectorySettings settings, Vector3 startPosition,
                            Maybe<Vector3> destinationPosition);

    TrajectoryStep Next(const Contexts& contexts, ClientEntity& projectile, float deltaTime) override;

private:
    enum class TrajectoryStage { Climb, Fly, Descent };

    Vector3 Climb(Vector3 ahead);
    Vector3 Fly(Vector3 ahead);
    Vector3 Descend(Vector3 ahead) const;
    void Enter(TrajectoryStage stage);

    DynamicHeightTrajectorySettings _settings;
    float _startHeight;
    float _landingHeight;
    Vector3 _lastPosition;
    TrajectoryStage _stage = TrajectoryStage::Climb;
    float _stageTime = 0;
    float _stageDistance = 0; ///< over the ground, as is the next
    float _totalDistance = 0;
    float _descentStartHeight = 0;
};

/// The flight of one projectile that follows another trajectory at first, and then steers to where its target will be.
/// It keeps its course once the target is gone.
class HomingTrajectory final : public ITrajectory {
public:
    using Target = std::variant<RukEntityId, Vector3>;

    HomingTrajectory(const HomingLaunchSettings& settings, Target target, AnyRef<ITrajectory> originalTrajectory,
                     int aimPointIndex);

    TrajectoryStep Next(const Contexts& contexts, ClientEntity& projectile, float deltaTime) override;

private:
    struct Motion {
        Vector3 position;
        Vector3 velocity;
    };

    Maybe<Motion> GetTargetPositionAndVelocity(const ClientContext& client);
    Vector3 Steer(const Motion& projectile, const Motion& target, float deltaTime) const;

    HomingLaunchSettings _settings;
    Target _target;
    AnyRef<ITrajectory> _originalTrajectory;
    int _aimPointIndex;
    Vector3 _aimPointOffset;
    Maybe<Vector3> _lastTargetPosition;
};

} // namespace Qel::Lumo::Shared
