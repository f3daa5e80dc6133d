/*
 * Carries input from actors to their robots and from there to weapon triggers, reloads and target
 * requests. ClientInputSystem copies the input, strips what is blocked, applies the rest to each
 * robot's weapons, and lastly runs the system for remote weapons. A weapon with a delay before its
 * shot gets a ShotDelay instead of a pulled trigger; WeaponTriggerDelayedWeaponSystem counts that
 * down and then pulls the trigger through the same helper.
 */
#include "shared/weapons/client_input_system.h"

#include "base/overloaded.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/input/input_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/teams/ai_companion.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Shared {
namespace {

// The shot count component is dropped whenever the trigger is set, so that a count from an earlier
// pull does not carry over.
void SetTrigger(ClientEntity& weapon, bool isPulled) {
    EntityUtils::SafeRemoveComponent<WeaponMaxShotsCountComponent>(weapon);
    weapon.isShoot(isPulled);
}

/// Aims the weapon as an ability has asked. False when none has.
bool TakeShootRequest(ClientEntity& weapon) {
    if (!weapon.hasShootRequested()) {
        return false;
    }
    std::visit(Overloaded{
                   [&](const ShootRequestedToEntity& target) {
                       weapon.ReplaceAimTarget({target.Id, target.AimZone, target.AimPointIndex});
                   },
                   [&](const ShootRequestedToPoint& target) { weapon.ReplaceAimPoint({target.Point}); },
               },
               weapon.shootRequested().target);
    // The request is consumed once its target has been copied to the weapon, so one request fires
    // once.
    weapon.RemoveShootRequested();
    return true;
}

void ApplyTrigger(ClientEntity& weapon, const ClientEntity& character, bool isPressed) {
    if (weapon.isDisabledWeapon()) {
        weapon.isShoot(false);
        return;
    }
    // A target is demanded only for a press. A release passes this test, so a weapon can still
    // stop after its target is lost.
    if (!weapon.hasWeaponBalance() ||
        (isPressed && weapon.weaponBalance().dontShootWithoutTarget && !character.hasAimTarget())) {
        return;
    }
    // An ordinary weapon acts only on a change of the trigger. One activated by an ability goes on
    // regardless, since its shots follow requests and not the button; without a new request its
    // trigger is released.
    if (!weapon.hasActivateByAbility() && weapon.isShoot() == isPressed) {
        return;
    }

    const bool fires = weapon.hasActivateByAbility() ? TakeShootRequest(weapon) : isPressed;
    const float delay = weapon.weaponBalance().delayBeforeShot;
    if (!fires || delay <= 0) {
        SetTrigger(weapon, fires);
    } else if (!weapon.hasShotDelay()) {
        weapon.AddShotDelay({delay});
    }
}

} // namespace

ClientInputSystem::ClientInputSystem(Contexts& contexts, RukActorId playerActorId, const ITimeService& time,
                                     const ClientInterpolationManager& interpolationManager, int maxShootFrameDiff)
    : _client(contexts.client()), _server(contexts.server()), _playerActorId(playerActorId),
      _actors(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::Input, ClientMatcher::Actor))),
      _characters(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::Input).NoneOf(ClientMatcher::Actor))),
      _blockable(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::Input, ClientMatcher::EntityIdentity))),
      _remoteWeapons(contexts, playerActorId, time, interpolationManager, maxShootFrameDiff) {}

void ClientInputSystem::Execute() {
    // The order matters: copying replaces a robot's whole input, so blocking has to follow it, and
    // triggers must see only what blocking has left.
    ApplyFromActorToCharacter();
    BlockInput();
    for (ClientEntity& character : _characters) {
        ApplyLocalInput(character);
    }
    _remoteWeapons.Execute();
}

