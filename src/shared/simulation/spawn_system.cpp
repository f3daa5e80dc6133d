/*
 * Fills in server entities after they are created. SpawnSystem queues each new entity through an
 * event, runs the root systems, then works the queue off in waves, enriching entities from their
 * meta entity and letting child systems add more. MetaObjectServerSpawnSystemBase creates one
 * server object for each matching description, once. InitPartOfCharacterBase reacts to added
 * characters and builds a part from a matching client blueprint.
 */
#include "shared/simulation/spawn_system.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Meta.InitPartOfCharacterBase");

// Walks the context's component table, so the names come in table order, not in the order the
// components were added.
std::string ListComponents(const Entity& entity) {
    std::vector<std::string_view> names;
    for (const ComponentType* type : entity.Owner().Info().componentTypes) {
        if (entity.HasComponent(entity.IndexOf(*type))) {
            names.push_back(type->RecordName());
        }
    }
    return Join(",", names);
}

} // namespace

// The handler only queues the entity, as its components are added after CreateEntity returns;
// metaRef is looked at later, in Execute. It captures this, so the system must stay at its address
// while subscribed.
SpawnSystem::SpawnSystem(Contexts& contexts, const ServerGamePipeline& slots)
    : _contexts(contexts), _slots(slots), _onCreated(contexts.server().OnEntityCreated.Subscribe(
                                              [this](ServerEntity& entity) { _newEntities.emplace_back(entity); })) {}

void SpawnSystem::Execute() {
    for (const auto& system : _slots.spawnRoots) {
        system->Execute();
    }
    // Completing an entity can create others, which land in _newEntities while _newRoots is being
    // walked. If one root spawns two children, the second pass takes those two, and the loop ends
    // once a pass adds none. Without the clear, the swap would put finished handles back in the
    // queue and the loop would not end.
    while (!_newEntities.empty()) {
        _newRoots.clear();
        _newRoots.swap(_newEntities);
        for (const Handle<ServerEntity>& entity : _newRoots) {
            // An entity with no metaRef by now is dropped from the queue, not kept for a later
            // frame.
            if (entity && entity->hasMetaRef()) {
                Complete(*entity);
            }
        }
    }
}

void SpawnSystem::Complete(ServerEntity& entity) const {
    if (MetaEntity* meta = _contexts.meta().GetEntityWithMetaId(entity.metaRef().value)) {
        for (const auto& system : _slots.spawnEnrich) {
            system->EnrichEntity(_contexts, *meta, entity);
        }
    }
    // Runs after enrichment, so child systems see the enriched entity; they also run when no meta
    // entity was found.
    for (const auto& system : _slots.spawnChildren) {
        system->Execute(entity);
    }
}

MetaObjectServerSpawnSystemBase::MetaObjectServerSpawnSystemBase(Contexts& contexts,
                                                                 IEntityIdentityFactory& identityFactory,
                                                                 const Matcher<MetaEntity>& matcher)
    : _contexts(contexts), _identityFactory(identityFactory), _descriptions(contexts.meta().GetGroup(matcher)) {}

void MetaObjectServerSpawnSystemBase::Execute() {
    // The count is tested first, so an empty meta context leaves the flag unset and a later call
    // tries again. After the first real pass, descriptions added later spawn nothing.
    if (_contexts.meta().Count() == 0 || std::exchange(_isSpawnProcessed, true)) {
        return;
    }
    for (const MetaEntity& meta : _descriptions) {
        ServerEntity& object = _contexts.server().CreateEntity();
        object.AddOwnerId({RukActorId::System});
        object.AddEntityIdentity({_identityFactory.Next()});
        CreateServerObject(meta, object);
    }
}

InitPartOfCharacterBase::InitPartOfCharacterBase(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                 PartPredicate partPredicate)
    : ReactiveSystem(contexts.server(), ServerMatcher::Character.Added()), _contexts(contexts), _gameConfig(gameConfig),
      _partPredicate(std::move(partPredicate)) {}

void InitPartOfCharacterBase::React(EntityBatch<ServerEntity> characters) {
    for (ServerEntity& character : characters) {
        const ClientEntity* blueprint = FindBlueprint(character);
        if (blueprint == nullptr) {
            continue;
        }
        CreatePart(_contexts, character, *blueprint);
        // The component list is built before Debug is entered, so this check saves the walk when
        // debug logging is off.
        if (Log.IsDebugEnabled()) {
            Log.Debug("Part of character created (game_id={0},actor_id={1},character_meta_id={2},entity=[{3}])",
                      _contexts.server().game().id, character.ownerId().Value, character.character().id,
                      ListComponents(*blueprint));
        }
    }
}

const ClientEntity* InitPartOfCharacterBase::FindBlueprint(const ServerEntity& character) const {
    const Engine::BlueprintId& id = character.character().id;
    // Blueprints are looked up by the character's AssetRemap if it has one, else by its own id.
    // The first that the predicate accepts wins; with none, React skips the character.
    for (const ClientEntity& blueprint : _contexts.client().GetEntitiesWithMetaPartOf(
             _gameConfig.Characters.at(id)->AssetRemap.GetOrElse(id.Value()))) {
        if (_partPredicate(blueprint)) {
            return &blueprint;
        }
    }
    return nullptr;
}

} // namespace Qel::Lumo::Shared
