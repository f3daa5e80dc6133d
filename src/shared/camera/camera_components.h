#pragma once

#include "base/handle.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

class IActivationLogicCameraInfluenceForAbility;
class ICamera;
class ICameraTargetView;

/// How a camera shake moves; `duration` is in seconds.
struct TweenPositionShakeData {
    Vector3 strength{0.2F, 0.2F, 0.2F};
    float randomness = 90;
    int vibrato = 10;
    bool snapping = false;
    bool fadeOut = true;
    float duration = 0.5F;
};

/// The battle camera.
struct CameraComponent {
    ICamera* Camera = nullptr;
};

/// Asks the camera to follow the entity.
struct AttachCameraComponent {};

/// The part of the view that the camera follows.
struct CameraTargetComponent {
    Handle<ICameraTargetView> view;
};

/// The id under which the camera knows a running influence.
struct CameraInfluenceComponent {
    int Id = 0;
};

/// Seconds after which the influence ends.
struct CameraInfluenceLifeTime {
    float Time = 0;
};

/// The influence ends with its ability.
struct EndAbilityWatcherComponent {};

/// Starts the camera influences of the robot's ability.
struct ActivationLogicCameraInfluenceForAbilityComponent {
    AnyRef<IActivationLogicCameraInfluenceForAbility> ActivationLogic;
};

/// The robot's squared distance to the camera and its rank by it, 0 for the nearest.
struct OrderedDistanceToCameraComponent {
    int orderNumber = 0;
    float sqrDistance = 0;
};

/// A camera shake that fades from `max` at `position` to `min` at `radius`.
struct TweenAoeShakeImpulseComponent {
    TweenPositionShakeData min;
    TweenPositionShakeData max;
    float radius = 0;
    Vector3 position;
};

/// The player has no robot left and watches team-mates.
struct SpectatorStateComponent {};

/// The robot being watched.
struct SpectatorWatchTargetComponent {
    RukEntityId watchTarget;
};

} // namespace Qel::Lumo::Shared
