/*
 * Decides in each call whether the robot keeps its present aim target. HoldPlayerTarget checks
 * that the target exists and offers aim points, then hands over to the manual or the automatic
 * rules. Both count time in this object and show the result in the lock flags on the character, so
 * the two must change together.
 */
#include "shared/weapons/aiming/aim_hold_target_logic.h"

#include <algorithm>

#include "ecs_world/client_context.h"
#include "shared/bots/visibility_components.h"
#include "shared/input/input_components.h"
#include "shared/targeting/aim_utils.h"
#include "shared/targeting/visibility.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Shared {
namespace {

bool IsTargetOnLineOfSight(RukEntityId targetId, const ClientEntity& character) {
    return character.hasVisibilityTracker() &&
           VisibilityTrackerComponentExtensions::IsVisible(character.visibilityTracker(), targetId);
}

} // namespace

bool AimHoldTargetLogic::HoldPlayerTarget(ClientEntity& character, const ClientContext& client,
                                          std::span<const AimVisibleTarget> targetsVisibleByTeam, float timeDelta) {
    const ClientEntity* target = AimUtils::FindAimTarget(client, character);
    if (target == nullptr || !target->hasAimPointProvider()) {
        DropTarget(&character);
        return false;
    }
    const bool isTargetVisible =
        std::ranges::count(targetsVisibleByTeam, character.aimTarget().id, &AimVisibleTarget::EntityId) > 0;
    return character.isManualTargetLock() ? HandleManualLock(character, isTargetVisible, timeDelta)
                                          : HandleAutoLock(character, isTargetVisible, timeDelta);
}

// Assigning a fresh object clears both timers, the lock and _lastTarget but keeps the settings.
// The next automatic call then takes its target as new.
void AimHoldTargetLogic::DropTarget(ClientEntity* character) {
    *this = AimHoldTargetLogic(_settings);
    if (character != nullptr) {
        character->isAimTargetLocked(false);
        character->isManualTargetLock(false);
    }
}

bool AimHoldTargetLogic::HandleAutoLock(ClientEntity& character, bool isTargetVisible, float timeDelta) {
    const RukEntityId current = character.aimTarget().id;
    // A new target starts from zero and is not held in its first call; time counts from the
    // second.
    if (_lastTarget != current) {
        _lastTarget = current;
        _timeOnTarget = 0;
        _targetLocked = false;
        character.isAimTargetLocked(false);
        return false;
    }

    // Without the trigger or visibility, time runs down even under a lock. The target stays held
    // while some is left: with 1 second earned, a frame of 0.4 leaves 0.6 and the result is true.
    if (!character.hasInput() || !character.input().TriggerPressed || !isTargetVisible) {
        _timeOnTarget -= timeDelta;
        if (_timeOnTarget <= Constants::EpsilonT2) {
            DropTarget(&character);
            return false;
        }
        return true;
    }

    if (_targetLocked) {
        _timeOnTarget = _settings.DeactivationTime;
        return true;
    }
    _timeOnTarget += timeDelta;
    // isTargetVisible is the team's view, while the lock needs the robot's own tracker. Time goes
    // on growing until that sees the target too.
    if (_timeOnTarget < _settings.ActivationTime || !IsTargetOnLineOfSight(current, character)) {
        return false;
    }
    LockTarget(character);
    return true;
}

bool AimHoldTargetLogic::HandleManualLock(ClientEntity& character, bool isTargetVisible, float timeDelta) {
    if (!_targetLocked) {
        LockTarget(character);
    }
    // The trigger plays no part here: only time out of sight ends the lock, and one visible frame
    // sets it back to 0.
    _timeOnManualTargetLost = isTargetVisible ? 0 : _timeOnManualTargetLost + timeDelta;
    if (_timeOnManualTargetLost > _settings.ManualLockDeactivationTime) {
        DropTarget(&character);
        return false;
    }
    return true;
}

void AimHoldTargetLogic::LockTarget(ClientEntity& character) {
    _targetLocked = true;
    character.isAimTargetLocked(true);
    _timeOnManualTargetLost = 0;
    _timeOnTarget = _settings.DeactivationTime;
}

} // namespace Qel::Lumo::Shared
