#include "platform/animation/inverse_kinematics.h"

#include <algorithm>
#include <cmath>

namespace Qel::Platform {
namespace {

/// An iteration that turns no bone by more than a hundredth of a degree has nowhere left to go: the tip has reached as
/// near as it can, and the rest would move it by less than a millimetre. This is the square of the sine of half that
/// angle, and a bone's turn that small is left out.
constexpr float StillTurn = 7.6e-9F;

/// How far a local rotation may swing off a hinge's axis, as the square of the sine of half the angle, and still be
/// taken for its twist alone: rounding, not a pose.
constexpr float NoSwing = 1e-12F;

} // namespace

void HingeLimit::Describe(Fields& fields) {
    fields("axis", _axis);
    fields("min", _min);
    fields("max", _max);
}

void HingeLimit::CaptureRest() {
    _rest = Object().LocalRotation();
    _fromRest = Inverse(_rest);
    _unitAxis = Normalized(_axis);
    // Half angles, in radians, as a quaternion about the axis holds them.
    const float middle = (_min + _max) * (RadiansPerDegree / 4);
    _middle = {std::cos(middle), std::sin(middle)};
    _halfWidthCosine = std::cos((_max - _min) * (RadiansPerDegree / 4));
    _ordinary = _max >= _min && _max - _min <= 360 && _unitAxis != Vector3::Zero;
    const float min = _min * (RadiansPerDegree / 2);
    const float max = _max * (RadiansPerDegree / 2);
    _minTwist = {std::cos(min), std::sin(min)};
    _maxTwist = {std::cos(max), std::sin(max)};
}

void HingeLimit::Configure(Vector3 axis, float minDegrees, float maxDegrees) {
    _axis = axis;
    _min = minDegrees;
    _max = maxDegrees;
    CaptureRest();
}

Quaternion HingeLimit::Limited(Quaternion localRotation) const {
    if (_ordinary) {
        return Twisted(LimitedTwistOf(localRotation));
    }
    const Quaternion turn = _fromRest * localRotation;
    const float twist = 2 * std::atan2(Dot(Vector3{turn.x, turn.y, turn.z}, _unitAxis), turn.w) * DegreesPerRadian;

    // Measured from the middle of the range, so that an angle outside it goes to the nearer end.
    const float middle = (_min + _max) / 2;
    // As `Quaternion::AngleAxis` would turn, about the axis that it would normalise first.
    const float half = Clamp(middle + DeltaAngle(middle, twist), _min, _max) * (RadiansPerDegree / 2);
    if (_unitAxis == Vector3::Zero) {
        return _rest * Quaternion::Identity;
    }
    const Vector3 axis = _unitAxis * std::sin(half);
    return _rest * Quaternion{axis.x, axis.y, axis.z, std::cos(half)};
}

Vector2 HingeLimit::LimitedTwistOf(Quaternion localRotation) const {
    // The twist about the axis, as the cosine and sine of its half angle.
    const Quaternion turn = _fromRest * localRotation;
    const float sine = Dot(Vector3{turn.x, turn.y, turn.z}, _unitAxis);
    const float length = std::sqrt(sine * sine + turn.w * turn.w);
    constexpr float NoTwist = 1e-12F;
    return LimitedTwist({length > NoTwist ? turn.w / length : 1, length > NoTwist ? sine / length : 0});
}

Vector2 HingeLimit::LimitedTwist(Vector2 halfAngle) const {
    // As seen from the middle of the range: within the range, the half angle is at most a quarter of its width either
    // way. The same twist either way round; on this side its half angle is at most a right angle from the middle's.
    const float alongMiddle = halfAngle.x * _middle.x + halfAngle.y * _middle.y;
    const float side = alongMiddle >= 0 ? 1.0F : -1.0F;
    if (side * alongMiddle >= _halfWidthCosine) {
        return {side * halfAngle.x, side * halfAngle.y};
    }
    return side * (halfAngle.y * _middle.x - halfAngle.x * _middle.y) > 0 ? _maxTwist : _minTwist;
}

std::optional<Vector2> HingeLimit::TwistOf(Quaternion localRotation) const {
    const Quaternion turn = _fromRest * localRotation;
    const Vector3 imaginary{turn.x, turn.y, turn.z};
    const float sine = Dot(imaginary, _unitAxis);
    const float lengthSquared = sine * sine + turn.w * turn.w;
    if (!(LengthSquared(imaginary - _unitAxis * sine) <= NoSwing * lengthSquared) || lengthSquared <= 0) {
        return std::nullopt;
    }
    const float length = std::sqrt(lengthSquared);
    return Vector2{turn.w / length, sine / length};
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
    if (!TraceChain()) {
        const SceneObject& tip = *_bones.back();
        const Vector3 goal = Lerp(tip.Position(), target, _weight);
        for (int iteration = 0; iteration < _maxIterations && Distance(tip.Position(), goal) > _tolerance;
             ++iteration) {
            for (std::size_t index = _bones.size() - 1; index-- > 0;) {
                TurnBone(index, goal);
            }
        }
        return;
    }
    const Link& tip = _links.back();
    const Vector3 goal = Lerp(tip.world.position, target, _weight);
    for (int iteration = 0;
         iteration < _maxIterations && DistanceSquared(tip.world.position, goal) > _tolerance * _tolerance;
         ++iteration) {
        const bool isLast = iteration + 1 == _maxIterations;
        float largestTurn = 0;
        for (std::size_t index = _bones.size() - 1; index-- > 0;) {
            // After the last turn nothing looks at the poses again.
            if (TurnLink(_linkOfBone[index], index, goal, largestTurn) && (!isLast || index > 0)) {
                UpdateWorldAfterTurn(_linkOfBone[index]);
            }
        }
        if (largestTurn <= StillTurn) {
            break;
        }
    }
    for (const Link& link : _links) {
        if (link.turned) {
            link.object->SetLocalRotation(link.written);
        }
    }
}

bool CcdSolver::TraceChain() {
    if (ChainHolds()) {
        ReadChain();
        return true;
    }
    _links.clear();
    _linkOfBone.clear();
    SceneObject* const root = &*_bones.front();
    // Up from the tip; the bones must come in order along the way.
    std::size_t bone = _bones.size();
    for (SceneObject* object = &*_bones.back(); object != nullptr; object = object->Parent()) {
        _links.push_back({.object = object});
        if (bone > 0 && object == &*_bones[bone - 1]) {
            --bone;
            _linkOfBone.push_back(_links.size() - 1);
        }
        if (object == root) {
            break;
        }
    }
    if (bone != 0 || _links.back().object != root) {
        _links.clear();
        return false;
    }
    std::ranges::reverse(_links);
    std::ranges::reverse(_linkOfBone);
    for (std::size_t& link : _linkOfBone) {
        link = _links.size() - 1 - link;
    }
    for (std::size_t index = 0; index + 1 < _bones.size(); ++index) {
        Link& link = _links[_linkOfBone[index]];
        link.limit = _bones[index]->Find<HingeLimit>();
        link.componentCount = _bones[index]->Components().size();
    }
    ReadChain();
    return true;
}

bool CcdSolver::ChainHolds() const {
    if (_links.empty() || _links.back().object != &*_bones.back() || _links.front().object != &*_bones.front()) {
        return false;
    }
    // Up from the tip, which is alive, so that no link that may be gone is ever followed.
    const SceneObject* object = &*_bones.back();
    for (std::size_t index = _links.size() - 1; index > 0; --index) {
        object = object->Parent();
        if (object != _links[index - 1].object) {
            return false;
        }
    }
    for (std::size_t index = 0; index + 1 < _bones.size(); ++index) {
        const Link& link = _links[_linkOfBone[index]];
        // A limit that was added or removed since changes the count.
        if (_bones[index]->Components().size() != link.componentCount) {
            return false;
        }
    }
    return true;
}

void CcdSolver::ReadChain() {
    for (Link& link : _links) {
        link.local = link.object->LocalPose();
        link.hinge = link.limit.Get();
        link.turned = false;
        const std::optional<Vector2> twist = link.hinge != nullptr && link.hinge->LimitsTwist()
                                                 ? link.hinge->TwistOf(link.local.rotation)
                                                 : std::nullopt;
        link.twistKnown = twist.has_value();
        link.twist = twist.value_or(Vector2{1, 0});
    }
    _above.reset();
    if (const SceneObject* parent = _links.front().object->Parent()) {
        _above = parent->WorldPose();
    }
    // The poses of the objects, and what of them no turn changes: each link's place in its parent, at the parent's
    // scale, and the tip's place from the last link that turns.
    for (std::size_t index = 0; index < _links.size(); ++index) {
        Link& link = _links[index];
        const Pose* parent = index > 0 ? &_links[index - 1].world : (_above ? &*_above : nullptr);
        link.offset = parent != nullptr ? Scale(parent->scale, link.local.position) : link.local.position;
        link.world = parent != nullptr ? *parent * link.local : link.local;
    }
    const std::size_t last = _linkOfBone[_bones.size() - 2];
    _tipOffset = _links[last + 1].offset;
    Quaternion below = Quaternion::Identity;
    for (std::size_t index = last + 1; index + 1 < _links.size(); ++index) {
        below = below * _links[index].local.rotation;
        _tipOffset += below * _links[index + 1].offset;
    }
}

void CcdSolver::UpdateWorldAfterTurn(std::size_t link) {
    // A turn leaves the link where it was, and as large: only its rotation is worked out again, as `UpdateWorldFrom`
    // would.
    Link& turned = _links[link];
    if (link > 0) {
        turned.world.rotation = _links[link - 1].world.rotation * turned.local.rotation;
    } else {
        turned.world.rotation = _above ? _above->rotation * turned.local.rotation : turned.local.rotation;
    }
    UpdateWorldFrom(link + 1);
}

void CcdSolver::UpdateWorldFrom(std::size_t link) {
    // Of the links below the last that turns, only the tip's position is ever looked at; no scale changes.
    const std::size_t last = _linkOfBone[_bones.size() - 2];
    for (std::size_t index = link; index <= last; ++index) {
        Link& one = _links[index];
        if (index > 0) {
            const Pose& parent = _links[index - 1].world;
            one.world.position = parent.position + parent.rotation * one.offset;
            one.world.rotation = parent.rotation * one.local.rotation;
        } else if (_above) {
            one.world.position = _above->position + _above->rotation * one.offset;
            one.world.rotation = _above->rotation * one.local.rotation;
        } else {
            one.world.position = one.offset;
            one.world.rotation = one.local.rotation;
        }
    }
    _links.back().world.position = _links[last].world.position + _links[last].world.rotation * _tipOffset;
}

bool CcdSolver::TurnLink(std::size_t link, std::size_t bone, Vector3 goal, float& largestTurn) {
    // The same steps as `TurnBone`, on the poses of the chain.
    Link& turned = _links[link];
    const Vector3 position = turned.world.position;
    const Vector3 toTip = _links.back().world.position - position;
    const Vector3 toGoal = goal - position;
    const float weight = bone < _boneWeights.size() ? _boneWeights[bone] : 1;
    if (turned.twistKnown) {
        return TwistLink(turned, weight, toTip, toGoal, largestTurn);
    }
    const HingeLimit* hinge = turned.hinge;
    const Vector3 axis = hinge != nullptr ? turned.world.rotation * hinge->Axis() : Vector3::Zero;
    const Quaternion turn = hinge != nullptr
                                ? Quaternion::FromTo(ProjectOnPlane(toTip, axis), ProjectOnPlane(toGoal, axis))
                                : Quaternion::FromTo(toTip, toGoal);
    const Quaternion rotation = (weight < 1 ? Lerp(Quaternion::Identity, turn, weight) : turn) * turned.world.rotation;
    const std::optional<Quaternion> parent = link > 0 ? std::optional(_links[link - 1].world.rotation)
                                                      : (_above ? std::optional(_above->rotation) : std::nullopt);
    Quaternion written = parent ? Inverse(*parent) * rotation : rotation;
    Quaternion local = Normalized(written);
    std::optional<Vector2> twist;
    if (hinge != nullptr) {
        // `Limited`, keeping the twist that it gives.
        twist = hinge->LimitsTwist() ? std::optional(hinge->LimitedTwistOf(local)) : std::nullopt;
        written = twist ? hinge->Twisted(*twist) : hinge->Limited(local);
        local = Normalized(written);
    }
    const Quaternion change = Inverse(turned.local.rotation) * local;
    const float size = change.x * change.x + change.y * change.y + change.z * change.z;
    largestTurn = std::max(largestTurn, size);
    if (size <= StillTurn) {
        return false;
    }
    turned.written = written;
    turned.local.rotation = local;
    turned.twistKnown = twist.has_value();
    turned.twist = twist.value_or(Vector2{1, 0});
    turned.turned = true;
    return true;
}

bool CcdSolver::TwistLink(Link& turned, float weight, Vector3 toTip, Vector3 toGoal, float& largestTurn) {
    // The turn that takes the tip towards the goal about the hinge's axis is all the hinge keeps of any turn, and in
    // the hinge's own frame it turns about the same axis: so it adds to the twist, by half its angle.
    const HingeLimit& hinge = *turned.hinge;
    const Vector3 axis = turned.world.rotation * hinge.UnitAxis();
    toTip -= axis * Dot(toTip, axis);
    toGoal -= axis * Dot(toGoal, axis);
    // As `Quaternion::FromTo` does, no turn from or to a point on the axis.
    constexpr float Short = VectorTolerance * VectorTolerance;
    const float tipSquared = LengthSquared(toTip);
    const float goalSquared = LengthSquared(toGoal);
    if (!(tipSquared > Short && goalSquared > Short)) {
        return false;
    }
    // The cosine and sine of half the angle, from those of the angle times the lengths.
    Vector2 half{std::sqrt(tipSquared * goalSquared) + Dot(toTip, toGoal), Dot(Cross(toTip, toGoal), axis)};
    const float halfSquared = LengthSquared(half);
    half = halfSquared > 0 ? half / std::sqrt(halfSquared) : Vector2{0, 1};
    if (weight < 1) {
        // As a blend from no turn would.
        half = Normalized(Vector2{1 - weight + weight * half.x, weight * half.y});
    }
    const Vector2 was = turned.twist;
    // Both are at unit length, and so is what they add up to, but for rounding.
    const Vector2 wanted{was.x * half.x - was.y * half.y, was.y * half.x + was.x * half.y};
    const Vector2 allowed = hinge.LimitedTwist(wanted);
    const float change = allowed.y * was.x - allowed.x * was.y;
    largestTurn = std::max(largestTurn, change * change);
    if (change * change <= StillTurn) {
        return false;
    }
    turned.twist = allowed;
    turned.written = turned.local.rotation = hinge.Twisted(allowed);
    turned.turned = true;
    return true;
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
