/*
 * Solves for the vertical speed and gravity of a throw from its ground speed and peak height. Both
 * solvers take their duration from FlightTime.
 */
#include "shared/targeting/parabolic_trajectory.h"

#include <cmath>

#include "shared/foundation/math_utils.h"

namespace Qel::Lumo::Shared {
namespace {

float FlightTime(Vector3 source, Vector3 destination, float lateralSpeed, float maxHeight) {
    const float distance = Vector3Utils::LateralDistance(source, destination);
    // A throw straight up has no ground distance, so the way up and down stands in: a climb of 10
    // at speed 5 takes 4 seconds.
    return (distance > 0 ? distance : 2 * (maxHeight - source.y)) / lateralSpeed;
}

} // namespace

namespace ParabolicTrajectoryUtils {

Maybe<Launch> CalcVelocityAndGravity(Vector3 source, Vector3 destination, float lateralSpeed, float maxHeight) {
    // A destination above maxHeight raises the peak to itself.
    const float peak = std::max(maxHeight, destination.y) - source.y;
    const float rise = destination.y - source.y;
    const float peakTimesFall = peak * (peak - rise);
    if (peakTimesFall < 0) {
        return {};
    }
    const float time = FlightTime(source, destination, lateralSpeed, maxHeight);
    // The positive root puts the peak before the landing. With equal heights, a peak of 5 and 2
    // seconds, the speed is 2 * (5 + 5) / 2 = 10 and the gravity 2 * 20 / 4 = 10.
    const float verticalSpeed = 2 * (peak + std::sqrt(peakTimesFall)) / time;
    return Launch{(Vector3Utils::ToLateralNormalized(destination - source) * lateralSpeed).WithY(verticalSpeed),
                  2 * (verticalSpeed * time - rise) / (time * time)};
}

Launch CalcVelocityAndGravity_OldAndNotExactlyCorrect(Vector3 source, Vector3 destination, float lateralSpeed,
                                                      float maxHeight) {
    const float time = FlightTime(source, destination, lateralSpeed, maxHeight);
    // From height 0 to 4 with maxHeight 5 in 2 seconds, this gives speed 8 and gravity 6: height 5
    // after one second, but a peak of about 5.33.
    const float verticalSpeed = (4 * maxHeight - 3 * source.y - destination.y) / time;
    return {(Vector3Utils::ToLateralNormalized(destination - source) * lateralSpeed).WithY(verticalSpeed),
            4 * (2 * maxHeight - source.y - destination.y) / (time * time)};
}

} // namespace ParabolicTrajectoryUtils

} // namespace Qel::Lumo::Shared
