/*
 * Starts the camera's dolly once per wait for a spawn. Each Execute tests whether the player's
 * actor lacks a character while a free slot remains, and UpdateDelay holds back every activation
 * after the first. The flags and the timer carry this state from frame to frame.
 */
#include "client/battle/game/camera_dolly_system.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Client {

ClientCameraDollyActivationSystem::ClientCameraDollyActivationSystem(RukActorId playerActorId, Contexts& contexts,
                                                                     const ITimeService& time, TimeSpan afterDeathDelay)
    : _playerActorId(playerActorId), _contexts(contexts), _time(time),
      _freeSlots(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::DropTeamSlot).NoneOf(ServerMatcher::DropTeamSlotBlocked))),
      _afterDeathDelay(static_cast<float>(afterDeathDelay.TotalSeconds())) {}

void ClientCameraDollyActivationSystem::Execute() {
    if (!IsWaitingToSpawn()) {
        _dollyActivated = false;
        _timeInDelay = {};
    } else if (!_dollyActivated && _contexts.client().hasCamera() && !UpdateDelay()) {
        _contexts.client().camera().Camera->ActivateDolly();
        // The second flag is not cleared again, so later waits are delayed.
        _dollyActivated = _delayActivationRequired = true;
    }
}

bool ClientCameraDollyActivationSystem::IsWaitingToSpawn() const {
    const ServerEntity* actor = _contexts.server().FindActor(_playerActorId);
    return actor != nullptr && !actor->hasSpawnedCharacter() && _freeSlots.Count() > 0;
}

/// True while the delay lasts.
bool ClientCameraDollyActivationSystem::UpdateDelay() {
    if (!_delayActivationRequired) {
        return false;
    }
    // The first call only starts the clock. With a delay of 1 and frames of 0.5, the third call
    // returns false.
    if (!_timeInDelay) {
        _timeInDelay = 0.0F;
        _contexts.client().camera().Camera->StopCurrentBehaviour();
        return true;
    }
    *_timeInDelay += _time.TimeSinceLastFrameSeconds();
    return *_timeInDelay < _afterDeathDelay;
}

} // namespace Qel::Lumo::Client
