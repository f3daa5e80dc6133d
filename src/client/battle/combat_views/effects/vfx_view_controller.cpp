/*
 * Keeps a one-off effect attached to a moving parent, and stretches beam effects from a weapon to
 * what they hit. The view controller stores its pose in the parent's space and writes the world
 * pose back in a process of its own. The beam part reads that parent to find its weapon, so the
 * parent has to be set before the part is embedded. Its work is split in two: `Handle` looks for
 * an obstacle and decides on the lifetime, and `AfterHandle` aims and sizes the beam with the
 * obstacle found.
 */
#include "client/battle/combat_views/effects/vfx_view_controller.h"

#include "base/fields.h"
#include "client/battle/combat_views/weapons/shot_effects.h"
#include "ecs_world/client_entity.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/process_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/teams/team_utils.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/projectiles/hit_description.h"

namespace Qel::Lumo::Client {
namespace {

const Symbol EffectProcessName = Symbol::ValueOf("Process.VfxViewController");
/// Both of a beam's passes.
const Symbol BeamProcessName = Symbol::ValueOf("Process.VfxLaserBeamControllerPart");

/// Metres by which a beam stops short, so that its impact is not buried.
constexpr float OffsetRange = 0.2F;
// Skipped objects take up places among these hits too.
constexpr int MaxHitScanCount = 4;

} // namespace

void VfxViewController::Describe(Fields& fields) {
    fields("timer", _limits.timer);
    fields("checkRadius", _limits.checkRadius);
    fields("checkDistance", _limits.checkDistance);
    fields("maxEffectsCount", _limits.maxEffectsCount);
    fields("isResetDirection", _limits.isResetDirection);
}

// Keeps the present pose relative to the parent, so the effect must already stand in its place.
// For a static parent `VirtualParent` is not set either, and a beam then finds no weapon through
// it.
void VfxViewController::SetVirtualParent(SceneObject& parent) {
    // What never moves has nothing for the effect to follow, and the effect need not run a process for it.
    if (parent.IsStatic()) {
        return;
    }
    _virtualParent = parent;
    _virtualPosition = parent.InverseTransformPoint(Object().Position());
    _virtualDirection = parent.InverseTransformDirection(Object().Forward());
    Entity().ReplaceProcess({EffectProcessName, *this});
}

// The particle systems are looked up once and kept for later uses of the pooled view, so one added
// after the first restart is not played here.
void VfxViewController::Restart() {
    if (!std::exchange(_isParticlesFound, true)) {
        for (ParticleSystem* particles : Object().FindAllInChildren<ParticleSystem>(Inactive::Include)) {
            _particles.emplace_back(*particles);
        }
    }
    for (const Ref<ParticleSystem>& particles : _particles) {
        if (particles) {
            // Nested systems are in the list themselves; including children here would clear and
            // start them repeatedly. Clearing first removes particles left from the last use.
            particles->Clear(WithChildren::No);
            particles->Play(WithChildren::No);
        }
    }
}

// Ends once the parent is gone, or after `PrepareReturnToPool` has cleared it. Only a position and
// a direction are stored, so a parent's roll about that direction is not followed.
ProcessState VfxViewController::Handle(Contexts&, Shared::Entity&, float) {
    if (!_virtualParent) {
        return ProcessState::Terminate;
    }
    Object().SetPositionAndRotation(_virtualParent->TransformPoint(_virtualPosition),
                                    Quaternion::LookRotation(_virtualParent->TransformDirection(_virtualDirection)));
    return ProcessState::Continue;
}

// The four required references are used further down without a null check.
void VfxLaserBeamControllerPart::Describe(Fields& fields) {
    fields.Required("lineRenderer", _lineRenderer);
    fields.Required("scalableObject", _scalableObject);
    fields("scaleBase", _scaleBase);
    fields("scaleSpeed", _scaleSpeed);
    fields.Required("hitTransform", _hitTransform);
    fields.Required("group", _group);
    fields("isSyncWithShooting", _isSyncWithShooting);
    fields("resetTimer", _resetTimer);
    fields("isInstantRemoveFx", _isInstantRemoveFx);
}

void VfxLaserBeamControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _laser = entity;
    // Hidden and at zero length until the first `AfterHandle`, which shows the group and lets the
    // beam grow from nothing. Without a weapon no pass is started, and the group stays hidden.
    _group->SetActive(false);
    _scalableObject->SetLocalScale({1, 1, 0});
    const SceneObject* muzzle = Object().Get<VfxViewController>().VirtualParent();
    _weapon = muzzle != nullptr ? ClientEntityUtil::FindViewEntityInParent(*muzzle) : nullptr;
    if (_weapon) {
        _process.Start(contexts, BeamProcessName, *this);
        _process.StartAfter(contexts, BeamProcessName, *this);
    }
}

