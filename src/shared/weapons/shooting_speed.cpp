/*
 * Keeps a weapon's spin-up as points in a component and turns them into the wait between shots.
 * The system adds or drains points each frame. The resolver then goes from points to progress,
 * from progress through the weapon's curve to a speed scale, and from there to a delay, which the
 * firing cycle asks for before a shot.
 */
#include "shared/weapons/shooting_speed.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/math/scalar.h"
#include "shared/entities/entity_utils.h"
#include "shared/services/time_service.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Shared {
namespace {

// No component means no spin-up, which matches `Execute` removing it at zero.
float TimePointsOf(const ClientEntity& weapon) {
    return weapon.hasWeaponShootingTimePoints() ? weapon.weaponShootingTimePoints().value : 0;
}

} // namespace

namespace ShootingSpeedResolver {

float GetTimeScale(const ClientEntity& weapon, const WeaponShootingSpeedSettings& settings) {
    // 5 points where 20 are the full amount give 0.25.
    return InverseLerp(0, settings.TimeScalePoints, TimePointsOf(weapon));
}

float GetSpeedScale(const ClientEntity& weapon, const WeaponShootingSpeedSettings& settings) {
    return settings.SpeedScale(GetTimeScale(weapon, settings));
}

float GetWeaponShootDelay(const ClientEntity& weapon, const WeaponShootingSpeedSettings& settings) {
    // Runs from the longest wait to the shortest, so a higher scale fires faster: between 0.5 s
    // and 0.1 s, a scale of 0.25 gives 0.4 s.
    return Lerp(settings.MaxTimeBetweenShots, settings.MinTimeBetweenShots, GetSpeedScale(weapon, settings));
}

} // namespace ShootingSpeedResolver

WeaponShootingSpeedSystem::WeaponShootingSpeedSystem(Contexts& contexts, const ITimeService& time)
    : _weapons(contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::Weapon, ClientMatcher::WeaponBalance))),
      _time(time) {}

void WeaponShootingSpeedSystem::Execute() {
    for (ClientEntity& weapon : _weapons) {
        const WeaponShootingSpeedSettings& settings = weapon.weaponBalance().shootingSpeed;
        // Both speeds are points per second, and the one for slowing down is configured as a
        // positive number.
        const float rate =
            WeaponUtils::IsShooting(weapon) ? settings.TimeScalePointsUpSpeed : -settings.TimeScalePointsDownSpeed;
        const float points = TimePointsOf(weapon) + rate * _time.TimeSinceLastFrameSeconds();
        if (points <= 0 || (settings.ResetSpeedAfterReloading && weapon.isWeaponClipReloading())) {
            EntityUtils::SafeRemoveComponent<WeaponShootingTimePointsComponent>(weapon);
        } else {
            // Capped at the full amount, so that long firing stores no surplus and the weapon
            // slows as soon as it rests.
            weapon.ReplaceWeaponShootingTimePoints({std::min(points, settings.TimeScalePoints)});
        }
    }
}

} // namespace Qel::Lumo::Shared
