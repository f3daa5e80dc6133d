/*
 * Works out each frame what the local player may do and records it as flags on the local player's
 * client entity. The control role is settled first; the three state systems then compare their own
 * condition with their flag, and on a change raise an enter or exit event and update the flag. The
 * free camera has its own system, driven by a key, which works with the controlled state through
 * these flags: each reads the one the other sets.
 */
#include "shared/players/role_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/motion/character_utils.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// The player may act until the battle has ended.
class ClientActivatePlayerRoleSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit ClientActivatePlayerRoleSystem(Contexts& contexts) : _contexts(contexts) {}

    // Granted at once, so the player can act before the server's game state has arrived. The local
    // player entity must already exist here.
    void Initialize() override { _contexts.client().localPlayerEntity()->isPlayerControlRole(true); }

    // While there is no game entity or no state on it, the flag keeps its last value.
    void Execute() override {
        if (const ServerEntity* game = _contexts.server().gameEntity(); game != nullptr && game->hasGameState()) {
            _contexts.client().localPlayerEntity()->isPlayerControlRole(game->gameState().state !=
                                                                        GameStates::EndBattle);
        }
    }

private:
    Contexts& _contexts;
};

/// Keeps one flag of the local player equal to a condition.
class StateRoleSystem : public IExecuteSystem {
public:
    // Acts on changes only. If the condition holds and the flag is off, one enter event is created
    // and the flag goes on; in the next frame the two agree and nothing happens until the
    // condition fails, which gives one exit event.
    void Execute() final {
        ClientEntity* player = _contexts.client().localPlayerEntity();
        if (player == nullptr) {
            return;
        }
        const ServerEntity* actor = _contexts.server().FindActor(_playerActorId);
        // Losing the control role or the server actor ends the state whatever Holds would say. The
        // null test must come before Holds, which takes the actor by reference.
        const bool holds = player->isPlayerControlRole() && actor != nullptr && Holds(*actor, *player);
        if (holds != player->HasComponent(_slots.state)) {
            _contexts.events().CreateEntity().SetFlag(holds ? _slots.enterEvent : _slots.exitEvent, true);
            player->SetFlag(_slots.state, holds);
            if (holds) {
                // Runs after the flag is set, so an override already sees the new state.
                OnEnter();
            }
        }
    }

protected:
    struct Slots {
        int state;
        int enterEvent;
        int exitEvent;
    };

    StateRoleSystem(Contexts& contexts, RukActorId playerActorId, Slots slots)
        : _contexts(contexts),
          _freeSlots(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::DropTeamSlot).NoneOf(ServerMatcher::DropTeamSlotBlocked))),
          _playerActorId(playerActorId), _slots(slots) {}

    virtual bool Holds(const ServerEntity& actor, const ClientEntity& player) const = 0;
    virtual void OnEnter() {}

    /// A client is sent only its own player's slots.
    bool HasFreeSlot() const { return !_freeSlots.IsEmpty(); }

    Contexts& _contexts;

private:
    Group<ServerEntity>& _freeSlots;
    RukActorId _playerActorId;
    Slots _slots;
};

using States = ClientComponentsLookup;
using Events = EventsComponentsLookup;

class SelectSpawnCharacterRoleSystem final : public StateRoleSystem {
public:
    SelectSpawnCharacterRoleSystem(Contexts& contexts, RukActorId playerActorId)
        : StateRoleSystem(contexts, playerActorId,
                          {States::SelectSpawnCharacterStateRole, Events::SelectSpawnCharacterStateRoleEnter,
                           Events::SelectSpawnCharacterStateRoleExit}) {}

private:
    bool Holds(const ServerEntity& actor, const ClientEntity&) const override {
        const ClientEntity* localActor = _contexts.client().FindActor(actor.actor().ActorId);
        // A request still waiting for its answer closes the choice, so that the player is not
        // asked again meanwhile. If the client has no entity for the actor, no request can be
        // waiting.
        return !actor.hasSpawnedCharacter() && (localActor == nullptr || !localActor->hasSentSpawnRequest()) &&
               HasFreeSlot();
    }
};

class ControlledCharacterClientRoleSystem final : public StateRoleSystem {
public:
    ControlledCharacterClientRoleSystem(Contexts& contexts, RukActorId playerActorId)
        : StateRoleSystem(contexts, playerActorId,
                          {States::ControlledCharacterStateRole, Events::ControlledCharacterStateRoleEnter,
                           Events::ControlledCharacterStateRoleExit}) {}

private:
    bool Holds(const ServerEntity& actor, const ClientEntity& player) const override {
        // Going to the free camera ends this state and coming back enters it again, which is how
        // OnEnter gets to attach the camera to the robot once more.
        return actor.hasSpawnedCharacter() && !player.isFreeCameraStateRole();
    }
    void OnEnter() override { CameraAttachHelper::ChangeAttachCamera(_contexts, true); }
};

class NotAvailableCharacterClientRoleSystem final : public StateRoleSystem {
public:
    NotAvailableCharacterClientRoleSystem(Contexts& contexts, RukActorId playerActorId)
        : StateRoleSystem(contexts, playerActorId,
                          {States::NotAvailableCharactersStateRole, Events::NotAvailableCharactersStateRoleEnter,
                           Events::NotAvailableCharactersStateRoleExit}) {}

private:
    bool Holds(const ServerEntity& actor, const ClientEntity&) const override {
        // A sent request plays no part here: with no robot, a free slot and a request waiting,
        // neither this state nor the choice of a robot holds.
        return !actor.hasSpawnedCharacter() && !HasFreeSlot();
    }
};

} // namespace

SystemSlot<IExecuteSystem> RoleSystems::Create(Contexts& contexts, RukActorId playerActorId) {
    SystemSlot<IExecuteSystem> systems;
    // Added ahead of the three state systems because they read the control role that it sets.
    systems.Add<ClientActivatePlayerRoleSystem>(contexts);
    systems.Add<SelectSpawnCharacterRoleSystem>(contexts, playerActorId);
    systems.Add<ControlledCharacterClientRoleSystem>(contexts, playerActorId);
    systems.Add<NotAvailableCharacterClientRoleSystem>(contexts, playerActorId);
    return systems;
}

void CameraAttachHelper::ChangeAttachCamera(Contexts& contexts, bool attach) {
    // Does nothing while the local player has no robot entity on the client.
    if (ClientEntity* character = CharacterUtils::GetLocalPlayerClientEntity(contexts)) {
        character->isAttachCamera(attach);
    }
}

void FreeCameraStatesRoleSystem::Execute() {
    ClientEntity* player = _contexts.client().localPlayerEntity();
    if (player == nullptr) {
        return;
    }
    const bool isPressed = _input.WasKeyPressed(KeyCode::F);
    if (player->isFreeCameraStateRole()) {
        // The key or the loss of the control role ends the free camera. The camera is not attached
        // here; that is left to the controlled state when it is entered again.
        player->isFreeCameraStateRole(player->isPlayerControlRole() && !isPressed);
    } else if (isPressed && player->isControlledCharacterStateRole()) {
        // Reached only from the controlled state, so the key has no effect while a robot is being
        // chosen. The robot lets go of the camera before the camera changes its own state.
        player->isFreeCameraStateRole(true);
        CameraAttachHelper::ChangeAttachCamera(_contexts, false);
        _contexts.client().camera().Camera->ToFreeCameraState();
    }
}

} // namespace Qel::Lumo::Shared
