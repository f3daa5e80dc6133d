/*
 * Computes how far a new projectile may stray and moves the dynamic part of that stray from frame
 * to frame. Get reads an axis's progress and marks the axis as taken; the system's next Execute
 * consumes the mark, raising the progress or, after a rest, lowering it. Both work on the same
 * component through StrayAxis, which holds references into it.
 */
#include "shared/weapons/weapon_stray.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/math/scalar.h"
#include "shared/services/time_service.h"
#include "shared/weapons/balance_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// One axis of a dynamic stray.
struct StrayAxis {
    // Blends from StartFactor to the balance's factor: with 2, 6 and a curve value of 0.5 the
    // result is 4. The method is const, yet sets the flag through its reference.
    float TakeFactor(float staticFactor) const {
        if (!settings) {
            return staticFactor;
        }
        isTaken = true;
        return Lerp(settings->StartFactor, staticFactor, settings->Stray(progress));
    }

    void Update(float deltaTime) const {
        if (!settings) {
            return;
        }
        // Reading the flag also clears it, so several shots between two updates count as one.
        if (std::exchange(isTaken, false)) {
            rest = 0;
            progress = std::min(1.0F, progress + deltaTime / settings->ProgressTime);
        } else if (rest < settings->RollbackDelay) {
            // The frame that reaches the delay still only rests: with a delay of 0.25 and frames
            // of 0.1, three frames pass before progress starts to fall in the fourth.
            rest += deltaTime;
        } else {
            progress = std::max(0.0F, progress - deltaTime / settings->RollbackTime);
        }
    }

    const Maybe<WeaponDynamicStrayDimensionSettings>& settings;
    float& progress;
    bool& isTaken;
    float& rest;
};

StrayAxis Vertical(WeaponDynamicStrayComponent& stray) {
    return {stray.settings.Vertical, stray.verticalProgress, stray.tookVerticalInThisFrame,
            stray.verticalRollbackDelay};
}

StrayAxis Horizontal(WeaponDynamicStrayComponent& stray) {
    return {stray.settings.Horizontal, stray.horizontalProgress, stray.tookHorizontalInThisFrame,
            stray.horizontalRollbackDelay};
}

} // namespace

Maybe<WeaponStray::Deviation> WeaponStray::Get(ClientEntity& shooter, const WeaponBalanceComponent& balance,
                                               TrajectoryResult trajectoryResult) {
    if (trajectoryResult.VerticalDeviationApplied && trajectoryResult.HorizontalDeviationApplied) {
        return {};
    }
    // Called only for an axis that the trajectory left alone, so a deviated axis is not marked as
    // taken.
    const auto factor = [&](auto axisOf, float staticFactor) {
        return shooter.hasWeaponDynamicStray() ? axisOf(shooter.weaponDynamicStray()).TakeFactor(staticFactor)
                                               : staticFactor;
    };
    return Deviation{
        .horizontal =
            trajectoryResult.HorizontalDeviationApplied ? 0 : factor(Horizontal, balance.strayFactorHorizontal),
        .vertical = trajectoryResult.VerticalDeviationApplied ? 0 : factor(Vertical, balance.strayFactorVertical),
    };
}

WeaponDynamicStraySystem::WeaponDynamicStraySystem(Contexts& contexts, const ITimeService& time)
    : _weapons(contexts.client().GetGroup(ClientMatcher::WeaponDynamicStray)), _time(time) {}

void WeaponDynamicStraySystem::Execute() {
    for (const ClientEntity& weapon : _weapons) {
        Vertical(weapon.weaponDynamicStray()).Update(_time.TimeSinceLastFrameSeconds());
        Horizontal(weapon.weaponDynamicStray()).Update(_time.TimeSinceLastFrameSeconds());
    }
}

} // namespace Qel::Lumo::Shared
