#pragma once

#include "ecs_world/fwd.h"
#include "meta_model/items/slot_number.h"
#include "shared/entities/event_processing.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

/// Makes the weapons of a room.
class SrvWeaponCompanion {
public:
    // What `ActivateByAbility` holds as its slot.
    static constexpr int AbilityWeaponPlayerActivation = 1;
    static constexpr int AbilityWeaponGameLogicActivation = -1;

    SrvWeaponCompanion(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& ids)
        : _contexts(contexts), _gameConfig(gameConfig), _ids(ids) {}

    /// A replicated, loaded weapon in a slot of `parent`. Logs an error and gives null for one that the configuration
    /// or the uploaded descriptions do not know.
    ServerEntity* CreateServerCharacterWeapon(const ServerEntity& parent, const Engine::BlueprintId& weaponId,
                                              int level, const Model::PerkLevels& perksLevels,
                                              Model::SlotNumber slot) const;

private:
    const MetaEntity* FindDefinitions(const Engine::BlueprintId& weaponId) const;
    void LinkToAbility(ServerEntity& weapon, const Engine::BlueprintId& characterId, Model::SlotNumber slot) const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    IEntityIdentityFactory& _ids;
};

/// Makes each requested weapon, and beside it a shadow that keeps the state it began with.
class ServerWeaponCreateSystem final : public EventSystem<WeaponSpawnRequestComponent> {
public:
    ServerWeaponCreateSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& ids);

private:
    void OnEvent(const WeaponSpawnRequestComponent& request) override;

    ServerContext& _server;
    SrvWeaponCompanion _weapons;
};

/// Gives a spawned entity the weapons that are built into its template.
class ServerWeaponCreatePipelineSystem final : public ISpawnChildrenSystem {
public:
    ServerWeaponCreatePipelineSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                     IEntityIdentityFactory& ids);
    void Execute(ServerEntity& root) override;

private:
    MetaContext& _meta;
    SrvWeaponCompanion _weapons;
};

} // namespace Qel::Lumo::Shared
