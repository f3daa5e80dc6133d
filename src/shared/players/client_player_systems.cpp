/*
 * Ties the local player and the robots in view to the server's replicated state. The player's
 * client actor takes over the replication id of its mirror once that arrives, and its input
 * component is refreshed from the input context. Robots are spawned over several executions: the
 * first creates the client twin and starts loading the view, and a later one completes the twin
 * from the loaded view. Between the two, a separate request entity in the client context holds the
 * loading task.
 */
#include "shared/players/client_player_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/camera/camera_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/input/input_components.h"
#include "shared/loadout/character_description.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/view_components.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Character.ClientCharacterSpawnSystem");

}

// Does its work once. Until the server's actor shows up it looks again on each execution, and
// afterwards the flag spares the lookup. The client actor has to exist by the time the mirror
// arrives.
void ClientRegisterActorSystem::Execute() {
    const ServerEntity* mirror = _replicationIdApplied ? nullptr : _contexts.server().FindActor(_playerActorId);
    if (mirror == nullptr) {
        return;
    }
    ClientEntity& actor = *Engine::Ensure::NotNull(_contexts.client().FindActor(_playerActorId), "actor");
    // Taking the id from the mirror gives both sides of the actor the same one.
    actor.ReplaceReplicationId(mirror->replicationId());
    ReplicationUtils::AddReplication(actor);
    _replicationIdApplied = true;
}

ClientApplyPlayerInputSystem::ClientApplyPlayerInputSystem(Contexts& contexts, RukActorId playerActorId)
    : _client(contexts.client()), _input(contexts.input().GetGroup(InputMatcher::UpdatePlayerInputEvent)),
      _playerActorId(playerActorId) {}

// Without an event the previous input stays in force, so a held trigger remains held. Only an
// actor that never had input gets the empty one, which leaves the component present after each
// execution.
void ClientApplyPlayerInputSystem::Execute() {
    ClientEntity& actor = *Engine::Ensure::NotNull(_client.FindActor(_playerActorId), "actor");
    if (const InputEntity* entity = _input.GetSingleEntity()) {
        const UpdatePlayerInputEvent& event = entity->updatePlayerInputEvent();
        actor.ReplaceInput({.MoveDirection = event.Move,
                            .ViewDirection = event.Look,
                            .TriggerPressed = event.Fire,
                            .ReloadPressed = event.Reload,
                            .SwitchTargetLockModePressed = event.SwitchTargetLockMode,
                            .NextTargetPressed = event.NextTarget,
                            .PreviousTargetPressed = event.PreviousTarget,
                            .Ability1Pressed = event.Ability});
    } else if (!actor.hasInput()) {
        actor.AddInput(InputComponent::None);
    }
}

ClientCharacterSpawnSystem::ClientCharacterSpawnSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                       IViewService& viewService,
                                                       const IAbilitiesRegistry& abilitiesRegistry,
                                                       RukActorId localPlayerActorId)
    : _contexts(contexts), _gameConfig(gameConfig), _viewService(viewService),
      _abilities(contexts, gameConfig, abilitiesRegistry),
      _actors(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::SpawnedCharacter))),
      _localPlayerActorId(localPlayerActorId) {}

// The state of a spawn is read from which entities exist: neither twin nor request means loading
// has to start, both mean it is under way, and a twin alone means it is finished. No list of
// pending spawns is kept.
void ClientCharacterSpawnSystem::Execute() {
    bool completedOne = false;
    for (const ServerEntity& actor : _actors) {
        const RukEntityId id = actor.spawnedCharacter().CharacterId;
        const ServerEntity* mirror = _contexts.server().FindEntity(id);
        ClientEntity* character = _contexts.client().FindEntity(id);
        ClientEntity* request = _contexts.client().GetEntityWithViewControllerLoadingRequest(id);
        // The actor can name a character whose own entity is not in the server context; it is
        // tried again on the next execution.
        if (mirror == nullptr) {
            continue;
        }
        if (character == nullptr && request == nullptr) {
            StartLoading(actor, *mirror);
        } else if (character != nullptr && request != nullptr && !completedOne) {
            // Only a successful completion sets the flag, so one robot at most is finished per
            // execution while those still loading do not hold up the others. Starting to load is
            // not limited.
            completedOne = TryComplete(*character, *request);
        }
    }
}

