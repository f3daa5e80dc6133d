/*
 * Binds the fields of the aim and beacon rush settings to their content names, and derives the
 * target holding settings from the aim ones.
 */
#include "client/battle/game/battle_settings.h"

#include "base/fields.h"

namespace Qel::Lumo::Client {

void AimSettings::Describe(Fields& fields) {
    fields("aimCrosshairSpeed", aimCrosshairSpeed);
    fields("aimFrameMoveSpeed", aimFrameMoveSpeed);
    fields("aimFrameSizeLerp", aimFrameSizeLerp);
    fields("minAimFrameSize", minAimFrameSize);
    fields("maxAimFrameSize", maxAimFrameSize);
    fields("aimRemoteMagnetDistance", aimRemoteMagnetDistance);
    fields("aimDistanceAlgo", aimDistanceAlgo);
    fields("enableAdaptiveTargetLock", enableAdaptiveTargetLock);
    fields("activationTime", activationTime);
    fields("deactivationTime", deactivationTime);
    fields("manualLockDeactivationTime", manualLockDeactivationTime);
}

// Empty when the adaptive lock is off, whatever the three times are. Inside the class this
// method's name hides the type of the same name, so the type is written with its namespace.
Maybe<HoldTargetSettings> AimSettings::HoldTargetSettings() const {
    if (!enableAdaptiveTargetLock) {
        return {};
    }
    return Shared::HoldTargetSettings{activationTime, deactivationTime, manualLockDeactivationTime};
}

void BeaconRushSettings::Describe(Fields& fields) {
    fields("winPoints", winPoints);
    fields("winPointsCoefficient", winPointsCoefficient);
}

} // namespace Qel::Lumo::Client
