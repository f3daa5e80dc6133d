/*
 * Pins an animated foot to the ground by easing a solver's weight in and out. The animator's snap
 * value decides whether the foot is planted; landing fixes a start and an end point, and the
 * weight both bends the bones and carries the target from one point to the other. UpdateLeg sets
 * that weight, UpdateIK solves with it, and RestoreRotations uses it to blend in the pose that
 * SaveRotations kept. Init has to run first, since it supplies the animator, the target and the
 * scan service.
 */
#include "client/battle/movement_views/hybrid_leg_ik.h"

#include "base/fields.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/math_utils.h"

namespace Qel::Lumo::Client {
namespace {

// The first four are shares of the solver's weight in a second.
constexpr float StopIKSpeedInJump = 0.8F;
constexpr float StopIKSpeed = 10;
constexpr float StartIKSpeed = 20;
constexpr float StartIKOnLegUnderGroundSpeed = 100;
constexpr float ReturnTargetSpeedInJump = 6;
// Easing by a share of the remaining gap only creeps towards 1, so a weight from here up counts as
// full.
constexpr float FullWeight = 0.98F;

} // namespace

void HybridLegIK::Describe(Fields& fields) {
    fields.Required("ik", _ik);
    fields.Required("animationSnapParam", _animationSnapParam);
    fields.Required("checkTransform", _checkTransform);
    fields.Required("normalPositionTransform", _normalPositionTransform);
    fields("maxDistance", _maxDistance);
    fields("outOfCheckDistance", _outOfCheckDistance);
    fields("highGroundBorder", _highGroundBorder);
    fields("correctors", _correctors);
}

void HybridLegIK::Init(Animator& animator, Contexts& contexts) {
    constexpr int BatchSize = 10;
    // Only the first call counts: a second would take the iteration count from a solver that
    // SetLodLevel may have lowered, and rebuild the service whose address the correctors were
    // given.
    if (_animator) {
        return;
    }
    _animator = animator;
    _snapKey = _animationSnapParam;
    _target = _ik->Target();
    // Outside the robot's hierarchy the target no longer moves with the body, so OnCarried must
    // shift it and OnDestroyed must destroy it.
    _target->SetParent(nullptr);
    _ikIterationCount = _ik->MaxIterations();
    _groundPoint = _checkTransform->Position();
    SaveRotations();
    _hitScansService.emplace(World().Get<PhysicsWorld>(), BatchSize, BatchSize);
    for (const Ref<BaseCorrector>& corrector : _correctors) {
        corrector->Init(&contexts, &*_hitScansService);
    }
}

void HybridLegIK::SetLodLevel(int lodLevel) {
    if (std::exchange(_lodLevel, lodLevel) == lodLevel) {
        return;
    }
    if (lodLevel > MaxLodLevel) {
        // A pose saved earlier may stay in the list, but at weight 0 RestoreRotations blends
        // nothing from it once the robot comes closer.
        _ik->SetWeight(0);
    } else {
        _ik->SetMaxIterations(IkIterationsAt(lodLevel, _ikIterationCount));
    }
    for (const Ref<BaseCorrector>& corrector : _correctors) {
        corrector->SetLodLevel(lodLevel);
    }
}

void HybridLegIK::RestoreRotations() {
    if (!KeepsPose()) {
        return;
    }
    const float weight = _ik->Weight() >= FullWeight ? 1 : _ik->Weight();
    for (std::size_t i = 0; weight > 0 && i < _savedBoneRotations.size(); ++i) {
        SceneObject& bone = *_ik->Bones()[i];
        bone.SetLocalRotation(Lerp(bone.LocalRotation(), _savedBoneRotations[i], weight));
    }
    _savedBoneRotations.clear();
}

void HybridLegIK::SaveRotations() {
    if (!KeepsPose()) {
        return;
    }
    _savedBoneRotations.clear();
    // The chain's last bone is left out and keeps the animator's rotation. Comparing `i + 1` also
    // keeps an empty chain from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < _ik->Bones().size(); ++i) {
        _savedBoneRotations.push_back(_ik->Bones()[i]->LocalRotation());
    }
}

void HybridLegIK::UpdateLeg(float deltaTime, bool jump, float allSpeed) {
    _jump = jump;
    if (_lodLevel > MaxLodLevel) {
        _planted = false;
    } else if (_forceDisableSnap) {
        _ik->SetWeight(0);
    } else if (jump) {
        if (_ik->Weight() > 0) {
            _target->SetPosition(
                MoveTowards(_target->Position(), _checkTransform->Position(), ReturnTargetSpeedInJump * deltaTime));
        }
        // Linear, unlike EaseWeight: from full weight the release takes 1 / 0.8 = 1.25 seconds.
        _ik->SetWeight(MoveTowards(_ik->Weight(), 0, StopIKSpeedInJump * deltaTime));
        _planted = false;
    } else {
        UpdateOnGround(deltaTime, allSpeed);
    }
}

