/*
 * Hands ContentTypes the component classes of the battle views, pairing a C++ type with a text
 * name in one flat list of calls. The list runs by theme: a prewarm entry, bosses and damage
 * zones, weapons with their projectile settings, weapon animation and mounts, hit and trail
 * effects, abilities with their guidelines, and sounds at the end. The function keeps no state of
 * its own and returns nothing; its whole effect is on the `types` object that the caller passes
 * in. A name is a plain string that the compiler never compares with the type beside it, so the
 * two have to be kept in step by hand.
 */
#include "client/battle/combat_views/combat_content.h"

#include "client/battle/combat_views/abilities/ability_energy_shield_controller.h"
#include "client/battle/combat_views/abilities/ability_guidelines.h"
#include "client/battle/combat_views/abilities/active_ability_parts.h"
#include "client/battle/combat_views/abilities/drop_item_guidelines.h"
#include "client/battle/combat_views/abilities/drop_item_views.h"
#include "client/battle/combat_views/abilities/healing_station_views.h"
#include "client/battle/combat_views/abilities/invisibility_effect.h"
#include "client/battle/combat_views/abilities/jump_view_parts.h"
#include "client/battle/combat_views/abilities/robot_ability_parts.h"
#include "client/battle/combat_views/abilities/trajectory_guidelines.h"
#include "client/battle/combat_views/abilities/turret_ability_preview.h"
#include "client/battle/combat_views/bosses/turret_boss_views.h"
#include "client/battle/combat_views/damage_zones/client_damage_zones.h"
#include "client/battle/combat_views/damage_zones/damage_zone_elements.h"
#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"
#include "client/battle/combat_views/effects/bezier_line_renderer_effect.h"
#include "client/battle/combat_views/effects/camera_influence_makers.h"
#include "client/battle/combat_views/effects/hit_actions.h"
#include "client/battle/combat_views/effects/trail_sub_views.h"
#include "client/battle/combat_views/effects/vfx_view_controller.h"
#include "client/battle/combat_views/sounds/animator_sounds.h"
#include "client/battle/combat_views/sounds/environment_sounds.h"
#include "client/battle/combat_views/sounds/movement_trackers.h"
#include "client/battle/combat_views/sounds/weapon_trackers.h"
#include "client/battle/combat_views/weapons/bullet_view_controller.h"
#include "client/battle/combat_views/weapons/projectile_descriptions.h"
#include "client/battle/combat_views/weapons/shot_effects.h"
#include "client/battle/combat_views/weapons/weapon_animations.h"
#include "client/battle/combat_views/weapons/weapon_template_settings.h"
#include "client/battle/combat_views/weapons/weapon_view_controller.h"
#include "client/battle/game/engine_view_service.h"
#include "client/scene/weapon_mounts.h"