void VfxLaserBeamControllerPart::DetachFromEntity(ClientEntity&) {
    // Both passes call back into this object, so they are stopped when it leaves its entity.
    _process.Stop();
}

ProcessState VfxLaserBeamControllerPart::Handle(Contexts& contexts, Shared::Entity&, float) {
    if (!_weapon || !_laser) {
        return ProcessState::Terminate;
    }
    std::array<CastHit, MaxHitScanCount> hits;
    const CastQuery ray{Object().Position(), Object().Forward(), _weapon->weaponBalance().customRange, 0,
                        ProjectileUtils::GetAdditionalObstacleMask(GameLayers::Mask::Projectile)};
    const auto found = std::span(hits).first(World().Get<PhysicsWorld>().CastAll(ray, hits));
    const bool isAlly = EcsTeamExtensions::IsUnionToLocalPlayer(*_weapon, contexts);
    // The first hit that is not skipped is taken as the nearest, which relies on `CastAll` giving
    // the hits by distance. Whether an object is skipped can depend on the weapon being on the
    // local player's side.
    const auto nearest = std::ranges::find_if(
        found, [&](const CastHit& hit) { return !ProjectileUtils::IsSkipObject(hit.collider->Object(), isAlly); });
    _obstacle = nearest != found.end() ? Some(nearest->point) : std::nullopt;

    // While the weapon fires, each pass sets the remaining life to `_resetTimer` again, so the
    // beam outlasts the last shot by that time. Without `_isSyncWithShooting` the life set at
    // creation stands.
    if (_isSyncWithShooting && WeaponLaserBeamFXControllerPart::IsBeaming(*_weapon)) {
        DestroyCompanion::DestroyAfter(*_laser, _resetTimer);
    } else if (_isSyncWithShooting && _isInstantRemoveFx) {
        DestroyCompanion::DestroyImmediately(*_laser);
    }
    return ProcessState::Continue;
}

ProcessState VfxLaserBeamControllerPart::AfterHandle(Contexts&, Shared::Entity&, float deltaTime) {
    if (!_weapon) {
        return ProcessState::Terminate;
    }
    const Vector3 origin = Object().Position();
    float length = _obstacle ? Distance(origin, *_obstacle) : _weapon->weaponBalance().customRange;
    // The aim point overrides the object's direction and can only shorten the beam: with an
    // obstacle at 40 m and the aim point at 25 m, it is 25 m long.
    if (_weapon->hasAimPoint()) {
        Object().LookAt(_weapon->aimPoint().value);
        length = std::min(length, Distance(origin, _weapon->aimPoint().value));
    }
    _group->SetActive(true);

    const float fullScale = length / _scaleBase;
    // Growth is limited by speed, shrinking is not. With base 10, speed 50 and a length of 30,
    // full scale is 3; a step of 0.02 s adds 1, so the third step reaches 3 and the end lies at
    // 29.8.
    const float scale = std::min(fullScale, _scalableObject->LocalScale().z + _scaleSpeed * deltaTime);
    const Vector3 end = Vector3::Forward * (scale * _scaleBase - OffsetRange);
    _scalableObject->SetLocalScale({1, 1, scale});
    _lineRenderer->Points() = {Vector3::Zero, end};
    _hitTransform->SetLocalPosition(end);
    // The impact shows only at full length; `min` returns `fullScale` itself then, so the
    // comparison is exact.
    _hitTransform->SetActive(scale >= fullScale);
    return ProcessState::Continue;
}

} // namespace Qel::Lumo::Client
