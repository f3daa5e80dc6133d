#pragma once

#include <cstdint>
#include <string>

#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// How the turret boss dies: when it blows up, how hard, with what effect, and what the map shows meanwhile.
class IBigTurretBossSettings {
public:
    virtual ~IBigTurretBossSettings() = default;

    /// Seconds from the death to the explosion.
    virtual float ExplosionTime() const = 0;
    /// Used where the boss's balance has none.
    virtual std::uint32_t ExplosionDamage() const = 0;
    virtual float ExplosionRadius() const = 0;
    /// The explosion's template, in lower case.
    virtual const std::string& ExplosionAssetName() const = 0;
    /// Seconds that the explosion's effect stays.
    virtual float ExplosionTimer() const = 0;
    /// The animatable object that marks the blast area, in lower case.
    virtual const std::string& DeathExplosionArea() const = 0;
    /// Animator hashes.
    virtual int DeathAnimationShowState() const = 0;
    virtual int DeathAnimationHideState() const = 0;
    virtual int DeathAnimation() const = 0;
    virtual std::uint32_t ScoreForBossDamage() const = 0;
    virtual std::uint32_t ScoreForBossKill() const = 0;
    virtual const std::string& BossName() const = 0;
};

/// A hook of the map that is told when the boss wakes.
class IBossActivation {
public:
    virtual ~IBossActivation() = default;
    virtual void Activate(float timeSinceStart) = 0;
};

/// Shows that the boss aims at a robot.
class ITargetedByBossView {
public:
    virtual ~ITargetedByBossView() = default;
    virtual void SetEnabled(bool enabled) = 0;
};

/// Puts something away when the boss dies.
class IBossDeathCleanUp {
public:
    virtual ~IBossDeathCleanUp() = default;
    virtual void CleanUp() = 0;
};

} // namespace Qel::Lumo::Shared
