#pragma once

#include "base/maybe.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// Throws that keep a given speed over the ground and peak at a given world height.
namespace ParabolicTrajectoryUtils {

struct Launch {
    Vector3 startVelocity;
    float gravity = 0;
};

/// Absent when both the peak and the destination lie below the source.
Maybe<Launch> CalcVelocityAndGravity(Vector3 source, Vector3 destination, float lateralSpeed, float maxHeight);

/// Passes `maxHeight` half way, which is the peak only between equal heights.
Launch CalcVelocityAndGravity_OldAndNotExactlyCorrect(Vector3 source, Vector3 destination, float lateralSpeed,
                                                      float maxHeight);

} // namespace ParabolicTrajectoryUtils

} // namespace Qel::Lumo::Shared
