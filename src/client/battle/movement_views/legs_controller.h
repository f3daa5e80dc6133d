#pragma once

#include "client/scene/carried_part.h"
#include "client/scene/correctors.h"
#include "client/scene/lod_level_tracker.h"

namespace Qel::Lumo::Client {

/// A leg without animation. Its foot stays where it is until it has fallen too far behind, and then steps to the ground
/// ahead; never while one of its neighbours does.
class LegMotor final : public SceneComponent, public CarriedPart {
public:
    void Describe(Fields& fields) override;
    /// `speed` is how quickly it steps.
    void Init(float speed);
    /// Gives the solver fewer iterations further from the camera (`IkIterationsAt`).
    void SetLodLevel(int lodLevel);
    /// `direction` is where the rig goes, and `distanceMoved` how far it came in this frame. Returns the foothold.
    /// The bones are only bent to the foot when `shown`; nothing else depends on them.
    Vector3 UpdateLeg(float deltaTime, Vector3 direction, bool fly, float distanceMoved, bool shown);

    bool IsStepping() const { return _movingToTarget; }
    Vector3 FootPosition() const;

private:
    void OnDestroyed() override;
    void OnCarried(Vector3 shift) override;

    Vector3 RestPoint() const;
    /// Places `target`; false without ground.
    bool SnapToGround();
    void AlignGroundNode(float deltaTime) const;
    void ContinueStep(float deltaTime);
    void ConsiderStep(bool isMoving);

    Ref<CcdSolver> _ik;
    std::vector<Ref<LegMotor>> _nearLegMotors;
    Ref<SceneObject> _target;        ///< The foothold. The template puts it at the foot's rest point.
    Ref<SceneObject> _flyTarget;     ///< Where the foot hangs in the air, if not at rest.
    Ref<SceneObject> _legSnapTarget; ///< The solver's target, which leaves the robot for the world.
    Ref<SceneObject> _groundNode;    ///< A bone to lay flat on the ground.
    float _radius = 1;               ///< Half a stride.
    float _legStepHeight = 0.5F;
    float _legStepSpeedFactor = 1.5F;
    float _raycastDist = 12;
    float _raycastUpKf = 0.33F; ///< The share of the ray that lies above the rest point.
    bool _lockFootRotationX = false;
    bool _lockFootRotationY = false;
    bool _lockFootRotationZ = false;
    std::vector<Ref<FootCorrectorV2>> _footCorrectors;

    bool _started = false;
    float _speed = 0;
    int _ikIterationCount = 0; ///< As the solver was made.
    int _lodLevel = 0;
    Vector3 _rayOriginPosition;
    Vector3 _currentDirection;
    bool _movingToTarget = false;
    Vector3 _startPosition;
    float _progress = 0;
    float _progressRate = 0;
    Quaternion _restGroundRotation;
    Quaternion _wantedGroundRotation;
    Vector3 _savedAngles;
};

/// Walks a robot on leg motors, carries its body at the height of their feet, and tilts it to the ground under them.
class LegsController final : public SceneComponent, public IViewControllerPart, public IProcessHandler {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    void UpdateLegs(float deltaTime);
    void UpdateOnGroundOrientation(Vector3 up, float deltaTime) const;
    void UpdateBodyHeight(float deltaTime) const;

    Ref<SceneObject> _body;
    /// For the tilt: front left, front right, back left, back right.
    std::vector<Ref<LegMotor>> _legMotors;
    float _speed = 5;
    bool _updateGroundOrientation = false;
    float _upgradeGroundOrientationSpeed = 2;
    float _clampAngleX = 20;
    float _clampAngleZ = 20;
    float _minimumBodyY = -5;
    bool _excludeMovingLegs = false;
    float _legHighFactor = 0.25F; ///< The share of the feet's height that the body takes on.
    Ref<SceneObject> _pelvis;
    float _pelvisAmplitude = 0.08F;
    float _pelvisSpeed = 3; ///< Radians a second.

    Ref<ClientEntity> _entity;
    Ref<LodLevelTrackerControllerPart> _lodTracker;
    ViewProcess _process;
    std::array<Vector3, 4> _footholds;
    Vector3 _lastPosition;
    float _localPelvisY = 0;
    float _time = 0;
};

} // namespace Qel::Lumo::Client