void ClientInputSystem::ApplyFromActorToCharacter() {
    const ClientEntity* player = _client.localPlayerEntity();
    if (player == nullptr || !player->isControlledCharacterStateRole()) {
        return;
    }
    for (const ClientEntity& actor : _actors) {
        const ServerEntity* twin = _server.FindActor(actor.actor().ActorId);
        if (twin == nullptr || !twin->hasSpawnedCharacter()) {
            continue;
        }
        // Besides the player's own actor, this takes in actors that the player owns. A robot whose
        // input is flagged ai keeps that input.
        const bool isOurs =
            actor.actor().ActorId == _playerActorId || (twin->hasOwnerId() && twin->ownerId().Value == _playerActorId);
        ClientEntity* character = _client.FindEntity(twin->spawnedCharacter().CharacterId);
        if (isOurs && character != nullptr && !(character->hasInput() && character->input().ai)) {
            character->ReplaceInput(actor.input());
        }
    }
}

void ClientInputSystem::BlockInput() {
    for (ClientEntity& entity : _blockable) {
        const RukEntityId id = entity.entityIdentity().value;
        // One blocking entity that refers to this id is enough to block that kind of input.
        const bool movement = !_client.GetEntitiesWithBlockMovementInputOf(id).IsEmpty();
        const bool look = !_client.GetEntitiesWithBlockLookInputOf(id).IsEmpty();
        const bool ability = !_client.GetEntitiesWithBlockAbilityInputOf(id).IsEmpty();
        const bool weapons = !_client.GetEntitiesWithBlockWeaponInputOf(id).IsEmpty();
        if (!movement && !look && !ability && !weapons) {
            continue;
        }
        const InputComponent& input = entity.input();
        // A weapon block starts from blank input, and only movement, view and the first ability
        // are then put back, each unless blocked itself. Trigger, reload and target switching are
        // thus lost together.
        InputComponent allowed = weapons ? InputComponent::None : input;
        allowed.MoveDirection = movement ? Vector2::Zero : input.MoveDirection;
        allowed.ViewDirection = look ? Vector2::Zero : input.ViewDirection;
        allowed.Ability1Pressed = !ability && input.Ability1Pressed;
        allowed.ai = false;
        entity.ReplaceInput(allowed);
    }
}

void ClientInputSystem::ApplyLocalInput(ClientEntity& character) {
    // A dead robot gets blank input instead of being skipped, so that triggers still pulled are
    // released.
    const InputComponent input = character.hasDead() ? InputComponent::None : character.input();
    for (ClientEntity& child : _client.GetEntitiesWithParent(character.entityIdentity().value)) {
        if (child.hasWeapon()) {
            ApplyTrigger(child, character, input.TriggerPressed);
            if (input.ReloadPressed && !input.Ability1Pressed) {
                WeaponUtils::Reload(child);
            }
        }
    }
    if (input.SwitchTargetLockModePressed) {
        character.isManualTargetLock(!character.isManualTargetLock());
        // A request is read only under manual lock, so an old one could take effect at the next
        // switch of mode. Clearing it before the check below lets a press in this same frame
        // survive.
        EntityUtils::SafeRemoveComponent<NextTargetRequest>(character);
    }
    if (input.NextTargetPressed || input.PreviousTargetPressed) {
        // The value means forward, so if both buttons are pressed, next wins.
        character.ReplaceNextTargetRequest({input.NextTargetPressed});
    }
}

WeaponTriggerDelayedWeaponSystem::WeaponTriggerDelayedWeaponSystem(Contexts& contexts, const ITimeService& time,
                                                                   RukActorId playerId)
    : _contexts(contexts), _time(time), _playerId(playerId),
      _delayed(contexts.client().GetGroup(ClientMatcher::ShotDelay)) {}

void WeaponTriggerDelayedWeaponSystem::Execute() {
    for (ClientEntity& weapon : _delayed) {
        if (!AiCompanion::OwnerIs(weapon, _contexts, _playerId)) {
            continue;
        }
        // With 0.05 left and frames of 0.03, the first frame stores 0.02 and the second pulls the
        // trigger. Exactly zero also counts as elapsed.
        if (const float left = weapon.shotDelay().value - _time.TimeSinceLastFrameSeconds(); left > 0) {
            weapon.ReplaceShotDelay({left});
        } else {
            weapon.RemoveShotDelay();
            SetTrigger(weapon, true);
        }
    }
}

} // namespace Qel::Lumo::Shared