// Fills the twin with what the mirror already knows, so that it has a place and a type while the
// view loads. Health and abilities are missing until TryComplete, because they come from the view.
void ClientCharacterSpawnSystem::StartLoading(const ServerEntity& actor, const ServerEntity& mirror) const {
    const Engine::BlueprintId& blueprintId = mirror.character().id;
    // The view is loaded under the remapped asset name if the configuration has one, otherwise
    // under the blueprint's own id.
    const std::string assetName = _gameConfig.Characters.at(blueprintId)->AssetRemap.GetOrElse(blueprintId.Value());

    ClientEntity& character = CreateTwin(mirror, _contexts);
    character.AddAsset({.Name = assetName, .Group = {}});
    character.AddCharacter(mirror.character());
    character.AddPosition(mirror.position());
    character.AddOrderedDistanceToCamera({});
    if (mirror.hasDirection()) {
        character.AddDirection(mirror.direction());
    }
    if (actor.hasTeam()) {
        character.AddTeam(actor.team());
    }
    character.isAttachCamera(actor.actor().ActorId == _localPlayerActorId);
    // A robot driven from this client, be it the player's own or a bot whose brain runs here,
    // sends its state out. All others are moved by interpolation of what the server sends, and a
    // twin gets just one of the two.
    if (AiCompanion::ControlledBy(mirror, _localPlayerActorId)) {
        ReplicationUtils::AddReplication(character);
    } else {
        ClientInterpolationUtils::AddInterpolation(character);
    }

    auto loading = _viewService.CreateViewAsync(_contexts, character, assetName);
    // The request carries the character's id, by which Execute finds it again. It has to be
    // created in the same pass as the twin, since a twin without a request counts as finished.
    _contexts.client().CreateEntity().AddViewControllerLoadingRequest(
        {mirror.entityIdentity().value, std::move(loading)});
}

bool ClientCharacterSpawnSystem::TryComplete(ClientEntity& character, ClientEntity& request) const {
    // The task is copied out of the component, because the request entity is destroyed below while
    // the result is still needed.
    const auto loading = request.viewControllerLoadingRequest().loadingTask;
    if (!loading.IsCompleted()) {
        return false;
    }
    const RukActorId actorId = character.ownerId().Value;
    const RukEntityId id = character.entityIdentity().value;
    if (loading.Error()) {
        Log.Error(loading.Error(),
                  "Got exception during character spawn.\nActorId: {0}\nCharacterEntityId: {1}\nCharacterId: "
                  "{2}\nEntityInfo: {3}",
                  actorId, id, character.character().id, LogUtils::GetFullInfo(character, _contexts.client()));
        return false;
    }
    // Removing the request is what marks the spawn as finished for Execute, which would otherwise
    // complete the same character again and add its components twice.
    request.Destroy();

    // The loaded view doubles as the source of the robot's hit points and abilities, so a view of
    // another type cannot complete the spawn.
    const auto* description = dynamic_cast<const ICharacterDescription*>(loading.Result().Get());
    if (description == nullptr) {
        throw LumoException(Format("The view of '{0}' does not describe a robot.", character.character().id));
    }
    // Current and maximum health start from the same figure, so the twin appears at full health.
    character.AddHealth({description->HitPoints()});
    character.AddMaxHealth({description->HitPoints()});
    character.isPhysicalDamageAcceptor(true);
    Log.Debug("Spawn character (actor_id={0},entity_id={1},character_type={2})", actorId, id, character.character().id);
    _abilities.Build(character, description->Abilities());
    return true;
}

} // namespace Qel::Lumo::Shared
