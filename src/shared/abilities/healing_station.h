#pragma once

#include "base/ordered_map.h"
#include "meta_model/items/abilities/drop_item_abilities.h"
#include "shared/abilities/drop_items.h"
#include "shared/foundation/log.h"
#include "shared/loadout/ability_factory.h"

namespace Qel::Lumo::Shared {

// A healing station heals the damaged robots of its owner's team in its zone, from a pool of points. The client that
// controls it lists who stands there; the room heals them and ends the station when the pool is spent. A player has
// one station at a time.

/// What a template's healing station heals with.
class IDropItemHealingStationAbilitySettings : public IDropItemAbilitySettings {
public:
    virtual std::uint32_t PoolAmount() const = 0;
    virtual std::uint32_t HealingPerTickAmount() const = 0;
    virtual float HealingTickInterval() const = 0; ///< seconds
    virtual float ZoneRadius() const = 0;          ///< metres
    virtual float ZoneHeight() const = 0;          ///< metres
};

class ReusableDropItemHealingStationAbilitySettings final
    : public ReusableDropItemSettings<IDropItemHealingStationAbilitySettings> {
public:
    std::uint32_t PoolAmount() const override { return poolAmount; }
    std::uint32_t HealingPerTickAmount() const override { return healingPerTickAmount; }
    float HealingTickInterval() const override { return healingTickInterval; }
    float ZoneRadius() const override { return zoneRadius; }
    float ZoneHeight() const override { return zoneHeight; }

    std::uint32_t poolAmount = 0;
    std::uint32_t healingPerTickAmount = 0;
    float healingTickInterval = 0;
    float zoneRadius = 0;
    float zoneHeight = 0;
};

class HealingStationAbilityFactory final : public AbilityFactoryBase<Model::HealingStationAbility> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext& context) const override;
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// Usable where the navigation mesh reaches, on the line of the robot's view.
class DropItemHealingStationAbilityBehavior final : public DropItemAbilityBehavior {
public:
    static constexpr float MaxNavMeshSearchDistance = 10;

    static DropItemHealingStationAbilityBehavior& Instance();

    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    const ComponentType* EnrichActivationParameters(Contexts& contexts, ClientEntity& character,
                                                    ClientEntity& ability) const override;

    static bool GetPoint(const DropItemCasts& casts, Vector3 charPosition, Vector3 desiredPosition,
                         float minForwardDist, float maxForwardDist);
    /// Only whether the mesh has a point there.
    static bool FindPositionOnHorizontalSurface(const DropItemCasts& casts, Vector3 desiredPos, Vector3 charPos,
                                                float distance);
};

/// The drop-item settings and then the station's own.
class DropItemHealingStationAbilityAssetFactory final : public DropItemAbilityAssetFactory {
public:
    void CreateServer(ServerContext& serverContext, ServerEntity& abilityEntity, ReplicationComponent& replication,
                      ByteSpan settingsBuffer) const override;
    Bytes SerializeForServer(const IAbilitySettings& settings) const override;
};

/// A healing station on a robot's template.
class DropItemHealingStationAbilityDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override;
    bool IsMountable() const override { return true; }
    const IAbilityAssetFactory* AssetFactory() const override { return &_assets; }
    const IAbilitySettings* AbilitySettings() const override;
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;

private:
    DropItemDescriptionFields _fields;
    std::uint32_t _poolAmount = 0;
    std::uint32_t _healingPerTickAmount = 0;
    float _healingTickInterval = 0;
    float _zoneRadius = 0;
    float _zoneHeight = 0;
    mutable ReusableDropItemHealingStationAbilitySettings _settings;
    DropItemHealingStationAbilityAssetFactory _assets;
};

/// Places a player's station, once the earlier one is gone.
class ServerSpawnDropItemHealingStationSystem final : public ServerSpawnDropItemKindSystem {
public:
    ServerSpawnDropItemHealingStationSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentity,
                                            const ITimeService& timeService);

private:
    void Spawn(const ServerEntity& actor, const ServerEntity& ability, const SpawnRequest& request) override;
    void RemoveOldStation(RukActorId actorId) const;
};

/// Once a second, gives each robot that a station lists a regeneration that draws on the station's pool, and takes it
/// from those who have left the list.
class ServerHealingStationTargetTrackerSystem final : public IExecuteSystem {
public:
    static constexpr float Delay = 1; ///< seconds between two checks

    ServerHealingStationTargetTrackerSystem(Contexts& contexts, const ITimeService& timeService);
    void Execute() override;

private:
    void UpdateStation(const ServerEntity& station);
    void AddNewTargets(RukActorId stationOwnerId, RukEntityId stationId, std::uint32_t healingPerTickAmount,
                       float interval);
    void RemoveLostTargets();
    bool HasRegenerationTarget(std::uint32_t targetId) const;
    bool IsCurrentTargetContains(std::uint32_t target) const;
    void FillRegenerationList(std::uint32_t targetId);
    /// The list at the station's previous check, which belongs to the room: an upload replaces the component.
    std::vector<std::uint32_t>& GetLastTargetList(RukEntityId stationId) { return _lastLists[stationId]; }
    void ForgetRemovedStations();

    const Logger _log{"Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.DropItem.DropItemHealingStation."
                      "ServerHealingStationTargetTrackerSystem"};
    ServerContext& _server;
    const ITimeService& _time;
    Group<ServerEntity>& _stations;
    float _delay = Delay;
    OrderedMap<RukEntityId, std::vector<std::uint32_t>> _lastLists;
    std::vector<std::uint32_t> _currentTargets;
    std::vector<std::uint32_t> _lastTargets;
    std::vector<ServerEntity*> _entities;     ///< the station's regeneration entities
    std::vector<ServerEntity*> _regeneration; ///< those of one target
};

/// Completes the client's copy of a station. The client that controls it reports who stands in its zone; that is its
/// owner's, or for a bot's station the client that runs the bot.
class ClientSpawnDropItemHealingStationSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ClientSpawnDropItemHealingStationSystem(Contexts& contexts);

    /// Whether the station is this actor's to report on.
    static bool IsControlledBy(const ServerEntity& station, const Contexts& contexts, RukActorId actorId);

private:
    bool Filter(const ServerEntity& mirror) const override;
    void React(EntityBatch<ServerEntity> mirrors) override;

    Contexts& _contexts;
};

} // namespace Qel::Lumo::Shared
