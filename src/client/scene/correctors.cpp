/*
 * Adjusts bones and animator values of a robot around its animation. `CorrectorControllerPart`
 * initialises its correctors when the view is embedded, then drives them in two phases: the before
 * phase lets them schedule casts and launches the batch, the after phase passes on the detail
 * level and applies the corrections. The correctors for feet and joints record a rest pose in
 * `Init` and work relative to it, so `Init` must come before any update.
 */
#include "client/scene/correctors.h"

#include "base/fields.h"
#include "client/scene/carried_part.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/movement_components.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.LookAtCorrectorV2");

/// What is left of an object's rotation once looking at the point is taken out of it.
Quaternion OffsetFromLookingAt(const SceneObject& object, Vector3 point) {
    // `LookRotation * offset` gives back the object's rotation. About one axis, an object at 50
    // degrees whose line to the point lies at 30 has an offset of 20.
    return Inverse(Quaternion::LookRotation(point - object.Position())) * object.Rotation();
}

} // namespace

void CorrectorControllerPart::Describe(Fields& fields) {
    fields("correctors", _correctors);
}

void CorrectorControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    constexpr std::string_view ClassName = "CorrectorControllerPart";
    constexpr int BatchSize = 10;
    _entity = entity;
    _lodTracker = Object().Get<LodLevelTrackerControllerPart>();
    _process.StartBefore(contexts, ClassName, *this);
    _process.StartAfter(contexts, ClassName, *this);
    // Must exist before the loop, since each corrector's `Init` gets a pointer to it. This part
    // keeps ownership.
    _hitScansService.emplace(World().Get<PhysicsWorld>(), BatchSize, BatchSize);
    for (const Ref<BaseCorrector>& corrector : _correctors) {
        corrector->Init(&contexts, &*_hitScansService);
        // Only a corrector that also carries physics state is registered with the entity; the
        // others are merely updated.
        if (auto* part = dynamic_cast<IPhysicsPart*>(corrector.Get())) {
            PhysicsUtils::AddPhysicsPart(entity, *part);
        }
    }
}

void CorrectorControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.ReplacePhysicsRoot({});
    _process.Stop();
    _entity = nullptr;
}

ProcessState CorrectorControllerPart::BeforeHandle(Contexts&, Shared::Entity&, float deltaTime) {
    for (const Ref<BaseCorrector>& corrector : _correctors) {
        if (corrector->IsEnabled()) {
            corrector->CustomBeforeUpdate(deltaTime);
        }
    }
    // Launched after the loop, so that one batch holds the casts of all enabled correctors.
    _hitScansService.value().ExecuteScheduledCastsAsync();
    return ProcessState::Continue;
}

ProcessState CorrectorControllerPart::AfterHandle(Contexts&, Shared::Entity&, float deltaTime) {
    for (const Ref<BaseCorrector>& corrector : _correctors) {
        if (corrector->IsEnabled()) {
            // Set only here, so `CustomBeforeUpdate` still sees the level of an earlier frame.
            corrector->SetLodLevel(_lodTracker->LodLevel());
            corrector->CustomUpdate(deltaTime);
        }
    }
    // Comes after the loop so that the saved states include what the correctors changed this
    // frame.
    PhysicsUtils::SaveRootInternalStates(*_entity);
    return ProcessState::Continue;
}

void FootCorrectorV2::Describe(Fields& fields) {
    fields.Required("target", _target);
    fields("body", _body);
    fields("footPositioning", _footPositioning);
    fields("lookAtOffset", _lookAtOffset);
    fields("raycastDistance", _raycastDistance);
    fields("balance", _balance);
    fields("returnToStartPos", _returnToStartPos);
}

void FootCorrectorV2::Init(Contexts*, HitScansService*) {
    _mech = Ensure::NotNull(Object().FindInParents<CharacterController>(), "CharacterController")->Object();
    _body = _body ? *_body : Object();
    _diffRotation = OffsetFromLookingAt(*_body, _target->Position() + _lookAtOffset);
    _savedRotation = _startLocalRotation = _body->LocalRotation() * _diffRotation;
    if ((_rotationLimit = _body->Find<HingeLimit>())) {
        // The limit is switched off as a component because `CustomUpdate` applies it by hand to
        // the saved rotation.
        _rotationLimit->SetEnabled(false);
    }
}

void FootCorrectorV2::CustomUpdate(float deltaTime) {
    constexpr float RotationSpeed = 180;
    constexpr int MaxLodLevel = 1;
    constexpr float IKBorder = 0.5F;
    // At 180 degrees a second, a frame of 0.02 seconds may turn the foot by 3.6 degrees at most.
    const float maxTurn = RotationSpeed * deltaTime;
    // The foot is aimed at levels 0 and 1 and with a solver weight above 0.5; exactly 0.5 still
    // counts as lifted.
    if (LodLevel() > MaxLodLevel || _progressIK <= IKBorder) {
        if (_returnToStartPos) {
            _body->SetLocalRotation(RotateTowards(_body->LocalRotation(), _startLocalRotation, maxTurn));
        }
        _disabled = true;
        return;
    }
    // After a pause the saved rotation is stale, so the turn resumes from where the body is now
    // instead of jumping back.
    if (std::exchange(_disabled, false)) {
        _savedRotation = _body->LocalRotation();
    }
    _savedRotation = RotateTowards(_savedRotation, WantedLocalRotation(), maxTurn);
    if (_rotationLimit) {
        // The limited rotation is what gets saved, so the next frame's turn starts within the
        // hinge's range.
        _savedRotation = _rotationLimit->Limited(_savedRotation);
    }
    _body->SetLocalRotation(_savedRotation);
}

