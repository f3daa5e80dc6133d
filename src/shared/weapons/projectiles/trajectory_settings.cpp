/*
 * Lists the fields of each kind of trajectory settings for a Fields visitor, pairing each with a
 * name. The container describes a choice: a name for each Key, with the settings that belong to
 * it.
 */
#include "shared/weapons/projectiles/trajectory_settings.h"

#include "shared/weapons/settings_choice.h"

namespace Qel::Lumo::Shared {

// The name strings are separate from the members, so renaming a member leaves its described name
// as it was.
void BallisticTrajectorySettings::Describe(Fields& fields) {
    fields("upAngle", upAngle);
    fields("downAngle", downAngle);
    fields("verticalAngleDeviation", verticalAngleDeviation);
    fields("horizontalAngleDeviation", horizontalAngleDeviation);
    fields("gravitation", gravitation);
}

void GravityTrajectorySettings::Describe(Fields& fields) {
    fields("gravity", gravity);
}

void DynamicHeightTrajectorySettings::Describe(Fields& fields) {
    fields("distanceDeviation", distanceDeviation);
    fields("climbTime", climbTime);
    fields("climbHeight", climbHeight);
    fields("climbHeightScale", climbHeightScale);
    fields("flyMinimalTime", flyMinimalTime);
    fields("flyMaximumDistance", flyMaximumDistance);
    fields("descentDistanceTrigger", descentDistanceTrigger);
    fields("descentHeightScale", descentHeightScale);
}

void ParabolicTrajectorySettings::Describe(Fields& fields) {
    fields("minDistance", minDistance);
    fields("maxDistance", maxDistance);
    fields("distanceDeviation", distanceDeviation);
    fields("minHeight", minHeight);
    fields("maxHeight", maxHeight);
}

// A new Key needs a line here and a case in CreateTrajectoryFactory, which throws for a key it
// does not handle.
void ProjectileTrajectorySettingsContainer::Describe(Fields& fields) {
    SettingsChoice choice(fields, selected);
    // A direct flight has no settings, so its key stands alone.
    choice("direct", DirectKey);
    choice("ballistic", BallisticKey, ballistic);
    choice("gravity", GravityKey, gravity);
    choice("dynamicHeight", DynamicHeightKey, dynamicHeight);
    choice("parabolic", ParabolicKey, parabolic);
}

} // namespace Qel::Lumo::Shared
