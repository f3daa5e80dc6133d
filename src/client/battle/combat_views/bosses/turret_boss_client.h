#pragma once

#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/systems.h"
#include "shared/damage/boss_settings.h"
#include "shared/foundation/resource_handles.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/meta_load.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {
class IAiBehaviourFactory;
class IAreaDamageService;
class IResourceContextManager;
class ITimeService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

// The turret boss on a client: its description from the map, its mirror with its brain, its waking, the marks on
// the robots that it aims at, and its death, whose explosion this client deals as it deals its own hits.

/// Describes each boss of the map's scene, for the room.
class BigTurretBossClientLoadDataSystem final : public IMetaLoadRootsSystem {
public:
    BigTurretBossClientLoadDataSystem(const SceneWorld& world, IResourceContextManager& resources)
        : _world(world), _resources(resources) {}
    ~BigTurretBossClientLoadDataSystem() override;

    void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) override;

private:
    const SceneWorld& _world;
    IResourceContextManager& _resources;
    std::vector<ResourceHolder> _weapons;
};

/// Makes the boss's client entity, with its model and its brain, once the room has it.
class BigTurretBossClientSpawnSystem final : public ReactiveSystem<ServerEntity> {
public:
    BigTurretBossClientSpawnSystem(Contexts& contexts, IAiBehaviourFactory& aiBehaviourFactory);

private:
    bool Filter(const ServerEntity& entity) const override;
    void React(EntityBatch<ServerEntity> entities) override;

    Contexts& _contexts;
    IAiBehaviourFactory& _aiBehaviourFactory;
};

/// Tells the map's hook when the boss wakes.
class BossActivationClientSystem final : public ReactiveSystem<ServerEntity> {
public:
    BossActivationClientSystem(Contexts& contexts, const ITimeService& time);

private:
    bool Filter(const ServerEntity& entity) const override;
    void React(EntityBatch<ServerEntity> entities) override;

    Group<ClientEntity>& _handlers;
    const ITimeService& _time;
};

/// Plays the boss's death: its animation and blast area, then the explosion and its damage.
class BossDeathClientSystem final : public IExecuteSystem {
public:
    BossDeathClientSystem(Contexts& contexts, const Model::LumoGameConfig& config, const ITimeService& time,
                          IAreaDamageService& areaDamage);
    void Execute() override;

private:
    void Step(ServerEntity& boss, float now);
    void SetBlastArea(const std::string& objectId, int stateHash);
    void Explode(const ServerEntity& boss, const IBigTurretBossSettings& settings);

    Contexts& _contexts;
    const Model::LumoGameConfig& _config;
    const ITimeService& _time;
    IAreaDamageService& _areaDamage;
    Group<ServerEntity>& _bosses;
    Group<ClientEntity>& _cleanUps;
    std::vector<ServerEntity*> _reusable;
    std::vector<ClientEntity*> _reusableCleanUps;
};

/// Shows or hides the mark on a robot as the boss takes aim at it or leaves it.
class BossTargetingClientSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit BossTargetingClientSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& entity) const override;
    void React(EntityBatch<ServerEntity> entities) override;

    ClientContext& _client;
};

namespace BigTurretBossClientGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IAiBehaviourFactory& aiBehaviourFactory,
          ClientGameBuilder& builder, const ITimeService& timeService, IAreaDamageService& aoeHitResolver,
          const SceneWorld& world, IResourceContextManager& resources);

} // namespace BigTurretBossClientGameModule

} // namespace Qel::Lumo::Client
