/*
 * Two content records with built-in defaults: tuning for the player's aiming, and the win rule for
 * beacon modes. Each names its Path and overrides Describe. The aiming record hands its plain
 * fields out through IAimSettings, so aiming systems can depend on that interface and not on the
 * record itself.
 */
#pragma once

#include "platform/assets/content_types.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"
#include "shared/targeting/aim_interfaces.h"

namespace Qel::Lumo::Client {

/// How the local player aims.
struct AimSettings final : ContentRecord, IAimSettings {
    static constexpr const char* Path = "Settings/AimSettings";

    float aimCrosshairSpeed = 450;
    float aimFrameMoveSpeed = 500;
    float aimFrameSizeLerp = 0.25F;
    float minAimFrameSize = 100;
    float maxAimFrameSize = 1000;
    float aimRemoteMagnetDistance = 0.5F;
    Shared::AimDistanceAlgo aimDistanceAlgo = Shared::AimDistanceAlgo::MinWeaponDistance;
    bool enableAdaptiveTargetLock = true;
    float activationTime = 0.5F;
    float deactivationTime = 1;
    float manualLockDeactivationTime = 2;

    void Describe(Fields& fields) override;

    float AimCrosshairSpeed() const override { return aimCrosshairSpeed; }
    float AimFrameMoveSpeed() const override { return aimFrameMoveSpeed; }
    float AimFrameSizeLerp() const override { return aimFrameSizeLerp; }
    // The spelling comes from IAimSettings. Because of override, renaming it here alone fails to
    // compile.
    float MimAimFrameSize() const override { return minAimFrameSize; }
    float MaxAimFrameSize() const override { return maxAimFrameSize; }
    // The field holds a plain distance and the getter squares it, so the result must be compared
    // with a squared length. The default 0.5 gives 0.25.
    float AimRemoteSqrMagnetDistance() const override { return aimRemoteMagnetDistance * aimRemoteMagnetDistance; }
    Shared::AimDistanceAlgo AimDistanceAlgo() const override { return aimDistanceAlgo; }
    // The result is optional, so a caller has to handle the empty case.
    Maybe<Shared::HoldTargetSettings> HoldTargetSettings() const override;
};

/// The win rule of the modes with beacons.
struct BeaconRushSettings final : ContentRecord {
    static constexpr const char* Path = "Settings/BeaconRushSettings";

    float winPoints = 10000;
    /// What a beacon is worth, by how many its team holds.
    std::vector<float> winPointsCoefficient;

    void Describe(Fields& fields) override;
};

} // namespace Qel::Lumo::Client
