/*
 * Hands one weapon template's fields to the entity, the mount device and the balance code.
 * InitializeView prepares the spawn points and the defaults, OnMounted takes limits and the device
 * from the place where the weapon hangs, and DestroyView clears the link to that device. Aiming
 * turns the weapon's own object within the limits, unless a mount turns it. A projectile settings
 * file, when set, takes precedence over the template's own muzzle view, hit rules and projectile
 * factory.
 */
#include "client/battle/combat_views/weapons/weapon_view_controller.h"

#include "base/fields.h"
#include "client/battle/combat_views/weapons/weapon_template_settings.h"
#include "client/scene/weapon_mounts.h"
#include "ecs_world/client_entity.h"
#include "platform/math/euler_angles.h"
#include "shared/foundation/math_utils.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/projectiles/projectiles_factory.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float UnlimitedAimDistance = 1000;

/// The local rotation that would face the object to the point, worked out as turning it there would, but without
/// moving it (and so its subtree) twice in a frame. Its position comes from its parent's pose as its own pose would
/// give it: that pose is about to change, and working it out first would be for nothing.
Quaternion LocalRotationToward(const SceneObject& object, Vector3 point) {
    const SceneObject* parent = object.Parent();
    const Pose* parentPose = parent != nullptr ? &parent->WorldPose() : nullptr;
    const Vector3 position =
        parentPose != nullptr ? parentPose->TransformPoint(object.LocalPosition()) : object.LocalPosition();
    // With the point at the object itself there is no direction to look in, so the present
    // rotation is kept.
    if (point == position) {
        return object.LocalRotation();
    }
    const Quaternion rotation = Quaternion::LookRotation(point - position, Vector3::Up);
    // The look rotation is in world space, so the parent's is taken out of it: under a parent with
    // a yaw of 30, a wanted world yaw of 50 becomes a local 20. Without a parent it is local
    // already.
    return Normalized(parentPose != nullptr ? Inverse(parentPose->rotation) * rotation : rotation);
}

} // namespace

void WeaponViewController::Describe(Fields& fields) {
    fields("projectile", _projectile);
    _points.Describe(fields);
    fields("muzzleVariantView", _muzzleVariantView);
    fields("damage", _defaults.damage);
    fields("aimDistance", _defaults.aimDistance);
    fields("customRange", _defaults.customRange);
    _defaults.shooting.Describe(fields);
    fields("dontShootWithoutTarget", _dontShootWithoutTarget);
    _limits.Describe(fields);
    fields("aimSpeedMillis", _aimSpeedMillis);
    fields("hitDescription", _hitDescription);
    fields("battleHudIcon", _battleHudIcon);
    fields("lockRotation", _lockRotation);
    fields("isEapEnabled", _isEapEnabled);
    fields("projectileSystem", _eapSystems[static_cast<int>(WeaponEffect::Projectile)]);
    fields("muzzleSystem", _eapSystems[static_cast<int>(WeaponEffect::Muzzle)]);
    fields("hitSystem", _eapSystems[static_cast<int>(WeaponEffect::Hit)]);
    fields("muzzleLifeTime", _muzzleLifeTime);
}

void WeaponViewController::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                          ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    // With mount settings on the weapon, both target focus methods leave its rotation alone.
    _isTurnedByMount = Object().Find<WeaponMountSettings>() != nullptr;
    _points.Initialize();
    // An aim distance of about zero stands for no limit: 0 becomes 1000.
    if (_defaults.aimDistance <= Constants::EpsilonT1) {
        _defaults.aimDistance = UnlimitedAimDistance;
    }
    if (const auto* stray = WeaponSettingsPart<DynamicStrayDescription>::Of(Object());
        stray != nullptr && (stray->vertical.use || stray->horizontal.use)) {
        // One axis in use is enough to add the component, and the other axis then comes out empty.
        entity.AddWeaponDynamicStray({{stray->vertical.CreateSettings(), stray->horizontal.CreateSettings()}});
    }
}

