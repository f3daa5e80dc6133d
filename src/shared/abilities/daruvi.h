#pragma once

#include "meta_model/items/abilities/combat_abilities.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"
#include "shared/views/view_variants.h"

namespace Qel::Lumo::Shared {

// Daruvi makes its robot the centre of a growing damage zone for a time. Once a second the room hurts every enemy that
// the clients report inside it and heals the robot by a share for each; those inside are slowed, and the robot pays
// with damage of its own. The clients' sightings are made by the damage feature's tracking system.

struct DaruviAbilityComponent;
class ITimeService;
struct ServerGamePipeline;
struct ClientGameBuilder;

namespace DaruviAbilityUtils {

/// Between the settings that `min` and `max` pick, by how much of its health the owner has lost: `min` at full health,
/// `max` at or below `minHealthPercent` of it.
float GetValueBasedOnOwnerHitPoints(const ServerEntity& owner, const DaruviAbilityComponent& ability,
                                    float (*min)(const DaruviAbilityComponent&),
                                    float (*max)(const DaruviAbilityComponent&));

/// The damage of one pulse: to the nearest whole, halves to even, and the least integer for an infinite one.
std::int32_t PulseDamage(float zoneDamage);

} // namespace DaruviAbilityUtils

class DaruviAbilityBehaviour final : public IAbilityBehaviour {
public:
    static DaruviAbilityBehaviour& Instance();
};

class DaruviAbilityFactory final : public AbilityFactoryBase<Model::DaruviAbility> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return DaruviAbilityBehaviour::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// A Daruvi on a robot's template: its numbers when it has no table, and the pivot at the zone's centre.
class DaruviEngineAbilityDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    float duration = 5;
    float cooldown = 15;
    float selfDamageTickTime = 0;
    std::uint32_t selfDamageAmountPerTick = 0;
    float minHealthPercent = 0.3F;
    float damageZoneHeight = 4;
    float damageZoneRadius = 75;
    float damageZoneRadiusSpeed = 50;
    float damageZoneDamage = 5000;
    float speedFactor = 0.8F;
    float vampiringFactor = 1;
    ViewVariantSettings hitVfx;
    Ref<SceneObject> damageZonePivot;

    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return DaruviAbilityBehaviour::Instance(); }
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;
};

namespace ServerDaruviAbilityGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          const ITimeService& timeService, ServerGamePipeline& pipeline);

}

namespace ClientDaruviAbilityGameModule {

/// The sightings are the damage feature's, and the order adds them beside these.
void Init(Contexts& contexts, ClientGameBuilder& gameBuilder);

} // namespace ClientDaruviAbilityGameModule

} // namespace Qel::Lumo::Shared
