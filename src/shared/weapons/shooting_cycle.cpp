/*
 * Runs the firing cycle of a weapon, or of a projectile that shoots, for one client frame. `Shoot`
 * spends the frame's time in steps: each pays off the current timeout, advances a reload, checks
 * trigger and clip, and fires if it may. A shot sets the next timeout, which the following step
 * pays from the time still left, so that one long frame can hold several shots. Timeout, clip,
 * reload flag and burst live in components of the shooter, which is how a wait or a burst carries
 * over to the next frame.
 */
#include "shared/weapons/shooting_cycle.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/services/time_components.h"
#include "shared/targeting/shooting_manager.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/shooting_speed.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// Time that a frame has left after this many steps is lost.
constexpr int MaxIterations = 50;

/// Pays as much of the timeout as `timeLeft` covers. True when none is left.
bool TickWeaponTimeout(ClientEntity& weapon, float& timeLeft) {
    // Nothing is owed, so `timeLeft` stays whole for the waits that follow.
    if (!weapon.hasWeaponTimeout()) {
        return true;
    }
    const float timeout = weapon.weaponTimeout().value;
    const float step = std::min(timeout, timeLeft);
    // Grows only while a timeout is being paid. `IsCanShoot` compares it with the shot delay while
    // a reload holds the timeout.
    EntityUtils::GetOrAdd<TimeSinceLastShot>(weapon).seconds += step;
    // With a timeout of 0.05 and 0.12 left, the timeout is removed and 0.07 remains for the next
    // step. With 0.02 left, the time drops to 0 and a timeout of 0.03 waits for the next frame.
    // Remainders up to the epsilon count as nothing, so rounding does not cost a further step.
    timeLeft = timeLeft - step <= Constants::EpsilonT1 ? 0 : timeLeft - step;
    if (timeout - step > Constants::EpsilonT1) {
        weapon.ReplaceWeaponTimeout({timeout - step});
        return false;
    }
    weapon.RemoveWeaponTimeout();
    return true;
}

/// Takes one step of the reload, if one is due.
void ReloadWeapon(ClientEntity& weapon, const WeaponBalanceComponent& balance) {
    // A reload step takes effect at the end of its wait, so nothing is refilled while the timeout
    // still runs.
    if (weapon.hasWeaponTimeout() || !weapon.isWeaponClipReloading()) {
        return;
    }
    std::uint32_t& rounds = weapon.weaponClip().rounds;
    // The last step may be a partial one: 8 rounds in a clip of 10, with 5 per step, become 10 and
    // count as 2 gained. The gain has to be worked out before `rounds`, a reference into the clip,
    // is overwritten.
    const std::uint32_t refilled = std::min(rounds + balance.reloadRoundsPerIteration, balance.clipSize);
    ReloadsDataComponent& reloads = EntityUtils::GetOrAdd<ReloadsDataComponent>(weapon);
    ++reloads.reloadsCount;
    reloads.roundsGained += refilled - rounds;
    reloads.reloadTime += balance.reloadIterationTime;
    rounds = refilled;

    // Still not full: the flag stays up and the next step gets its own wait.
    if (rounds < balance.clipSize) {
        weapon.ReplaceWeaponTimeout({balance.reloadIterationTime});
        return;
    }
    // No timeout is set after the last step, so a weapon that still has its trigger held can fire
    // in this same pass.
    weapon.isWeaponClipReloading(false);
    if (balance.delayBeforeShot > 0) {
        // Such a weapon winds up anew for each clip.
        weapon.isShoot(false);
    }
}

std::uint32_t ShotsCountOf(const ClientEntity& weapon) {
    return weapon.hasShotsCount() ? weapon.shotsCount().value : 0;
}

/// Whether the weapon is meant to fire. A burst completes without the trigger.
bool IsShooting(const ClientEntity& weapon) {
    // Being disabled stops even a burst that is under way.
    if (weapon.isDisabledWeapon()) {
        return false;
    }
    // A burst passes over the shot limit as well as the trigger. With a limit of 4, a burst of 3
    // that begins after 3 shots ends at 6, if the clip lasts.
    return weapon.hasWeaponBurstSize() ||
           (weapon.isShoot() &&
            (!weapon.hasWeaponMaxShotsCount() || ShotsCountOf(weapon) < weapon.weaponMaxShotsCount().value));
}

bool IsCanShoot(const ClientEntity& weapon, const WeaponBalanceComponent& balance, float shotDelay) {
    if (weapon.weaponClip().rounds == 0) {
        return false;
    }
    if (!weapon.hasWeaponTimeout()) {
        return true;
    }
    // A running timeout forbids the shot unless it belongs to a reload that may be interrupted.
    // Then the time since the last shot decides: with reload steps of 1 s and a shot delay of 0.3
    // s, the weapon can fire again after 0.3 s.
    return weapon.isWeaponClipReloading() && balance.reloadAllowsShoot &&
           (!weapon.hasTimeSinceLastShot() || weapon.timeSinceLastShot().seconds >= shotDelay);
}

