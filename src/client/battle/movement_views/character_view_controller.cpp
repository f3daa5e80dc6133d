/*
 * Moves a robot's object through the scene and keeps it and its entity in step. InitializeView
 * comes first, since it finds the character controller and the playable area that later moves use.
 * A move by the controller is then held inside that area, while a direct placement skips both;
 * either way OnMoved follows, by which a mech's legs are brought along. Areas enter and leave a
 * list kept by the world as they are enabled and disabled.
 */
#include "client/battle/movement_views/character_view_controller.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/renderable.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/ability_slots.h"
#include "shared/foundation/ensure.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/visibility.h"

namespace Qel::Lumo::Client {
namespace {

/// The running areas of a world, in the order in which they began to run.
struct RunningAreas {
    std::vector<Ref<PlayableArea>> areas;
};

} // namespace

void CharacterViewControllerBase::Describe(Fields& fields) {
    fields("hitPoints", _hitPoints);
}

const std::vector<CharacterAbilitySlot>& CharacterViewControllerBase::Abilities() const {
    // The optional tells "not collected yet" from "collected and empty", so a robot without
    // abilities is not searched again at each call.
    if (!_abilities) {
        _abilities = AbilityEngineUtils::CollectDefinedAbilities(Object());
    }
    return *_abilities;
}

void CharacterViewControllerBase::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                                 ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    _characterController = Ensure::NotNull(Object().Find<CharacterController>(), "CharacterController");
    if (auto* area = PlayableArea::Find(Object().World())) {
        _playableArea = *area;
    }
    // The first placement goes straight to the entity's position; a controller's move could end
    // short of it.
    if (entity.hasPosition()) {
        UpdatePositionWithoutCharacterController(entity.position().value);
    }
}

void CharacterViewControllerBase::UpdateEntityWithDataFromView() {
    Entity().ReplacePosition({Object().Position()});
    Entity().ReplaceBodyRotation({Object().Rotation()});
}

void CharacterViewControllerBase::UpdateViewWithDataFromEntity(bool extrapolation) {
    const ClientEntity& entity = Entity();
    // Extrapolated positions are taken as they are. Otherwise the object may end elsewhere than
    // the entity says, as the controller and the area have their say.
    if (extrapolation) {
        UpdatePositionWithoutCharacterController(entity.position().value);
    } else {
        UpdatePositionWithCharacterController(entity.position().value);
    }
    if (entity.hasBodyRotation()) {
        Object().SetRotation(entity.bodyRotation().value);
    }
}

Vector3 CharacterViewControllerBase::MoveTo(Vector3 newPosition) {
    UpdatePositionWithCharacterController(newPosition);
    // The place reached, which may differ from the one asked for.
    return Object().Position();
}

bool CharacterViewControllerBase::StandsWhereMoved() const {
    // Kept inside the playable area, it is no longer where its controller's move ended, and that tells so.
    return _characterController->StandsWhereMoved();
}

void CharacterViewControllerBase::DisableColliders() {
    _characterController->SetEnabled(false);
}

void CharacterViewControllerBase::UpdatePositionWithCharacterController(Vector3 newPosition) {
    // The controller takes a displacement, not a target.
    _characterController->Move(newPosition - Object().Position());
    // Whatever brought it past the map's edge, a robot that moves itself stays on the field.
    if (_playableArea) {
        const Vector3 reached = Object().Position();
        // The exact comparison works because KeepInside hands back the very position it was given
        // when nothing had to be clamped.
        if (const Vector3 inside = _playableArea->KeepInside(reached, _characterController->Radius());
            inside != reached) {
            Object().SetPosition(inside);
        }
    }
    OnMoved();
}

void CharacterViewControllerBase::UpdatePositionWithoutCharacterController(Vector3 newPosition) {
    Object().SetPosition(newPosition);
    OnMoved();
}

PlayableArea* PlayableArea::Find(SceneWorld& world) {
    std::vector<Ref<PlayableArea>>& running = world.Get<RunningAreas>().areas;
    // Areas that are gone without having left the list are dropped here, so the front one can be
    // used.
    std::erase_if(running, [](const Ref<PlayableArea>& area) { return !area; });
    return running.empty() ? nullptr : running.front().Get();
}

void PlayableArea::Describe(Fields& fields) {
    fields.Required("size", _size);
}

void PlayableArea::OnEnabled() {
    World().Get<RunningAreas>().areas.emplace_back(*this);
}

void PlayableArea::OnDisabled() {
    std::erase(World().Get<RunningAreas>().areas, Ref<PlayableArea>(*this));
}

Vector3 PlayableArea::KeepInside(Vector3 position, float margin) const {
    const Vector3 local = Object().InverseTransformPoint(position);
    // With a size of 100 by 60 and a margin of 2, `half` is 48 by 28, and a local point (50, 5,
    // -40) is kept at (48, 5, -28). An area narrower than two margins would give a negative half,
    // for which std::clamp is undefined; at zero the point goes to the middle line instead.
    const Vector2 half = Max(_size / 2 - Vector2(margin, margin), Vector2::Zero);
    const Vector3 kept{std::clamp(local.x, -half.x, half.x), local.y, std::clamp(local.z, -half.y, half.y)};
    // Going to local space and back may round, so a point already inside is returned untouched.
    return kept == local ? position : Object().TransformPoint(kept);
}

void MechViewController::Describe(Fields& fields) {
    CharacterViewControllerBase::Describe(fields);
    fields("gravityForce", _gravityForce);
    fields("legs", _legs);
}

void MechViewController::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                        ClientEntity& entity) {
    // Measured before the base call, which may already move the object and so place the legs by
    // this offset. With the body at height 3 and the legs at 1 it is 2, and a body moved to 5 puts
    // the legs at 3.
    _legsOffset = _legs ? Object().Position() - _legs->Position() : Vector3::Zero;
    CharacterViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    // The entity's rotation wins; without one, the entity takes over the object's, so it has one
    // from here on.
    if (entity.hasBodyRotation()) {
        Object().SetRotation(entity.bodyRotation().value);
    } else {
        entity.AddBodyRotation({Object().Rotation()});
    }
    entity.ReplaceGravity({_gravityForce});
}

void MechViewController::OnMoved() {
    if (_legs) {
        // The offset is in world axes and does not turn with the body.
        _legs->SetPosition(Object().Position() - _legsOffset);
    }
}

void DummyViewController::Describe(Fields& fields) {
    fields("aimPoint", _aimPoint);
    fields("mainVisibilityPivot", _mainVisibilityPivot);
    fields("visibilityPivots", _visibilityPivots);
}

// Falls back from the aim point to the middle of a renderer's bounds, and without a renderer to
// the object's origin.
Vector3 DummyViewController::AimPoint() const {
    if (_aimPoint) {
        return _aimPoint->Position();
    }
    const Renderable* renderer = Object().Find<Renderable>();
    return renderer != nullptr ? renderer->WorldBounds().center : Center();
}

Vector3 DummyViewController::Center() const {
    return Object().Position();
}

void PredefinedBotViewController::Describe(Fields& fields) {
    fields("team", team);
}

} // namespace Qel::Lumo::Client
