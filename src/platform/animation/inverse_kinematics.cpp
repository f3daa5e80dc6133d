#include "platform/animation/inverse_kinematics.h"

#include <cmath>

namespace Qel::Platform {

void HingeLimit::Describe(Fields& fields) {
    fields("axis", _axis);
    fields("min", _min);
    fields("max", _max);
}

void HingeLimit::CaptureRest() {
    _rest = Object().LocalRotation();
}

void HingeLimit::Configure(Vector3 axis, float minDegrees, float maxDegrees) {
    _axis = axis;
    _min = minDegrees;
    _max = maxDegrees;
    CaptureRest();
}

Quaternion HingeLimit::Limited(Quaternion localRotation) const {
    const Quaternion turn = Inverse(_rest) * localRotation;
    const float twist =
        2 * std::atan2(Dot(Vector3{turn.x, turn.y, turn.z}, Normalized(_axis)), turn.w) * DegreesPerRadian;

    // Measured from the middle of the range, so that an angle outside it goes to the nearer end.
    const float middle = (_min + _max) / 2;
    return _rest * Quaternion::AngleAxis(Clamp(middle + DeltaAngle(middle, twist), _min, _max), _axis);
}

bool HingeLimit::Apply() {
    const Quaternion wanted = Object().LocalRotation();
    const Quaternion allowed = Limited(wanted);
    Object().SetLocalRotation(allowed);
    constexpr float UnnoticedDegrees = 0.01F;
    return Angle(wanted, allowed) > UnnoticedDegrees;
}

void CcdSolver::Describe(Fields& fields) {
    fields("bones", _bones);
    fields("target", _target);
    fields("boneWeights", _boneWeights);
    fields("weight", _weight);
    fields("maxIterations", _maxIterations);
    fields("tolerance", _tolerance);
}

void CcdSolver::Solve() {
    if (_target) {
        SolveFor(_target->Position());
    }
}

void CcdSolver::SolveFor(Vector3 target) {
    if (_bones.size() < 2 || _weight <= 0) {
        return;
    }
    const SceneObject& tip = *_bones.back();
    const Vector3 goal = Lerp(tip.Position(), target, _weight);
    for (int iteration = 0; iteration < _maxIterations && Distance(tip.Position(), goal) > _tolerance; ++iteration) {
        for (std::size_t index = _bones.size() - 1; index-- > 0;) {
            TurnBone(index, goal);
        }
    }
}

void CcdSolver::TurnBone(std::size_t index, Vector3 goal) {
    SceneObject& bone = *_bones[index];
    HingeLimit* hinge = bone.Find<HingeLimit>();
    Vector3 toTip = _bones.back()->Position() - bone.Position();
    Vector3 toGoal = goal - bone.Position();
    if (hinge != nullptr) {
        const Vector3 axis = bone.TransformDirection(hinge->Axis());
        toTip = ProjectOnPlane(toTip, axis);
        toGoal = ProjectOnPlane(toGoal, axis);
    }
    const float weight = index < _boneWeights.size() ? _boneWeights[index] : 1;
    const Quaternion turn = Quaternion::FromTo(toTip, toGoal);
    bone.SetRotation((weight < 1 ? Lerp(Quaternion::Identity, turn, weight) : turn) * bone.Rotation());
    if (hinge != nullptr) {
        bone.SetLocalRotation(hinge->Limited(bone.LocalRotation()));
    }
}

} // namespace Qel::Platform
