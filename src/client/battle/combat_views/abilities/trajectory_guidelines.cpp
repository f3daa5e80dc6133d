#include "client/battle/combat_views/abilities/trajectory_guidelines.h"

#include "base/fields.h"
#include "platform/scene/scene_object.h"
#include "shared/simulation/game_layers.h"
#include "shared/simulation/physics_utils.h"
#include "shared/simulation/sight.h"
#include "shared/simulation/view_controller.h"
#include "shared/weapons/projectiles/trajectories.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float DirectionThreshold = 1e-5F;
constexpr LayerMask GuideCastMask = LayerMask::Of(GameLayers::Default);

Vector3 DirectionOf(Vector3 step) {
    const float length = Length(step);
    return length > DirectionThreshold ? step / length : Vector3::Zero;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

} // namespace

ParabolicTrajectoryBuildData ParabolicTrajectoryGuideline::Calc(Vector3 fromPosition, Vector3 velocity, float gravity,
                                                                float deltaTime) {
    _pointsList.clear();
    _pointsList.push_back(fromPosition);
    float distance = 0;
    Vector3 from = fromPosition;
    for (int i = 1; i < MaxIteration; ++i) {
        const Vector3 next = ParabolicTrajectory::Next(from, gravity, deltaTime, velocity);
        const Vector3 step = next - from;
        const float stepLength = Length(step);
        const int count =
            _physics.CastAll({from, DirectionOf(step), stepLength, 0, GuideCastMask, Triggers::Hit}, _raycastHits);
        if (count > 0) {
            const Vector3 hit = PhysicsUtils::GetNearHit(std::span(_raycastHits).first(count), from);
            _pointsList.push_back(hit);
            distance += Distance(from, hit);
            break;
        }
        _pointsList.push_back(next);
        distance += stepLength;
        from = next;
    }
    return {_pointsList, _pointsList.back(), distance};
}

void ViewParabolicTrajectoryGuideline::Describe(Fields& fields) {
    fields("lineRenderer", _lineRenderer);
    fields("clampStartDistance", _clampStartDistance);
    fields("startWidth", _startWidth);
    fields("endWidth", _endWidth);
    fields("minDistance", _minDistance);
    fields("maxDistance", _maxDistance);
}

void ViewParabolicTrajectoryGuideline::Draw(const ParabolicTrajectoryBuildData& data) {
    Line& line = *_lineRenderer;
    std::vector<Vector3>& positions = line.Points();
    line.SetInWorldSpace(true);

    // The first metres lie inside the robot or right before the camera.
    const std::span<const Vector3> points = data.Points;
    Maybe<std::size_t> startIndex;
    Vector3 start;
    float before = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float segment = Distance(points[i - 1], points[i]);
        if (before + segment >= _clampStartDistance) {
            const float share = segment > 0 ? Clamp01((_clampStartDistance - before) / segment) : 0;
            start = Lerp(points[i - 1], points[i], share);
            startIndex = i - 1;
            break;
        }
        before += segment;
    }
    if (!startIndex) {
        positions.assign(1, points.empty() ? Vector3::Zero : points.front());
        return;
    }

    positions.resize(points.size() - *startIndex);
    positions[0] = start;
    for (std::size_t k = 1; k < positions.size(); ++k) {
        positions[k] = points[*startIndex + k];
    }
    const float t = _maxDistance == 0 ? 0 : Clamp01(data.Distance / _maxDistance);
    line.SetWidth(1);
    line.SetWidthCurve(Curve::Linear(0, _startWidth, 1, _startWidth + (_endWidth - _startWidth) * t));
}

void ViewParabolicTrajectoryGuideline::SetVisible(bool isVisible) {
    _lineRenderer->SetEnabled(isVisible);
}

void ViewRadiusGuideline::Config::Describe(Fields& fields) {
    fields("distance", distance);
    fields("thickness", thickness);
    fields("insideFill", insideFill);
    fields("outlineWidth", outlineWidth);
    fields("centralCircleSize", centralCircleSize);
}

void ViewRadiusGuideline::Describe(Fields& fields) {
    fields("projector", _projector);
    fields("minConfig", _minConfig);
    fields("maxConfig", _maxConfig);
}

void ViewRadiusGuideline::Init() {
    _sharedMaterial = _projector->SharedMaterial();
    _projector->OwnMaterial();
}

void ViewRadiusGuideline::Draw(Vector3 fromPosition, Vector3 endPosition, float radius) {
    constexpr float MinRadius = 1e-4F;
    const float span = _maxConfig.distance - _minConfig.distance;
    const float t = span == 0 ? 0 : Clamp01((Distance(endPosition, fromPosition) - _minConfig.distance) / span);
    const auto blend = [&](float Config::* value) { return std::lerp(_minConfig.*value, _maxConfig.*value, t); };

    Material& material = *_projector->OwnMaterial();
    material.SetFloat(MaterialProperty::Thickness, blend(&Config::thickness));
    material.SetFloat(MaterialProperty::InsideFill, blend(&Config::insideFill));
    material.SetFloat(MaterialProperty::OutlineWidth, blend(&Config::outlineWidth));
    material.SetFloat(MaterialProperty::CentralCircleSize,
                      radius < MinRadius ? 0 : blend(&Config::centralCircleSize) * (1 / radius));
    _projector->Object().SetPosition(endPosition);
    _projector->SetSize({radius, radius});
}

void ViewRadiusGuideline::Uninit() {
    if (_sharedMaterial) {
        _projector->SetSharedMaterial(std::exchange(_sharedMaterial, nullptr));
    }
}

void TransportModeAbilityGuideline::Describe(Fields& fields) {
    fields("projector", _projector);
}

void TransportModeAbilityGuideline::OnCreated() {
    _projector->SetEnabled(false);
}

void TransportModeAbilityGuideline::Show(const GuidelineEnvironment&) {
    _isActive = true;
    _projector->SetEnabled(true);
    _viewController = Object().FindInParents<Shared::IViewController>();
}

void TransportModeAbilityGuideline::Execute(float) {
    const ClientEntity* entity = _viewController != nullptr ? _viewController->FindEntity() : nullptr;
    if (entity == nullptr) {
        return;
    }
    const float targetAngle = SightComponentHelper::GetViewAngle(*entity);
    const float yaw = _viewController->Transform().EulerAngles().y;
    const bool reverse = ReverseMovementComponentHelper::IsReverse(*entity, yaw, targetAngle);
    const Vector3 angles = Object().LocalEulerAngles();
    Object().SetLocalEulerAngles({angles.x, reverse ? 180.0F : 0.0F, angles.z});
}

bool TransportModeAbilityGuideline::Hide() {
    _isActive = false;
    _projector->SetEnabled(false);
    return true;
}

} // namespace Qel::Lumo::Client