Quaternion FootCorrectorV2::WantedLocalRotation() const {
    const Vector3 up = _mech->Up();
    // With a distance of 1 and a balance of 0.5, the ray starts 0.5 above the target and ends 0.5
    // below it. Up is the robot's own, so the probe tilts with it.
    const Maybe<CastHit> ground =
        ProbeGround(*this, _target->Position() + up * _raycastDistance * _balance, -up, _raycastDistance);
    if (!ground) {
        return _startLocalRotation;
    }
    const Vector3 toGround =
        _footPositioning == FootPositioning::ByTargetPosition ? ground->point - _body->Position() : -ground->normal;
    // The look rotation is in world space; the parent's inverse makes it local, as
    // `_savedRotation` is.
    return Inverse(_body->Parent()->Rotation()) * Quaternion::LookRotation(toGround + _lookAtOffset, up) *
           _diffRotation;
}

void LookAtCorrector::Describe(Fields& fields) {
    fields.Required("target", _target);
    fields("angleOffset", _angleOffset);
    fields("root", _root);
}

void LookAtCorrector::Init(Contexts*, HitScansService*) {
    _root = _root ? *_root : Object();
}

void LookAtCorrector::CustomUpdate(float) {
    if (LodLevel() == 0) {
        Object().LookAt(_target->Position(), _root->Up());
        // Multiplied on the right, the offset turns the object about its own axes after it has
        // been aimed.
        Object().SetRotation(Object().Rotation() * Quaternion::Euler(_angleOffset));
    }
}

void LookAtCorrectorV2::Describe(Fields& fields) {
    fields.Required("target", _target);
    fields("body", _body);
    fields("root", _root);
}

void LookAtCorrectorV2::Init(Contexts*, HitScansService*) {
    _body = _body ? *_body : Object();
    // Relies on `_body` having its fallback already: without an authored root, the body supplies
    // its own up axis.
    _root = _root ? _root : _body;
    if (_target == _body) {
        Log.Error("Foot target and body are equal in {0}", Object().Name());
    }
    _rotationLimit = _body->Find<HingeLimit>();
    _diffRotation = OffsetFromLookingAt(*_body, _target->Position());
}

void LookAtCorrectorV2::CustomUpdate(float) {
    if (LodLevel() > 0) {
        return;
    }
    _body->LookAt(_target->Position(), _root->Up());
    _body->SetLocalRotation(_body->LocalRotation() * _diffRotation);
    // The limit comes last, so it judges the joint with its rest offset included.
    if (_rotationLimit) {
        _rotationLimit->Apply();
    }
}

void VerticalAlignmentCorrector::Describe(Fields& fields) {
    fields.Required("root", _root);
    fields("priority", _priority);
}

void VerticalAlignmentCorrector::Init(Contexts*, HitScansService*) {
    _startAngles = Object().LocalEulerAngles();
}

void VerticalAlignmentCorrector::CustomUpdate(float) {
    // Pitch and roll subtract the root's: a start pitch of 10 under a root pitch of 15 gives -5.
    // Yaw keeps its current value, so other code may still turn the object.
    Object().SetLocalEulerAngles((_startAngles - _root->LocalEulerAngles()).WithY(Object().LocalEulerAngles().y));
}

void AnimatorByDistance::Describe(Fields& fields) {
    fields.Required("ik", _ik);
    fields.Required("animator", _animator);
    fields.Required("target", _target);
    fields.Required("lowerPoint", _lowerPoint);
    fields("distanceFromAnchor", _distanceFromAnchor);
    fields("layerName", _layerName);
    fields("paramName", _paramName);
}

void AnimatorByDistance::Init(Contexts*, HitScansService*) {
    _layerIndex = _animator->LayerIndex(_layerName);
}

void AnimatorByDistance::CustomUpdate(float) {
    constexpr int MaxLodLevel = 1;
    constexpr float WeightMargin = 0.01F;
    const float weight = _ik->Weight();
    if (LodLevel() > MaxLodLevel || weight <= WeightMargin) {
        _animator->SetLayerWeight(_layerIndex, 0);
        return;
    }
    // Weights within 0.01 of either end snap to 0 or 1, so a solver that has almost settled does
    // not leave a faint blend.
    _animator->SetLayerWeight(_layerIndex, weight >= 1 - WeightMargin ? 1 : weight);
    // Positive while the target is below the point: heights of 1.2 and 0.7 with a distance of 1
    // give 0.5. Beyond that distance the value stays at 1 or -1.
    _animator->SetFloat(_paramName,
                        Clamp((_lowerPoint->Position().y - _target->Position().y) / _distanceFromAnchor, -1, 1));
}

} // namespace Qel::Lumo::Client