void WeaponViewController::DestroyView() {
    // The device is told before the base tears the view down, so it does not go on holding this
    // weapon.
    if (_mountDevice) {
        _mountDevice->SetWeaponEntity(nullptr);
    }
    ViewControllerBase::DestroyView();
}

void WeaponViewController::OnMounted(IHierarchyNode& mountNode) {
    // The mount's limits replace the template's own as a whole, and nothing here puts the old ones
    // back.
    if (const auto* restrictions = dynamic_cast<const IWeaponMoveRestrictions*>(&mountNode)) {
        _limits = restrictions->DeviationLimits();
    }
    _mountDevice = Object().FindInParents<IMountDeviceViewController>();
    if (ClientEntity* weapon = FindEntity(); weapon != nullptr && _mountDevice) {
        // The lock comes from the entity's balance and not from `_lockRotation`, so the balance
        // must be in place before mounting.
        _mountDevice->LockRotation(weapon->weaponBalance().lockRotation);
        _mountDevice->SetWeaponEntity(weapon);
    }
}

void WeaponViewController::UpdateTargetFocus(Vector3 point, float deltaTime) {
    if (_isTurnedByMount) {
        return;
    }
    SceneObject& object = Object();
    // The weapon does not roll: the roll of the wanted rotation is not worked out.
    const PitchAndYaw wanted = PitchAndYawOf(LocalRotationToward(object, point));
    // Upward pitch and leftward yaw are negative, hence the minus on the top and left limits: with
    // a top limit of 15, a pitch of -20 is held at -15.
    const Vector3 allowed{Clamp(MathExt::ClampAngle180(wanted.pitch), -_limits.top, _limits.bottom),
                          Clamp(MathExt::ClampAngle180(wanted.yaw), -_limits.left, _limits.right), 0};
    // A turn that ends within the frame lands on the allowed angles and needs nothing of the angles it leaves.
    const float turn = Clamp01(_aimSpeedMillis / deltaTime);
    object.SetLocalEulerAngles(turn < 1 ? LerpUnclamped(object.LocalEulerAngles(), allowed, turn) : allowed);
}

void WeaponViewController::RemoveTargetFocus() {
    if (!_isTurnedByMount && Object().LocalRotation() != Quaternion::Identity) {
        Object().SetLocalRotation(Quaternion::Identity);
    }
}

std::string WeaponViewController::MuzzleVfx() const {
    return (_projectile ? _projectile->muzzleVfxView : _muzzleVariantView).GetAssetVariant(World());
}

Maybe<std::string> WeaponViewController::TryGetEapSystemFor(WeaponEffect effect) const {
    const AssetPath& system = At(_eapSystems, static_cast<int>(effect));
    return _isEapEnabled && system ? Some(system.path) : std::nullopt;
}

WeaponClientTraits WeaponViewController::ClientTraits() {
    // A factory component on the object serves only while there is no projectile file. With a
    // file, a new factory made from it takes its place.
    AnyRef<IProjectileFactory> factory = Ref<IProjectileFactory>(Object().Find<IProjectileFactory>());
    if (_projectile) {
        factory = std::make_shared<ProjectilesFactory>(_projectile.Shared());
    }
    return {_lockRotation,
            _dontShootWithoutTarget,
            std::make_shared<HitDescription>(_projectile ? _projectile->hitRules : _hitDescription),
            {factory}};
}

WeaponShootingSpeedSettings WeaponViewController::CreateShootingSpeed(const WeaponAttributes& attributes) {
    // The member hides the free function of the same name, so the namespace is needed to reach
    // that one.
    return Client::CreateShootingSpeed(Object(), attributes);
}

Maybe<WeaponBurstModeDescription> WeaponViewController::CreateBurstSettings(const WeaponAttributes& attributes) {
    return _defaults.shooting.CreateBurstSettings(attributes, Model::MetaPredefinedAttributes::Weapon);
}

} // namespace Qel::Lumo::Client
