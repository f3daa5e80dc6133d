#pragma once

#include <cstdint>

#include "base/enum_names.h"
#include "base/maybe.h"
#include "platform/math/geometry.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

/// The rings of the screen around the crosshair, from the outermost in. A target is acquired in the inner two, and only
/// kept in the yellow one.
enum class AimZone : std::uint8_t { Yellow, Orange, Red };
QEL_ENUM_NAMES(AimZone, Yellow, Orange, Red);

/// Which of a robot's weapons decides how far away it aims when it has no target.
enum class AimDistanceAlgo { MinWeaponDistance, MaxWeaponDistance };
QEL_ENUM_NAMES(AimDistanceAlgo, MinWeaponDistance, MaxWeaponDistance);

/// The times of the target lock, in seconds.
struct HoldTargetSettings {
    float ActivationTime = 0;             ///< of firing at a target, until it is locked
    float DeactivationTime = 0;           ///< of not firing at it, until it is let go
    float ManualLockDeactivationTime = 0; ///< that a target picked by hand may stay out of sight
};

/// How the local player aims. Speeds and sizes are in pixels.
class IAimSettings {
public:
    virtual ~IAimSettings() = default;

    virtual float AimCrosshairSpeed() const = 0;
    virtual float AimFrameMoveSpeed() const = 0;
    virtual float AimFrameSizeLerp() const = 0;
    virtual float MimAimFrameSize() const = 0;
    virtual float MaxAimFrameSize() const = 0;
    /// The squared metres within which another player's aim snaps to its target.
    virtual float AimRemoteSqrMagnetDistance() const = 0;
    virtual Shared::AimDistanceAlgo AimDistanceAlgo() const = 0;
    /// Absent when targets are never locked.
    virtual Maybe<Shared::HoldTargetSettings> HoldTargetSettings() const = 0;
};

/// Where the aim zones lie on the screen.
class IAimZoneResolver {
public:
    virtual ~IAimZoneResolver() = default;

    virtual bool IsInZone(AimZone zoneId, Vector2 screenPosition) const = 0;
};

/// The points of a target that can be aimed at; they are its visibility pivots.
class IAimPointProvider {
public:
    virtual ~IAimPointProvider() = default;

    virtual SceneObject& GetAimPoint(int index) const = 0;
};

/// The world box around which a target's aim frame is drawn.
class IAimBoundingBoxView {
public:
    virtual ~IAimBoundingBoxView() = default;

    virtual Bounds GetBounds() const = 0;
};

/// The HUD's crosshair. Positions are screen pixels.
class ICrosshairUI {
public:
    virtual ~ICrosshairUI() = default;

    virtual void Init() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Hit() = 0;
    virtual void Kill() = 0;
    virtual void SetPosition(Vector2 position, bool clamp) = 0;
    /// The point to which the nearest target is the best one.
    virtual Vector2 CaptureTargetPosition() const = 0;
    virtual void SetActiveAim(bool value) = 0;
};

} // namespace Qel::Lumo::Shared