/// Starts the reload, or goes on with the burst, as the shot just fired demands. Returns the seconds to wait.
float AdvanceAfterShot(ClientEntity& weapon, const WeaponBalanceComponent& balance, std::uint32_t shootFrame,
                       float shotDelay) {
    // A weapon whose reload can be interrupted goes back to reloading after every shot, not just
    // after the last round. Dropping the burst keeps its remainder from firing out of the refilled
    // clip.
    if (weapon.weaponClip().rounds == 0 || balance.reloadAllowsShoot) {
        weapon.isWeaponClipReloading(true);
        EntityUtils::SafeRemoveComponent<WeaponBurstSizeComponent>(weapon);
    }
    if (weapon.isWeaponClipReloading()) {
        return balance.reloadIterationTime;
    }
    if (!balance.burst) {
        return shotDelay;
    }
    // `owed` includes the shot just fired. A burst of 3 stores 2, then 1, and is removed by its
    // third shot, so the short burst delay applies twice before the normal one returns. The stored
    // frame lets the later shots share that of the first.
    const std::uint32_t owed =
        weapon.hasWeaponBurstSize() ? weapon.weaponBurstSize().needShoot : balance.burst->BurstSize;
    if (owed <= 1) {
        EntityUtils::SafeRemoveComponent<WeaponBurstSizeComponent>(weapon);
        return shotDelay;
    }
    weapon.ReplaceWeaponBurstSize({owed - 1, shootFrame});
    return balance.burst->BurstShotDelay;
}

Shot TakeShot(Contexts& contexts, ClientEntity& weapon, float shotDelay, Maybe<std::uint32_t> pinnedShootFrame) {
    const WeaponBalanceComponent& balance = weapon.weaponBalance();
    // The last shot may be underpaid: with 2 rounds left and 3 per shot, it takes 2 and still
    // fires. The shot reports what was really taken.
    const std::uint32_t consumed = std::min(weapon.weaponClip().rounds, balance.roundsPerShot);
    weapon.ReplaceWeaponClip({weapon.weaponClip().rounds - consumed});
    weapon.ReplaceShotsCount({ShotsCountOf(weapon) + 1});

    // Read before `AdvanceAfterShot`, which may remove the burst that holds the frame. The clip is
    // paid even earlier, because that function looks at the rounds that remain.
    const std::uint32_t shootFrame = pinnedShootFrame.GetOrElse([&] {
        return weapon.hasWeaponBurstSize() ? weapon.weaponBurstSize().frame
                                           : ShootingManager::GetCurrentShotFrame(contexts, weapon);
    });
    weapon.ReplaceWeaponTimeout({AdvanceAfterShot(weapon, balance, shootFrame, shotDelay)});

    // A projectile that shoots does so in the name of the owner and character that it came from.
    const bool isProcess = weapon.hasProjectileShooting();
    return {
        .ownerId = isProcess ? weapon.projectileShooting().parentOwnerId : weapon.ownerId().Value,
        .characterId = isProcess ? weapon.projectileShooting().parentCharacterId : weapon.parent().Value,
        .shootingEntity = weapon,
        .weaponBalance = balance,
        .shootFrame = shootFrame,
        .clientFrame = contexts.client().systemTime().Frame,
        .consumedRounds = consumed,
    };
}

} // namespace

void ShootingCommons::Shoot(Contexts& contexts, ClientEntity& shootingEntity, IProjectileShootingFactory& projectiles,
                            Maybe<std::uint32_t> pinnedShootFrame) {
    const WeaponBalanceComponent& balance = shootingEntity.weaponBalance();
    float timeLeft = contexts.client().systemTime().Delta;
    bool hasFired = false;
    bool isFrameSpent = false;
    for (int iteration = 0; !isFrameSpent; ++iteration) {
        // Stops a weapon whose waits are zero, or one that can neither fire nor reload, from
        // looping forever.
        if (iteration == MaxIterations) {
            return;
        }
        // An unpaid timeout makes this the last pass but does not cut it short, as an
        // interruptible reload may still allow a shot.
        isFrameSpent = !TickWeaponTimeout(shootingEntity, timeLeft);
        ReloadWeapon(shootingEntity, balance);
        if (!IsShooting(shootingEntity)) {
            return;
        }
        const float shotDelay = ShootingSpeedResolver::GetWeaponShootDelay(shootingEntity, balance.shootingSpeed);
        // Goes on instead of returning, since the next pass may pay the timeout that stands in the
        // way.
        if (!IsCanShoot(shootingEntity, balance, shotDelay)) {
            continue;
        }
        // Checked before `TakeShot`, so that a weapon with nothing to launch loses no rounds and
        // counts no shot.
        if (balance.projectileFactories.empty() || !balance.projectileFactories.front()) {
            return;
        }
        projectiles.CreateProjectiles(TakeShot(contexts, shootingEntity, shotDelay, pinnedShootFrame));
        shootingEntity.ReplaceTimeSinceLastShot({0});
        hasFired = true;
    }
    // One event at most for a call, however many shots it held. Shooters that are no weapons raise
    // none.
    if (hasFired && shootingEntity.hasWeapon()) {
        contexts.events().CreateEntity().AddWeaponShootEvent({shootingEntity.entityIdentity().value});
    }
}

WeaponClipBasedShootingSystem::WeaponClipBasedShootingSystem(Contexts& contexts,
                                                             IProjectileShootingFactory& projectiles)
    : _contexts(contexts), _projectiles(projectiles),
      _weapons(contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::WeaponClip, ClientMatcher::View))) {}

void WeaponClipBasedShootingSystem::Execute() {
    for (ClientEntity& weapon : _weapons) {
        ShootingCommons::Shoot(_contexts, weapon, _projectiles);
    }
}

} // namespace Qel::Lumo::Shared
