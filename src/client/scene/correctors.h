#pragma once

#include "client/scene/lod_level_tracker.h"
#include "platform/animation/animator.h"
#include "platform/animation/inverse_kinematics.h"
#include "shared/targeting/hit_scans_service.h"

namespace Qel::Lumo::Client {

/// Adjusts one bone or animator value after the animation has run. Its owner, which is a corrector controller, a leg or
/// a weapon mount, runs it in the order of its list.
class BaseCorrector : public SceneComponent {
public:
    /// A rank that each kind reports. Nothing orders by it: every owner runs its list as it is written.
    virtual int Priority() const = 0;
    /// Either argument may be null.
    virtual void Init(Contexts* contexts, HitScansService* hitScansService) = 0;
    /// The place to schedule casts.
    virtual void CustomBeforeUpdate(float /*deltaTime*/) {}
    virtual void CustomUpdate(float deltaTime) = 0;

    virtual void SetLodLevel(int lodLevel) { _lodLevel = lodLevel; }
    /// The weight of the leg's solver, for a corrector of a leg.
    virtual void SetProgress(float /*progress*/) {}

protected:
    int LodLevel() const { return _lodLevel; }

private:
    int _lodLevel = 0;
};

/// Runs the correctors of a robot's body, with their casts in one batch.
class CorrectorControllerPart final : public SceneComponent,
                                      public IViewControllerPart,
                                      public IProcessBeforeHandler,
                                      public IProcessAfterHandler {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState BeforeHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    ProcessState AfterHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    std::vector<Ref<BaseCorrector>> _correctors;

    Ref<ClientEntity> _entity;
    Ref<LodLevelTrackerControllerPart> _lodTracker;
    std::optional<HitScansService> _hitScansService;
    ViewProcess _process;
};

/// Aims a foot at the ground under its leg's target while the foot is planted.
class FootCorrectorV2 final : public BaseCorrector {
public:
    enum class FootPositioning { ByTargetPosition, ByGroundNormal };

    void Describe(Fields& fields) override;
    int Priority() const override { return 5; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;
    void SetProgress(float progress) override { _progressIK = progress; }

private:
    Quaternion WantedLocalRotation() const;

    Ref<SceneObject> _body;
    FootPositioning _footPositioning = FootPositioning::ByTargetPosition;
    Ref<SceneObject> _target;
    Vector3 _lookAtOffset;
    float _raycastDistance = 1;
    float _balance = 0.5F; ///< The share of the ray that lies above the target.
    bool _returnToStartPos = false;

    Ref<SceneObject> _mech;
    Ref<HingeLimit> _rotationLimit;
    Quaternion _diffRotation;
    Quaternion _startLocalRotation;
    Quaternion _savedRotation;
    float _progressIK = 0;
    bool _disabled = false;
};
QEL_ENUM_NAMES(FootCorrectorV2::FootPositioning, ByTargetPosition, ByGroundNormal);

/// Points its object at a target, as a piston does. At full detail only.
class LookAtCorrector final : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 5; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    Ref<SceneObject> _target;
    Vector3 _angleOffset;
    Ref<SceneObject> _root; ///< Gives the up axis.
};

/// The same for a joint that keeps its rest offset from the line to the target, and its hinge limit.
class LookAtCorrectorV2 final : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 5; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    Ref<SceneObject> _body;
    Ref<SceneObject> _target;
    Ref<SceneObject> _root;

    Ref<HingeLimit> _rotationLimit;
    Quaternion _diffRotation;
};

/// Keeps its object upright by undoing the pitch and roll of `root`.
class VerticalAlignmentCorrector final : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return _priority; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    int _priority = 0;
    Ref<SceneObject> _root;
    Vector3 _startAngles;
};

/// Feeds an animator layer with how far a planted foot is above or below a point of its leg.
class AnimatorByDistance final : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 7; }
    void Init(Contexts* contexts, HitScansService* hitScansService) override;
    void CustomUpdate(float deltaTime) override;

private:
    Ref<CcdSolver> _ik;
    Ref<Animator> _animator;
    Ref<SceneObject> _target;
    Ref<SceneObject> _lowerPoint;
    float _distanceFromAnchor = 1; ///< The height that maps to 1.
    std::string _layerName;
    std::string _paramName;
    int _layerIndex = -1;
};

} // namespace Qel::Lumo::Client