void HybridLegIK::UpdateOnGround(float deltaTime, float allSpeed) {
    constexpr float SnapActivationBorder = 0.8F;
    constexpr float UnderGroundActivationBorder = 0.1F;
    const float snap = _animator->GetFloat(_snapKey);
    // The exchange stands first so that it runs in every call; behind the `&&`, a snap under 0.1
    // would leave the last value stale. An unchanged snap counts as coming down too.
    const bool isComingDown = snap >= std::exchange(_lastSnapValue, snap) && snap >= UnderGroundActivationBorder;
    // Only a foot that comes down or lands asks what ground lies under it: one on its way up, or one that stays
    // planted, goes on as it would without ground.
    const bool groundFound = (isComingDown || (snap >= SnapActivationBorder && !_planted)) && FindGround(allSpeed);
    const bool isUnderGround = isComingDown && UpdateLegUnderGround(groundFound);

    // Missing ground only prevents a landing: a planted foot holds until the snap drops below 0.8.
    if (!isUnderGround && (snap < SnapActivationBorder || (!_planted && !groundFound))) {
        EaseWeight(0, StopIKSpeed * deltaTime);
        if (std::exchange(_planted, false)) {
            stepOffGround.Raise(*_checkTransform, _checkTransform->Position());
        }
        return;
    }
    if (!_planted) {
        Land(_checkTransform->Position());
        EaseWeight(1, isUnderGround ? StartIKOnLegUnderGroundSpeed * deltaTime : 0);
    }
    EaseWeight(1, StartIKSpeed * deltaTime);
    // The weight doubles as progress: at 0.5 the target is halfway from start to end.
    _target->SetPosition(Lerp(_solverStartPosition, _solverEndPosition, _ik->Weight()));
}

void HybridLegIK::Land(Vector3 foot) {
    _planted = true;
    // Never starts below the ground: a foot at height 0.2 over ground at 0.5 starts from 0.5, one
    // at 0.9 comes down from 0.9.
    _solverStartPosition = foot.WithY(std::max(foot.y, _groundPoint.y));
    _solverEndPosition = _groundPoint;
    stepOnGround.Raise(*_checkTransform, _groundPoint);
}

// Rounds up only on the way to 1. On the way to 0, a small share takes the weight from 1 to 0.99,
// and rounding that would never let the foot go.
void HybridLegIK::EaseWeight(float goal, float share) const {
    const float weight = Lerp(_ik->Weight(), goal, share);
    _ik->SetWeight(goal == 1 && weight >= FullWeight ? 1 : weight);
}

bool HybridLegIK::FindGround(float allSpeed) {
    constexpr float StandingSpeed = 0.01F;
    constexpr float FindGroundDistanceMul = 1.5F;
    const Vector3 origin = (allSpeed > StandingSpeed ? _checkTransform : _normalPositionTransform)->Position();
    Maybe<CastHit> ground = ProbeGround(*this, origin + Vector3::Up * _maxDistance / 2, Vector3::Down, _maxDistance);
    // Set before the search over an edge, so a hold found there does not count as ground right
    // under the foot.
    _enableOutOfCheck = ground.HasValue();

    // Over an edge, the foot feels for a hold behind it, before it, and back under the hip.
    if (!ground) {
        const Vector3 reach = Object().Forward() * 2;
        for (const Vector3 aside : {-reach, reach, Object().Position() - origin}) {
            if (const Vector3 way = aside + Vector3::Down; !ground) {
                ground = ProbeGround(*this, origin, way, Length(way) * FindGroundDistanceMul);
            }
        }
    }
    if (ground) {
        _groundPoint = ground->point;
    }
    return ground.HasValue();
}

bool HybridLegIK::UpdateLegUnderGround(bool groundFound) {
    constexpr int UnderGroundCountFrames = 5;
    if (groundFound && _groundPoint.y > _checkTransform->Position().y + _highGroundBorder &&
        (!_planted || _groundPoint.y > _solverEndPosition.y)) {
        // Counts this call too: it returns true for 5, 4, 3, 2 and 1, then false at 0. Calls are
        // only made while the foot comes down.
        _legUnderGroundFrameCount = UnderGroundCountFrames;
    }
    return std::exchange(_legUnderGroundFrameCount, std::max(_legUnderGroundFrameCount - 1, 0)) > 0;
}

void HybridLegIK::UpdateIK(float deltaTime, bool shown) {
    if (_lodLevel <= MaxLodLevel) {
        // This also skips the distance check below, so `outOfCheck` keeps its value.
        if (_ik->Weight() <= 0) {
            return;
        }
        if (shown) {
            _ik->Solve();
            for (const Ref<BaseCorrector>& corrector : _correctors) {
                corrector->SetProgress(_ik->Weight());
                corrector->CustomUpdate(deltaTime);
            }
        }
    }
    if (_enableOutOfCheck) {
        outOfCheck = Vector3Utils::LateralDistance(_checkTransform->Position(), _normalPositionTransform->Position()) >=
                     _outOfCheckDistance;
    }
}

void HybridLegIK::OnDestroyed() {
    if (_target) {
        _target->Destroy();
    }
}

void HybridLegIK::OnCarried(Vector3 shift) {
    _groundPoint += shift;
    _solverStartPosition += shift;
    _solverEndPosition += shift;
    _target->SetPosition(_target->Position() + shift);
}

} // namespace Qel::Lumo::Client
