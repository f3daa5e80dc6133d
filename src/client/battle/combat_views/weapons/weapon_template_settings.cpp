/*
 * Turns the settings components on a weapon's root into the records that the weapon's balance is
 * built from. A lookup through WeaponSettingsPart gives null for an absent component, which leads
 * to the next candidate or to a default. TryAttachWeaponDescription starts the work for a new
 * view: it hands the view and a client factory to the shared balance code, then adds the HUD icon.
 */
#include "client/battle/combat_views/weapons/weapon_template_settings.h"

#include "base/fields.h"
#include "client/battle/combat_views/weapons/projectile_descriptions.h"
#include "client/battle/combat_views/weapons/weapon_view_controller.h"
#include "ecs_world/client_entity.h"
#include "shared/weapons/projectiles/hit_resolvers.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

// Copies the weapon's settings of this type over `settings` and tells whether there were any.
// Without them `settings` keeps its earlier value.
template <class Settings>
bool TakeSettings(const SceneObject& weapon, Settings& settings) {
    const Settings* found = WeaponSettingsPart<Settings>::Of(weapon);
    if (found != nullptr) {
        settings = *found;
    }
    return found != nullptr;
}

} // namespace

Maybe<WeaponDynamicStrayDimensionSettings> DynamicStrayDescription::Axis::CreateSettings() const {
    if (!use) {
        return {};
    }
    // bind_front stores its own copy of the curve, so the result does not depend on this
    // description staying alive and does not follow later changes to it.
    return WeaponDynamicStrayDimensionSettings{std::bind_front(&Curve::Evaluate, curve), startFactor, progressTime,
                                               rollbackTime, rollbackDelay};
}

void DynamicStrayDescription::Describe(Fields& fields) {
    fields("useVerticalStray", vertical.use);
    fields("verticalStrayCurve", vertical.curve);
    fields("startVerticalStrayFactor", vertical.startFactor);
    fields("verticalProgressTime", vertical.progressTime);
    fields("verticalRollbackTime", vertical.rollbackTime);
    fields("verticalRollbackDelay", vertical.rollbackDelay);
    fields("useHorizontalStray", horizontal.use);
    fields("horizontalStrayCurve", horizontal.curve);
    fields("startHorizontalStrayFactor", horizontal.startFactor);
    fields("horizontalProgressTime", horizontal.progressTime);
    fields("horizontalRollbackTime", horizontal.rollbackTime);
    fields("horizontalRollbackDelay", horizontal.rollbackDelay);
}

void ProjectileDynamicSpeedSettings::Describe(Fields& fields) {
    fields("speedCurve", speedCurve);
    fields("startSpeed", startSpeed);
    fields("speedChangeTime", speedChangeTime);
}

WeaponShootingSpeedSettings CreateShootingSpeed(const SceneObject& weapon, const WeaponAttributes& attributes) {
    const WeaponKeys& keys = Model::MetaPredefinedAttributes::Weapon;
    // On a weapon that carries both kinds the constant one wins, and the variable one is not read.
    if (const auto* constant = WeaponSettingsPart<ConstantShootSpeedSettingsDescription>::Of(weapon)) {
        return constant->ToCoreSettings(attributes, keys);
    }
    if (const auto* variable = WeaponSettingsPart<VariableShootSpeedSettingsDescription>::Of(weapon)) {
        return variable->ToCoreSettings(attributes, keys);
    }
    return ConstantShootingSpeed(0);
}

ProjectileTrajectorySettingsContainer ResolveTrajectory(const SceneObject& weapon) {
    using enum ProjectileTrajectorySettingsContainer::Key;
    ProjectileTrajectorySettingsContainer trajectory;
    // Each condition both copies and reports, so the chain stops at the first hit: with ballistic
    // and gravity settings present, only the ballistic record is filled and selected, and the
    // gravity one keeps its defaults. With none, `selected` keeps its initial value.
    if (TakeSettings(weapon, trajectory.parabolic)) {
        trajectory.selected = ParabolicKey;
    } else if (TakeSettings(weapon, trajectory.ballistic)) {
        trajectory.selected = BallisticKey;
    } else if (TakeSettings(weapon, trajectory.dynamicHeight)) {
        trajectory.selected = DynamicHeightKey;
    } else if (TakeSettings(weapon, trajectory.gravity)) {
        trajectory.selected = GravityKey;
    }
    return trajectory;
}

void WeaponBalanceClientFactory::ApplyClientSettings(const SceneObject& weaponObject,
                                                     const WeaponAttributes& attributes,
                                                     WeaponBalanceComponent& balance) const {
    for (const ProjectileDescriptionBase* description : weaponObject.FindAll<ProjectileDescriptionBase>()) {
        description->ApplyTo(balance, attributes);
    }
    // Chosen after the descriptions have been applied, so it replaces any resolver factory that
    // they may have put in the balance. Without area damage the shared point resolver is used.
    const auto* area = WeaponSettingsPart<ProjectileAoeDamageSettings>::Of(weaponObject);
    balance.hitResolverFactory = area != nullptr ? WeaponBalance::CreateAoeResolverFactory(attributes, *area)
                                                 : PointHitResolverFactory::Instance();
}

const ProjectileSettings* WeaponBalanceClientFactory::FindProjectileSettings(const SceneObject& weaponObject) const {
    const auto* view = weaponObject.Find<WeaponViewController>();
    return view != nullptr ? view->Projectile().Get() : nullptr;
}

void TryAttachWeaponDescription(const SceneObject& view, ClientEntity& entity, const Contexts& contexts,
                                const Model::LumoGameConfig& gameConfig) {
    const auto* description = view.Find<IWeaponDescription>();
    // An entity that already has a balance keeps it, so a later view neither builds it anew nor
    // adds the icon again.
    if (description == nullptr || entity.hasWeaponBalance()) {
        return;
    }
    const WeaponBalanceClientFactory factory;
    WeaponBalance::AddWeaponBalance(entity, contexts, gameConfig, view.Get<IWeaponBalanceDescription>(),
                                    WeaponClientFeatures{view, factory});
    entity.AddWeaponVisualDefinitions({description->BattleHudIcon()});
}

} // namespace Qel::Lumo::Client