namespace Qel::Lumo::Client {

// Runs straight through without branches, so one call makes the full set of entries. No type and
// no name occurs twice, and a new line should keep it so. The public header merely
// forward-declares ContentTypes, while the Add calls need its complete definition, which has to
// arrive through the includes above. A new entry also needs the header that declares its type
// there.
void AddCombatContent(ContentTypes& types) {
    types.Add<PrewarmConfig>("PrewarmConfig");

    types.Add<AutoHideOnBossDeath>("AutoHideOnBossDeath");
    types.Add<BigTurretBossAnimationController>("BigTurretBossAnimationController");
    types.Add<BigTurretBossDescription>("BigTurretBossDescription");
    types.Add<BigTurretBossViewController>("BigTurretBossViewController");
    types.Add<BossActivationDescription>("BossActivationDescription");
    types.Add<TargetedByBossViewController>("TargetedByBossViewController");
    types.Add<WarningZoneSceneComponent>("WarningZoneSceneComponent");
    // This controller watches one zone's trigger and reports the robots inside it to the local
    // player's beholder. Its damageShields, frameCount and isFloorDamageZone go through Describe,
    // so they are settings of the component and not constants in the code.
    types.Add<ClientDamageZoneViewController>("ClientDamageZoneViewController");
    types.Add<DamageZoneElement>("DamageZoneElement");
    types.Add<DamageZoneElementFX3DStartSize>("DamageZoneElementFX3DStartSize");
    types.Add<DamageZoneElementFXColorOverLifeTime>("DamageZoneElementFXColorOverLifeTime");
    types.Add<DamageZoneElementFXEmissionBurst>("DamageZoneElementFXEmissionBurst");
    types.Add<DamageZoneElementFXEnableEmission>("DamageZoneElementFXEnableEmission");
    types.Add<DamageZoneElementFXEnableFloatMaterial>("DamageZoneElementFXEnableFloatMaterial");
    types.Add<DamageZoneElementFXSizeOverLifeTime>("DamageZoneElementFXSizeOverLifeTime");
    types.Add<DamageZoneElementPool>("DamageZoneElementPool");
    // A projectile's zone template may carry this component directly, or a
    // WeaponDamageZoneSettings that refers to one. The loader in client_damage_zones.cpp searches
    // for this type first and takes the other as its second choice, so either form of template
    // defines a zone.
    types.Add<HexagonDamageZoneDescription>("HexagonDamageZoneDescription");
    types.Add<HexDamageZoneGenerator>("HexDamageZoneGenerator");
    // Sets a flag on the entity while it is attached and clears it on detaching. Zones with
    // isFloorDamageZone set pass over flagged entities; other zones still count them.
    types.Add<IgnoreFloorDamageZone>("IgnoreFloorDamageZone");
    types.Add<WeaponDamageZoneSettings>("WeaponDamageZoneSettings");

    // The projectile zone loader looks for this component on a weapon's root object and goes on
    // from its Projectile(). A root without the component, or with no projectile set, gets no
    // projectile zones from that loader.
    types.Add<WeaponViewController>("WeaponViewController");
    types.Add<BulletViewController>("BulletViewController");
    types.Add<HomingProjectileDescription>("HomingProjectileDescription");
    types.Add<SimpleProjectileDescription>("SimpleProjectileDescription");
    // The nine entries from here to WeaponDynamicStraySettings use one class template,
    // WeaponSettingsPart, with a different settings type in the brackets. Each instantiation is a
    // C++ type of its own, so each needs a line and a name. Elsewhere in the list the name repeats
    // the class name; here five take the name of the settings type unchanged and four differ, such
    // as ProjectileAoeDamageSettings under AoeDamageSettings.
    types.Add<WeaponSettingsPart<ProjectileAoeDamageSettings>>("AoeDamageSettings");
    types.Add<WeaponSettingsPart<BallisticTrajectorySettings>>("BallisticTrajectorySettings");
    types.Add<WeaponSettingsPart<DynamicHeightTrajectorySettings>>("DynamicHeightTrajectorySettings");
    types.Add<WeaponSettingsPart<GravityTrajectorySettings>>("GravityTrajectorySettings");
    types.Add<WeaponSettingsPart<ParabolicTrajectorySettings>>("ParabolicTrajectorySettings");
    types.Add<WeaponSettingsPart<ProjectileDynamicSpeedSettings>>("ProjectileDynamicSpeedSettings");
    // From here the names part from the settings types: the constant one goes under
    // WeaponConstShootingSpeedSettings, and the variable one below under
    // WeaponShootingSpeedSettings, with no word for variable. Exchanging the two strings would
    // still compile, so check them against the template argument when editing.
    types.Add<WeaponSettingsPart<ConstantShootSpeedSettingsDescription>>("WeaponConstShootingSpeedSettings");
    types.Add<WeaponSettingsPart<VariableShootSpeedSettingsDescription>>("WeaponShootingSpeedSettings");
    types.Add<WeaponSettingsPart<DynamicStrayDescription>>("WeaponDynamicStraySettings");

    // WeaponAnimation and WeaponAnimationV2 are separate types under separate names, so both can
    // be used side by side; the V2 entry does not take over the plain name.
    types.Add<WeaponAnimation>("WeaponAnimation");
    types.Add<WeaponAnimationV2>("WeaponAnimationV2");
    types.Add<WeaponBarrelAnimation>("WeaponBarrelAnimation");
    types.Add<WeaponReloadingAnimation>("WeaponReloadingAnimation");
    types.Add<WeaponMountDevice>("WeaponMountDevice");
    types.Add<WeaponMountSettings>("WeaponMountSettings");
    types.Add<WeaponRotationProgress>("WeaponRotationProgress");
    types.Add<WeaponSlotPositionByProgress>("WeaponSlotPositionByProgress");
    types.Add<WeaponSlotRotationByProgress>("WeaponSlotRotationByProgress");

    types.Add<AoeHitBoundsViewControllerPart>("AoeHitBoundsViewControllerPart");
    types.Add<DeathExplosionViewControllerPart>("DeathExplosionViewControllerPart");
    types.Add<HitProjectileCameraInfluenceMaker>("HitProjectileCameraInfluenceMaker");
    types.Add<ProjectileMultiplyHitActions>("ProjectileMultiplyHitActions");
    types.Add<WeaponShootCameraInfluenceMaker>("WeaponShootCameraInfluenceMaker");
    types.Add<VfxLaserBeamControllerPart>("VfxLaserBeamControllerPart");
    types.Add<VfxViewController>("VfxViewController");
    types.Add<ResetTrailRendererSubView>("ResetTrailRendererSubView");
    types.Add<SetTrailFloatMaterialOverLifeTimeSubView>("SetTrailFloatMaterialOverLifeTimeSubView");
    types.Add<SetTrailRandomFloatMaterialSubView>("SetTrailRandomFloatMaterialSubView");
    types.Add<GroupOrientationCompensation>("GroupOrientationCompensation");
    types.Add<WeaponLaserBeamFXControllerPart>("WeaponLaserBeamFXControllerPart");
    types.Add<WeaponPlayFXOnStartShooting>("WeaponPlayFXOnStartShooting");

    types.Add<AbilityEnergyShieldController>("AbilityEnergyShieldController");
    types.Add<AbilityGuidelineRegistrator>("AbilityGuidelineRegistrator");
    types.Add<BezierLineRendererEffect>("BezierLineRendererEffect");
    types.Add<AiTurretTargetTransform>("AiTurretTargetTransform");
    types.Add<BrawlerAnimationControllerPart>("BrawlerAnimationControllerPart");
    types.Add<DropItemAbilityGuideline>("DropItemAbilityGuideline");
    types.Add<DropItemAbilityRaycastGuideline>("DropItemAbilityRaycastGuideline");
    types.Add<DropItemViewController>("DropItemViewController");
    types.Add<DropItemWallShieldViewController>("DropItemWallShieldViewController");
    types.Add<DaruviAnimationControllerPart>("DaruviAnimationControllerPart");
    // Not the same type as AbilityEnergyShieldController above. Add takes a free string for
    // either, so exchanging the two names would pass the compiler unnoticed.
    types.Add<EnergyShieldController>("EnergyShieldController");
    types.Add<HankAnimationControllerPart>("HankAnimationControllerPart");
    types.Add<HealingStationAnimationControllerPart>("HealingStationAnimationControllerPart");
    types.Add<HealingStationViewController>("HealingStationViewController");
    types.Add<HoverAnimationControllerPart>("HoverAnimationControllerPart");
    types.Add<InvisibilityEffectControllerPart>("InvisibilityEffectControllerPart");
    types.Add<JumpAbilityAnimationControllerPart>("JumpAbilityAnimationControllerPart");
    types.Add<LeaperJumpAnimationControllerPart>("LeaperJumpAnimationControllerPart");
    types.Add<LifeStealAnimationControllerPart>("LifeStealAnimationControllerPart");
    types.Add<LifeStealDamageAnimationControllerPart>("LifeStealDamageAnimationControllerPart");
    types.Add<SpitfireAnimationControllerPart>("SpitfireAnimationControllerPart");
    types.Add<LeaperAbilityGuideline>("LeaperAbilityGuideline");
    types.Add<SpitfireAbilityGuideline>("SpitfireAbilityGuideline");
    types.Add<SpitterAnimationControllerPart>("SpitterAnimationControllerPart");
    types.Add<TeamObstacleControllerPart>("TeamObstacleControllerPart");
    types.Add<TeamObstacleWallShieldAbilityControllerPart>("TeamObstacleWallShieldAbilityControllerPart");
    types.Add<TransportModeAbilityGuideline>("TransportModeAbilityGuideline");
    types.Add<SwarmAnimationControllerPart>("SwarmAnimationControllerPart");
    types.Add<TransportModeAnimationControllerPart>("TransportModeAnimationControllerPart");
    types.Add<TurretAbilityPreview>("TurretAbilityPreview");
    types.Add<TurretViewController>("TurretViewController");
    types.Add<ViewParabolicTrajectoryGuideline>("ViewParabolicTrajectoryGuideline");
    types.Add<ViewRadiusGuideline>("ViewRadiusGuideline");
    types.Add<WeaponAbilityGuidelineRegistrator>("WeaponAbilityGuidelineRegistrator");

    // The many names that share the SoundTracker prefix are still entered one by one. Nothing here
    // derives an entry from a base class or a prefix, so a new tracker is not picked up until it
    // has a line of its own.
    types.Add<SoundMapControllerPart>("SoundMapControllerPart");
    types.Add<BeaconSoundSubView>("BeaconSoundSubView");
    types.Add<MoveCloseToCameraOnSoundSpline>("MoveCloseToCameraOnSoundSpline");
    types.Add<SoundSpline>("SoundSpline");
    types.Add<SoundTrackerAnimatorEvents>("SoundTrackerAnimatorEvents");
    types.Add<SoundTrackerAnimatorStateBehaviour>("SoundTrackerAnimatorStateBehaviour");
    types.Add<SoundTrackerEnvironmentMoving>("SoundTrackerEnvironmentMoving");
    types.Add<SoundTrackerActiveSubViewController>("SoundTrackerActiveSubViewController");
    types.Add<SoundTrackerExternalControlSubViewController>("SoundTrackerExternalControlSubViewController");
    types.Add<SoundTrackerHoverSubViewController>("SoundTrackerHoverSubViewController");
    types.Add<SoundTrackerInvisibleAbilitySubViewController>("SoundTrackerInvisibleAbilitySubViewController");
    types.Add<SoundTrackerJumpAbilitySubViewController>("SoundTrackerJumpAbilitySubViewController");
    types.Add<SoundTrackerLandingFromHeightSubViewController>("SoundTrackerLandingFromHeightSubViewController");
    types.Add<SoundTrackerMoveSubViewController>("SoundTrackerMoveSubViewController");
    types.Add<SoundTrackerProjectileSubViewController>("SoundTrackerProjectileSubViewController");
    types.Add<SoundTrackerReloadingSubViewController>("SoundTrackerReloadingSubViewController");
    types.Add<SoundTrackerShootingSubViewController>("SoundTrackerShootingSubViewController");
    types.Add<SoundTrackerStepSubViewController>("SoundTrackerStepSubViewController");
    types.Add<SoundTrackerTransportModeAbilitySubViewController>("SoundTrackerTransportModeAbilitySubViewController");
    types.Add<SoundTrackerTurningSubViewController>("SoundTrackerTurningSubViewController");
    types.Add<SoundTrackerUltraShieldAbilitySubViewController>("SoundTrackerUltraShieldAbilitySubViewController");
}

} // namespace Qel::Lumo::Client
