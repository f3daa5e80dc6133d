/*
 * Registers the scene components of robots and vehicles, each under a text name equal to its class
 * name. There is no logic beyond the list: AddMovementContent hands the types to the given
 * ContentTypes one by one and keeps nothing itself. What a component reads from its data is
 * decided by its own Describe, not here.
 */
#include "client/battle/movement_views/movement_content.h"

#include "client/battle/game/engine_generic_view_controller.h"
#include "client/battle/movement_views/body_motion.h"
#include "client/battle/movement_views/camera_effects.h"
#include "client/battle/movement_views/character_view_controller.h"
#include "client/battle/movement_views/free_fall.h"
#include "client/battle/movement_views/legs_controller.h"
#include "client/battle/movement_views/marker_parts.h"
#include "client/battle/movement_views/mech_move_controller.h"
#include "client/battle/movement_views/tower_view_controller_part.h"
#include "client/battle/movement_views/vehicles/turning_suspensions.h"
#include "client/battle/movement_views/vehicles/vehicle_ground_orientation.h"
#include "client/battle/movement_views/vehicles/vehicle_move_behaviour.h"
#include "client/battle/movement_views/vehicles/vehicle_view_controller.h"
#include "client/battle/movement_views/vehicles/vertical_suspensions.h"
#include "client/scene/meta_weapon_slot_component.h"

namespace Qel::Lumo::Client {

// The names are plain literals, so renaming a class does not rename its entry, and data that uses
// the old name depends on the literal staying as it is. A new component needs its header included
// above and a line here.
void AddMovementContent(ContentTypes& types) {
    types.Add<DummyViewController>("DummyViewController");
    types.Add<PlayableArea>("PlayableArea");
    types.Add<EngineGenericViewController>("EngineGenericViewController");
    types.Add<MechViewController>("MechViewController");
    types.Add<PredefinedBotViewController>("PredefinedBotViewController");
    types.Add<SubViewControllerPart>("SubViewControllerPart");

    types.Add<FreeFallController>("FreeFallController");
    types.Add<GroundCheckViewControllerPart>("GroundCheckViewControllerPart");
    // Its constructor supplies default speeds and a turn speed of 200, which the fields in its
    // Describe can replace. Its base, BodyMoveBehaviour, has no entry here.
    types.Add<MechMoveController>("MechMoveController");
    // Data for this one must name a tower, as that field is required.
    types.Add<TowerViewControllerPart>("TowerViewControllerPart");

    // The groups from here on are mostly sorted by name. The three health bar parts and
    // TeamMarkControllerPart declare no Describe of their own, while the other view controller
    // parts in this group do.
    types.Add<AimBoundingBoxViewControllerPart>("AimBoundingBoxViewControllerPart");
    types.Add<CameraViewControllerPart>("CameraViewControllerPart");
    types.Add<FactionControllerPart>("FactionControllerPart");
    types.Add<HpBarControllerPart>("HpBarControllerPart");
    types.Add<HpBarWithShieldControllerPart>("HpBarWithShieldControllerPart");
    // The one entry of this group that does not come from marker_parts.h.
    types.Add<MetaWeaponSlotComponent>("MetaWeaponSlotComponent");
    types.Add<ShieldHpBarControllerPart>("ShieldHpBarControllerPart");
    types.Add<TeamMarkControllerPart>("TeamMarkControllerPart");
    types.Add<VisibilityMarkerViewControllerPart>("VisibilityMarkerViewControllerPart");
    types.Add<VisibilityMemberViewControllerPart>("VisibilityMemberViewControllerPart");
    types.Add<VisibilityTrackerViewControllerPart>("VisibilityTrackerViewControllerPart");

    // These work together: MechAnimatorViewControllerPart gets its HybridLegIK legs through a
    // field and looks for the LodLevelTrackerControllerPart among its parents when embedded,
    // logging an error if there is none.
    types.Add<HybridLegIK>("HybridLegIK");
    types.Add<LegMotor>("LegMotor");
    types.Add<LegsController>("LegsController");
    types.Add<LodLevelTrackerControllerPart>("LodLevelTrackerControllerPart");
    // Besides the required animator, its object must offer an IMaxSpeedProvider, which is fetched
    // on embedding.
    types.Add<MechAnimatorViewControllerPart>("MechAnimatorViewControllerPart");

    types.Add<AnimatorByDistance>("AnimatorByDistance");
    types.Add<CorrectorControllerPart>("CorrectorControllerPart");
    types.Add<FootCorrectorV2>("FootCorrectorV2");
    // Both variants are registered under separate names, so data picks one explicitly. The same
    // holds for RollVehicleSuspension and its V2 below.
    types.Add<LookAtCorrector>("LookAtCorrector");
    types.Add<LookAtCorrectorV2>("LookAtCorrectorV2");
    types.Add<VerticalAlignmentCorrector>("VerticalAlignmentCorrector");

    types.Add<HighGroundCorrector>("HighGroundCorrector");
    types.Add<HighGroundLerpCorrector>("HighGroundLerpCorrector");
    types.Add<SwingRotationByAcceleration>("SwingRotationByAcceleration");
    types.Add<TiltBodyByVelocity>("TiltBodyByVelocity");

    types.Add<AnimationEventReceiver>("AnimationEventReceiver");
    types.Add<CurveAnimation>("CurveAnimation");
    types.Add<RandomAnimator>("RandomAnimator");

    types.Add<CharacterAnimationEventCameraInfluenceMaker>("CharacterAnimationEventCameraInfluenceMaker");
    types.Add<CharacterAnimationEventImpulseMaker>("CharacterAnimationEventImpulseMaker");
    types.Add<MechStepImpulseMaker>("MechStepImpulseMaker");

    // The vehicle counterparts, with their own move behaviour, animator and view controller next
    // to the wheels, tracks and suspensions.
    types.Add<HorizontalRotationSuspension>("HorizontalRotationSuspension");
    types.Add<RollVehicleSuspension>("RollVehicleSuspension");
    types.Add<RollVehicleSuspensionV2>("RollVehicleSuspensionV2");
    types.Add<VehicleAnimatorViewControllerPart>("VehicleAnimatorViewControllerPart");
    types.Add<VehicleEcsBridge>("VehicleEcsBridge");
    types.Add<VehicleGroundOrientationControllerPart>("VehicleGroundOrientationControllerPart");
    types.Add<VehicleMoveBehaviour>("VehicleMoveBehaviour");
    types.Add<VehicleSettings>("VehicleSettings");
    types.Add<VehicleTrack>("VehicleTrack");
    types.Add<VehicleTrackWheel>("VehicleTrackWheel");
    types.Add<VehicleViewController>("VehicleViewController");
    types.Add<VehicleWheel>("VehicleWheel");
    types.Add<VerticalLinearSuspension>("VerticalLinearSuspension");
    types.Add<VerticalRotationSuspension>("VerticalRotationSuspension");
    types.Add<VerticalVehicleSuspension>("VerticalVehicleSuspension");
}

} // namespace Qel::Lumo::Client
