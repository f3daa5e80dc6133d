/*
 * Turns game state, key presses and network messages into client-side effects. The kill system,
 * the cursor system and the cheat system poll in Execute, comparing the current state with what
 * they remember, so that a kill is announced once and a cheat request goes out once. The two boss
 * handlers instead react when a message arrives. Kills and boss messages end as events in the
 * contexts, while the cursor system writes straight to the platform input and the input manager.
 */
#include "client/battle/game/utility_systems.h"

#include "client/battle/game/input_manager.h"
#include "client/gui/core/gui_manager.h"
#include "ecs_world/client_context.h"
#include "ecs_world/input_context.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "shared/damage/boss_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/event_processing.h"
#include "shared/input/input_components.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/network_peer.h"
#include "shared/players/lifecycle_components.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Client {

ClientKillCharacterEventSystem::ClientKillCharacterEventSystem(Contexts& contexts)
    : _contexts(contexts),
      _deadCharacters(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Dead))) {
}

void ClientKillCharacterEventSystem::Execute() {
    // A dead robot can stay in the group for many frames, so the insert into the history decides
    // whether its death is new. The killer is tested first: a victim without one is not recorded,
    // and still gets its event if a killer id shows up later.
    for (const ServerEntity& victim : _deadCharacters) {
        const Maybe<RukActorId>& killer = victim.dead().killerId;
        if (killer && _killHistory.insert(victim.entityIdentity().value).second) {
            CreateEvent(_contexts, KillEventComponent{*killer, victim.ownerId().Value, victim.entityIdentity().value});
        }
    }
}

CursorSystem::CursorSystem(Contexts& contexts, Input& input, InputManager& inputManager, const IGuiManager& gui)
    : _input(input), _inputManager(inputManager), _gui(gui),
      _controlledCharacters(contexts.client().GetGroup(ClientMatcher::ControlledCharacterStateRole)) {}

void CursorSystem::Execute() {
    const bool controlsRobot = _controlledCharacters.Count() > 0;
    const bool worksDialog = _gui.IsBlockingDialogOpen();
    // K frees the cursor from the robot only; a robot lost takes the choice with it, so the next one starts aiming.
    _isCursorFree = controlsRobot && (_isCursorFree != (!worksDialog && _input.WasKeyPressed(KeyCode::K)));
    // Without a robot both calls get false, so the cursor shows and the controls are not paused. A
    // dialog leaves _isCursorFree as it was, so closing it restores the earlier choice.
    SetHidden(controlsRobot && !_isCursorFree && !worksDialog);
    _inputManager.SetPaused(controlsRobot && (_isCursorFree || worksDialog));
}

void CursorSystem::SetHidden(bool isHidden) {
    _input.SetCursorVisible(!isHidden);
    _input.SetCursorLock(isHidden ? CursorLockMode::Locked : CursorLockMode::None);
}

ClientCheatInputSystem::ClientCheatInputSystem(Contexts& contexts, IClientToServerConnection& connection,
                                               Maybe<int> quickStartSlot)
    : _contexts(contexts), _connection(connection),
      _startRequests(contexts.input().GetGroup(InputMatcher::CheatStartGameInputEvent)),
      _quickStartSlot(quickStartSlot) {}

void ClientCheatInputSystem::Execute() {
    if (!GameUtils::IsBattleState(_contexts)) {
        // The exchange stands last so that the flag is set only when there is a reason to send.
        // Put first, it would use up the single request on a frame without one.
        if ((_quickStartSlot || _startRequests.Count() > 0) && !std::exchange(_startGameWasSent, true)) {
            _connection.SendReliable(MakeMessage(CheatStartGameRequest{}));
        }
    } else if (_quickStartSlot && !std::exchange(_spawnCharacterWasSent, true)) {
        // Reached only once the battle state has begun, and only with a slot, which the condition
        // has already tested.
        _contexts.input().CreateEntity().AddSpawnCharacterFromDropTeamSlotEvent({.slotNumber = *_quickStartSlot});
    }
}

void ClientHandleBossDamageRewardEventSystem::Handle(const BossDamageRewardRPC& message) {
    CreateEvent(_contexts, BossDamagedRewardEventComponent{Team(message.TeamId)});
}

void ClientHandleBossDefeatedEventSystem::Handle(const BossDefeatedRPC& message) {
    // A boss defeated without a killer raises no event.
    if (message.KillerId) {
        CreateEvent(_contexts, BossDefeatedEventComponent{RukActorId::ValueOf(*message.KillerId)});
    }
}

} // namespace Qel::Lumo::Client
