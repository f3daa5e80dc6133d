/*
 * Chooses which virtual camera a rig shows and moves the real one there. Enabled virtual cameras
 * enter a shared list; each late update the rig takes its leader and has it evaluated, which
 * places it on its path, aims it and lets extensions amend the result. The rig shows that state,
 * or a blend towards it from what it showed before, and then raises its signals.
 */
#include "platform/graphics/virtual_camera.h"

#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

/// What belongs to a view that is left ends at weight 0, so that its owner sees the blend through.
CameraState Blend(const CameraState& from, const CameraState& to, float t) {
    CameraState state{Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t),
                      Lerp(from.lens, to.lens, t)};
    const auto add = [&](const CameraState& side, float share) {
        for (const auto& [source, weight] : side.blendables) {
            // A source in both views gets one entry: with weight 1 in each, at t = 0.25 it has
            // 0.75 + 0.25 = 1. The weight is tested before its share is applied, so a source left
            // behind is still listed at 0 when t reaches 1.
            const auto same = std::ranges::find(state.blendables, source, &CameraState::Blendable::source);
            if (same != state.blendables.end()) {
                same->weight += weight * share;
            } else if (source && weight > 0) {
                state.blendables.push_back({source, weight * share});
            }
        }
    };
    add(from, 1 - t);
    add(to, t);
    return state;
}

} // namespace

VirtualCamera* VirtualCameras::Leading() const {
    // The first of equal maxima is returned, so walking backwards prefers the camera enabled last.
    const auto best = std::ranges::max_element(_running.rbegin(), _running.rend(), {}, &VirtualCamera::priority);
    return best != _running.rend() ? *best : nullptr;
}

void VirtualCamera::Describe(Fields& fields) {
    fields("priority", priority);
    DescribeLens(fields, lens);
    fields("follow", follow);
    fields("lookAt", lookAt);
}

CameraState VirtualCamera::Evaluate() {
    SceneObject& object = Object();
    if (const auto* dolly = object.Find<TrackedDolly>(); dolly != nullptr && dolly->path) {
        object.SetPosition(dolly->path->PointAt(dolly->position, dolly->units));
    }
    // Aimed only after the dolly has moved the object, since the direction depends on where it
    // stands. Without a target the object keeps its rotation.
    if (const SceneObject* target = lookAt ? lookAt.Get() : follow.Get()) {
        object.LookAt(target->Position());
    }
    CameraState state{object.Position(), object.Rotation(), lens};
    for (ICameraExtension* extension : object.FindAll<ICameraExtension>()) {
        extension->Amend(state);
    }
    return state;
}

void VirtualCamera::OnEnabled() {
    World().Get<VirtualCameras>()._running.push_back(this);
}

void VirtualCamera::OnDisabled() {
    std::erase(World().Get<VirtualCameras>()._running, this);
}

void DollyPath::Describe(Fields& fields) {
    fields("points", points);
    fields("looped", looped);
}

Vector3 DollyPath::PointAt(float position, PathUnits units) const {
    return points.empty() ? Object().Position() : AtWaypoint(ToWaypoints(position, units));
}

float DollyPath::SegmentCount() const {
    // Four points make 4 segments in a loop, which closes back to the first, and 3 in an open
    // path.
    return static_cast<float>(points.size()) - (looped ? 0.0F : 1.0F);
}

Vector3 DollyPath::AtWaypoint(float position) const {
    position = looped ? Repeat(position, SegmentCount()) : Clamp(position, 0, SegmentCount());
    const auto count = static_cast<int>(points.size());
    const auto point = [&](int offset) {
        const int index = static_cast<int>(position) + offset;
        // On a loop of 4 points, position 3.5 uses points 2, 3, 0 and 1. An open path repeats its
        // end points instead.
        return At(points, looped ? (index + count) % count : std::clamp(index, 0, count - 1));
    };
    // A Catmull-Rom segment, as the Bezier curve that equals it.
    const float t = position - std::floor(position);
    const float s = 1 - t;
    // A sixth, because the tangent is half the span between the neighbours and a Bezier handle is
    // a third of the tangent.
    const Vector3 leaving = point(0) + (point(1) - point(-1)) / 6;
    const Vector3 arriving = point(1) - (point(2) - point(0)) / 6;
    return Object().TransformPoint(point(0) * (s * s * s) + (leaving * s + arriving * t) * (3 * s * t) +
                                   point(1) * (t * t * t));
}

float DollyPath::ToWaypoints(float position, PathUnits units) const {
    if (units == PathUnits::Waypoints) {
        return position;
    }
    constexpr float Stride = 0.125F;
    // Entry i is the length of the track up to waypoint i / 8, summed from straight chords in
    // world space. It is measured anew on each call.
    std::vector<float> metres{0};
    for (float at = 0; at < SegmentCount(); at += Stride) {
        metres.push_back(metres.back() + Distance(AtWaypoint(at), AtWaypoint(at + Stride)));
    }
    const float wanted = units == PathUnits::Normalized ? position * metres.back() : position;
    const float travelled = looped ? Repeat(wanted, metres.back()) : Clamp(wanted, 0, metres.back());
    const auto after = std::ranges::upper_bound(metres, travelled);
    if (after == metres.end()) {
        return SegmentCount();
    }
    // With lengths 0, 2 and 5 and 3 travelled, the spot is a third into the second stride: (1 +
    // 1/3) * 0.125, about 0.17. The upper bound skips strides of no length, so the two entries
    // differ.
    return (static_cast<float>(after - metres.begin() - 1) + InverseLerp(after[-1], *after, travelled)) * Stride;
}

void TrackedDolly::Describe(Fields& fields) {
    fields("path", path);
    fields("position", position);
    fields("units", units);
}

void CameraRig::Describe(Fields& fields) {
    fields("blendTime", blendTime);
}

void CameraRig::OnEnabled() {
    // Forgetting both makes the next leader count as new and as the first, which cuts.
    _active = nullptr;
    _hasState = false;
}

void CameraRig::OnLateUpdate() {
    VirtualCameras& cameras = World().Get<VirtualCameras>();
    VirtualCamera* leading = cameras.Leading();
    // With no camera running, the rig leaves its object and lens as they are.
    if (leading == nullptr) {
        return;
    }
    bool cut = false;
    if (leading != _active.Get()) {
        // The exchange stands first so that it runs whatever the blend time. A time of 0 or less
        // cuts, which also skips the division below.
        cut = !std::exchange(_hasState, true) || blendTime <= 0;
        _active = leading;
        // Taken from what was last shown, even halfway through another blend, so that an
        // interrupted blend does not jump.
        _from = _state;
        _progress = cut ? 1 : 0;
    }
    if (IsBlending()) {
        _progress = std::min(_progress + Time().delta / blendTime, 1.0F);
        // The leader is evaluated every frame, so the blend follows a moving target while its
        // start stays fixed.
        _state = Blend(_from, leading->Evaluate(), SmoothStep(0, 1, _progress));
    } else {
        _state = leading->Evaluate();
    }
    Object().SetPositionAndRotation(_state.position, _state.rotation);
    Object().Get<Camera>().lens = _state.lens;
    // Raised after the object and lens are set, so listeners find the new view in place.
    if (cut) {
        cameras.CameraCut.Raise(*this);
    }
    cameras.CameraUpdated.Raise(*this);
}

} // namespace Qel::Platform
