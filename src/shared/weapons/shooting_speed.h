#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/weapons/weapon_values.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// Turns how far a weapon has spun up into its rate of fire.
namespace ShootingSpeedResolver {

/// The spin-up's progress, from 0 to 1.
float GetTimeScale(const ClientEntity& weapon, const WeaponShootingSpeedSettings& settings);
/// As the weapon's curve gives it, which may leave 0..1.
float GetSpeedScale(const ClientEntity& weapon, const WeaponShootingSpeedSettings& settings);
float GetWeaponShootDelay(const ClientEntity& weapon, const WeaponShootingSpeedSettings& settings);

} // namespace ShootingSpeedResolver

/// Spins weapons up while they shoot, and down while they rest.
class WeaponShootingSpeedSystem final : public IExecuteSystem {
public:
    WeaponShootingSpeedSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ClientEntity>& _weapons;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Shared
