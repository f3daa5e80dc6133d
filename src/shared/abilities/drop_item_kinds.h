#pragma once

#include "meta_model/items/abilities/drop_item_abilities.h"
#include "shared/abilities/drop_items.h"
#include "shared/loadout/ability_factory.h"

namespace Qel::Lumo::Shared {

/// The settings that every drop item's table gives, for the robot's level and perks.
DropItemAbilityComponent DropItemSettings(const auto& balance) {
    return {.hitPoints = balance.Get([](auto& row) { return row.HitPoints; }),
            .canBeAttackedByAlly = balance.Get([](auto& row) { return row.CanBeAttackedByAlly; }),
            .spawnDelay = balance.Get([](auto& row) { return row.SpawnDelay; }),
            .assetName = balance.Get([](auto& row) { return row.AssetName; }),
            .lifeTime = balance.Get([](auto& row) { return row.LifeTime; }),
            .forwardDist = balance.Get([](auto& row) { return row.ForwardDist; }),
            .minForwardDist = balance.Get([](auto& row) { return row.MinForwardDist; }),
            .maxHeight = balance.Get([](auto& row) { return row.MaxHeight; }),
            .downDist = balance.Get([](auto& row) { return row.DownDist; })};
}

// The turret and the wall: their factories, the room's spawns and what the client adds to its copies.

/// A turret with weapons of its own, which its owner's client aims and fires.
class TurretAbilityFactory final : public AbilityFactoryBase<Model::TurretAbility> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext& context) const override;
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// A wall with health, which may stop the shots of one team only.
class WallShieldAbilityFactory final : public AbilityFactoryBase<Model::WallShieldAbility> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext& context) const override;
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

class ServerSpawnDropItemTurretSystem final : public ServerSpawnDropItemKindSystem {
public:
    ServerSpawnDropItemTurretSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentity,
                                    const ITimeService& timeService);

private:
    void Spawn(const ServerEntity& actor, const ServerEntity& ability, const SpawnRequest& request) override;
};

/// Earlier walls of the same player stay.
class ServerSpawnDropItemWallShieldSystem final : public ServerSpawnDropItemKindSystem {
public:
    ServerSpawnDropItemWallShieldSystem(Contexts& contexts, IEntityIdentityFactory& entityIdentity,
                                        const ITimeService& timeService);

private:
    void Spawn(const ServerEntity& actor, const ServerEntity& ability, const SpawnRequest& request) override;
};

/// Gives the client's copy of a turret its tower and its first aim, straight ahead.
class ClientSpawnDropItemTurretSystem final : public ReactiveSystem<ServerEntity> {
public:
    static constexpr float ForwardDist = 100; ///< metres ahead of the first aim point

    explicit ClientSpawnDropItemTurretSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& mirror) const override;
    void React(EntityBatch<ServerEntity> mirrors) override;

    Contexts& _contexts;
};

/// A turret on a robot's template.
class DropItemTurretAbilityDescription final : public EngineAbilityBase {
public:
    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override;
    bool IsMountable() const override { return true; }
    const ComponentType* EnrichMetaData(ClientEntity&) const override { return nullptr; }
};

/// A wall on a robot's template, whose settings travel to the room.
class DropItemWallShieldAbilityDescription final : public EngineAbilityBase {
public:
    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override;
    bool IsMountable() const override { return true; }
    const IAbilityAssetFactory* AssetFactory() const override { return &_assets; }
    const IAbilitySettings* AbilitySettings() const override;
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;

private:
    DropItemDescriptionFields _fields;
    mutable ReusableDropItemWallShieldAbilitySettings _settings;
    DropItemAbilityAssetFactory _assets;
};

} // namespace Qel::Lumo::Shared
