#pragma once

#include "base/maybe.h"
#include "client/battle/combat_views/weapons/weapon_part.h"
#include "ecs_world/fwd.h"
#include "shared/views/view_variants.h"

namespace Qel::Lumo::Client {

/// Shows an effect when the weapon begins to wind up, or else a burst, or else to fire: once a start, and never twice
/// within `timer`.
class WeaponPlayFXOnStartShooting final : public WeaponPart {
public:
    /// The start that a weapon's balance makes it watch.
    enum class TrackingParam { BeforeShootDelay, Burst, SingleShot };

    WeaponPlayFXOnStartShooting() : WeaponPart("Process.WeaponPlayFXOnStartShooting") {}
    void Describe(Fields& fields) override;

private:
    void Begin() override {
        _isReady = true;
        _trackingParam = std::nullopt;
    }
    void Watch(float deltaTime) override;
    bool HasStarted(TrackingParam tracked) const;
    bool HasEnded(TrackingParam tracked) const;

    ViewVariantSettings _chargingVariantView;
    Ref<SceneObject> _fxParent;
    float _timer = 1; ///< the least seconds between two effects
    float _cooldown = 0;
    bool _isReady = true;
    Maybe<TrackingParam> _trackingParam; ///< chosen once the weapon has its balance
};

/// Shows the beam of a beam weapon each time that it starts firing.
class WeaponLaserBeamFXControllerPart final : public WeaponPart {
public:
    WeaponLaserBeamFXControllerPart() : WeaponPart("Process.WeaponLaserBeamFXControllerPart") {}
    void Describe(Fields& fields) override;

    static bool IsBeaming(const ClientEntity& weapon);

private:
    void Watch(float deltaTime) override;

    ViewVariantSettings _laserVariantView;
    Ref<SceneObject> _fxParent;
    bool _lastShootingState = false;
};

} // namespace Qel::Lumo::Client
