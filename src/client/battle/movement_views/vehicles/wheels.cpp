/*
 * Turns the distance that scene objects cover between updates into wheel spin, belt scroll and a
 * forward or backward sign. Each odometer first stores a starting position, then measures the
 * horizontal way from the last one. A plain wheel takes its sign from a parent's forward state,
 * while a track's wheels read the track's own signed distance.
 */
#include "client/battle/movement_views/vehicles/wheels.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"

namespace Qel::Lumo::Client {
namespace {

// Compared with squared lengths, so travel under about 3.2 mm in one update counts as standing
// still.
constexpr float SqrDeltaBorder = 1e-5F;

}

void VehicleAnimatorViewControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _entity = entity;
    _process.Start(contexts, "VehicleAnimatorViewControllerPart", *this);
    // Only sets the starting point; otherwise the first Handle would measure from a stale
    // position.
    TravelTo(Object().Position());
    PhysicsUtils::AddPhysicsPart(entity, *this);
}

void VehicleAnimatorViewControllerPart::DetachFromEntity(ClientEntity&) {
    // The process stops first, because Handle dereferences the entity.
    _process.Stop();
    _entity = nullptr;
}

ProcessState VehicleAnimatorViewControllerPart::Handle(Contexts&, Shared::Entity&, float) {
    const float forward = Dot(TravelTo(Object().Position()), Object().Forward());
    _forward = (forward > 0) - (forward < 0);
    PhysicsUtils::SaveRootInternalStates(*_entity);
    return ProcessState::Continue;
}

void WheelGeometry::Describe(Fields& fields) {
    fields("body", body);
    fields("radius", radius);
    fields("wheelDirection", wheelDirection);
}

void WheelGeometry::Roll(float distance) const {
    // Distance over radius gives radians: 0.5 m on a radius of 0.5 is 1 radian, about 57.3
    // degrees. The radius must not be 0. Normalizing keeps rounding errors from piling up.
    body->SetLocalRotation(Normalized(body->LocalRotation() *
                                      Quaternion::AngleAxis(distance / radius * DegreesPerRadian, wheelDirection)));
}

void VehicleWheel::Describe(Fields& fields) {
    _wheel.Describe(fields);
    fields("onGroundDataSource", _onGroundDataSource);
}

void VehicleWheel::Init(Contexts*, HitScansService*) {
    _wheel.body = _wheel.body ? *_wheel.body : Object();
    _forwardMoveState = Ensure::NotNull(Object().FindInParents<IForwardMoveState>(), "IForwardMoveState");
    TravelTo(_wheel.body->Position());
}

void VehicleWheel::CustomUpdate(float) {
    // Measured even in the air, so that landing does not add the whole jump to one roll.
    const Vector3 travel = TravelTo(_wheel.body->Position());
    if (LengthSquared(travel) >= SqrDeltaBorder && (!_onGroundDataSource || _onGroundDataSource->OnGround())) {
        _wheel.Roll(Length(travel) * static_cast<float>(_forwardMoveState->GetState()));
    }
}

void VehicleTrack::Describe(Fields& fields) {
    fields.Required("body", _body);
    fields.Required("root", _root);
    fields("uvDirection", _uvDirection);
    fields("speed", _speed);
    fields("onGroundDataSource", _onGroundDataSource);
    fields("trackRenderers", _trackRenderers);
}

void VehicleTrack::Init(Contexts*, HitScansService*) {
    TravelTo(_body->Position());
}

void VehicleTrack::CustomUpdate(float) {
    constexpr int MaxLodLevel = 2;
    const Vector3 travel = TravelTo(_body->Position());
    // Cleared before the early return, so that wheels reading it stop with the track. An empty
    // suspension list returns too, since none_of is then true.
    _deltaPosition = 0;
    if (LodLevel() > MaxLodLevel || LengthSquared(travel) < SqrDeltaBorder ||
        std::ranges::none_of(_onGroundDataSource, &IOnGroundSimpleData::OnGround)) {
        return;
    }
    _deltaPosition = MathExt::InverseTransformVectorWithLength(*_root, travel).z;
    const Vector2 scroll = _uvDirection * _speed * _deltaPosition;
    for (const Ref<Renderable>& renderer : _trackRenderers) {
        Material& belt = *renderer->OwnMaterial();
        // With a direction of (0, 1), a speed of 2 and 0.1 m forward, w grows by 0.2.
        belt.SetVector(MaterialProperty::Tiling,
                       belt.GetVector(MaterialProperty::Tiling) + Vector4{0, 0, scroll.x, scroll.y});
    }
}

void VehicleTrackWheel::Describe(Fields& fields) {
    _wheel.Describe(fields);
    fields.Required("vehicleTrack", _vehicleTrack);
}

void VehicleTrackWheel::Init(Contexts*, HitScansService*) {
    _wheel.body = _wheel.body ? *_wheel.body : Object();
}

void VehicleTrackWheel::CustomUpdate(float) {
    _wheel.Roll(_vehicleTrack->DeltaPosition());
}

} // namespace Qel::Lumo::Client
