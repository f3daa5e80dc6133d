#pragma once

#include <functional>
#include <vector>

#include "base/signal.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

/// Runs the spawn slots: first the roots, then the enrichment and the children of every new entity that was made from a
/// description, until that makes no more. It reads the slots as it runs, so a game mode may still add to them.
class SpawnSystem final : public IExecuteSystem, public ITearDownSystem {
public:
    SpawnSystem(Contexts& contexts, const ServerGamePipeline& slots);
    void Execute() override;
    void TearDown() override { _onCreated.Dispose(); }

private:
    void Complete(ServerEntity& entity) const;

    Contexts& _contexts;
    const ServerGamePipeline& _slots;
    std::vector<Handle<ServerEntity>> _newEntities;
    std::vector<Handle<ServerEntity>> _newRoots;
    Subscription _onCreated;
};

/// Gives the room one entity of its own for each description of a kind, once, as soon as the descriptions are there.
class MetaObjectServerSpawnSystemBase : public ISpawnRootSystem {
public:
    void Execute() final;

protected:
    MetaObjectServerSpawnSystemBase(Contexts& contexts, IEntityIdentityFactory& identityFactory,
                                    const Matcher<MetaEntity>& matcher);

    /// `object` has its owner and identity already.
    virtual void CreateServerObject(const MetaEntity& meta, ServerEntity& object) = 0;

private:
    Contexts& _contexts;
    IEntityIdentityFactory& _identityFactory;
    Group<MetaEntity>& _descriptions;
    bool _isSpawnProcessed = false;
};

/// Gives each new robot one part of a kind, if its template has one. The parts of templates lie in the room's client
/// context as blueprints, where the first client's initial upload put them.
class InitPartOfCharacterBase : public ReactiveSystem<ServerEntity> {
public:
    using PartPredicate = std::function<bool(const ClientEntity& blueprint)>;

protected:
    InitPartOfCharacterBase(Contexts& contexts, const Model::LumoGameConfig& gameConfig, PartPredicate partPredicate);

    virtual void CreatePart(Contexts& contexts, ServerEntity& character, const ClientEntity& blueprint) = 0;

    const Model::LumoGameConfig& GameConfig() const { return _gameConfig; }

private:
    bool Filter(const ServerEntity& entity) const final { return entity.hasCharacter(); }
    void React(EntityBatch<ServerEntity> characters) final;
    const ClientEntity* FindBlueprint(const ServerEntity& character) const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    PartPredicate _partPredicate;
};

} // namespace Qel::Lumo::Shared
