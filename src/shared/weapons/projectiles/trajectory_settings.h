#pragma once

#include "platform/math/curve.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// A throw at the lower of the two angles that reach the target. Angles are degrees.
struct BallisticTrajectorySettings {
    void Describe(Fields& fields);

    float upAngle = 60;
    float downAngle = -60;
    float verticalAngleDeviation = 2;
    float horizontalAngleDeviation = 2;
    float gravitation = 9.8F;
};

/// A straight shot that sinks.
struct GravityTrajectorySettings {
    void Describe(Fields& fields);

    float gravity = 9.8F;
};

/// A climb, a level flight and a descent. The curves scale the height over their stage, from 0 to 1.
struct DynamicHeightTrajectorySettings {
    void Describe(Fields& fields);

    float distanceDeviation = 0;
    float climbTime = 0;
    float climbHeight = 0;
    Curve climbHeightScale;
    float flyMinimalTime = 0;
    float flyMaximumDistance = 0;     ///< from the launch, the climb included
    float descentDistanceTrigger = 0; ///< the length of the descent
    Curve descentHeightScale;
};

/// A lob that lands on its target, with the highest arc at the least distance.
struct ParabolicTrajectorySettings {
    void Describe(Fields& fields);

    float minDistance = 0;
    float maxDistance = 0;
    float distanceDeviation = 0;
    float minHeight = 0;
    float maxHeight = 0;
};

/// One of those, or a straight line.
struct ProjectileTrajectorySettingsContainer {
    enum Key { DirectKey, BallisticKey, GravityKey, DynamicHeightKey, ParabolicKey };

    void Describe(Fields& fields);

    Key selected = DirectKey;
    BallisticTrajectorySettings ballistic;
    GravityTrajectorySettings gravity;
    DynamicHeightTrajectorySettings dynamicHeight;
    ParabolicTrajectorySettings parabolic;
};

} // namespace Qel::Lumo::Shared
