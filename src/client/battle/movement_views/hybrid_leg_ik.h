#pragma once

#include "client/scene/carried_part.h"
#include "client/scene/correctors.h"

namespace Qel::Lumo::Client {

/// Plants an animated foot. While the animator says that the foot is down, the leg's solver holds it to the ground
/// found below it; otherwise the animation shows through.
///
/// After the animator has posed a frame, call `SetLodLevel`, `RestoreRotations`, `UpdateLeg`, `UpdateIK` and
/// `SaveRotations`, in this order.
class HybridLegIK final : public SceneComponent, public CarriedPart {
public:
    /// Raised with the foot and a place.
    Signal<SceneObject&, Vector3> stepOnGround;
    Signal<SceneObject&, Vector3> stepOffGround;
    /// The foot stands too far from its rest point. Whoever acts on it clears it.
    bool outOfCheck = false;

    void Describe(Fields& fields) override;
    void Init(Animator& animator, Contexts& contexts);
    void SetForceDisableSnap(bool value) { _forceDisableSnap = value; }

    void SetLodLevel(int lodLevel);
    /// Blends the last solved pose back in, so that the solver converges over several frames.
    void RestoreRotations();
    /// `allSpeed` is zero for a robot that stands.
    void UpdateLeg(float deltaTime, bool jump, float allSpeed);
    /// The bones are only bent to the ground when `shown`: unseen, the leg keeps its animated pose.
    void UpdateIK(float deltaTime, bool shown);
    void SaveRotations();

private:
    static constexpr int MaxLodLevel = 1;

    void OnDestroyed() override;
    void OnCarried(Vector3 shift) override;

    bool KeepsPose() const { return _lodLevel <= MaxLodLevel && !_jump; }
    void UpdateOnGround(float deltaTime, float allSpeed);
    void Land(Vector3 foot);
    void EaseWeight(float goal, float share) const;
    /// Leaves `_groundPoint` as it was when there is none.
    bool FindGround(float allSpeed);
    bool UpdateLegUnderGround(bool groundFound);

    std::string _animationSnapParam;
    AnimatorKey _snapKey = 0; ///< Of that parameter.
    Ref<CcdSolver> _ik;
    Ref<SceneObject> _checkTransform;          ///< The animated foot.
    Ref<SceneObject> _normalPositionTransform; ///< Its rest point under the hip.
    float _maxDistance = 1;
    float _outOfCheckDistance = 1.73F;
    float _highGroundBorder = 0.3F; ///< Ground this far above the foot has swallowed it.
    std::vector<Ref<BaseCorrector>> _correctors;

    Ref<Animator> _animator;
    Ref<SceneObject> _target;
    std::optional<HitScansService> _hitScansService;
    std::vector<Quaternion> _savedBoneRotations;
    Vector3 _groundPoint;
    Vector3 _solverStartPosition;
    Vector3 _solverEndPosition;
    int _ikIterationCount = 0;
    int _lodLevel = -1;
    int _legUnderGroundFrameCount = 0;
    float _lastSnapValue = 0;
    bool _planted = false;
    bool _jump = false;
    bool _forceDisableSnap = false;
    bool _enableOutOfCheck = false; ///< Whether there was ground right under the foot when it last looked.
};

} // namespace Qel::Lumo::Client
