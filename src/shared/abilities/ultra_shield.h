#pragma once

#include "meta_model/items/abilities/combat_abilities.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"
#include "shared/simulation/meta_load.h"

namespace Qel::Lumo::Shared {

// The ultra shield makes its robot invulnerable for a time. When that ends, the weapon of its slot fires once and its
// cooldown begins.

struct ServerGamePipeline;

class UltraShieldAbilityFactory final : public AbilityFactoryBase<Model::UltraShield> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext& context) const override;
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// An ultra shield on a robot's template. The table of a configured one overrides its seconds.
class UltraShieldAbility final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    float duration = 5;
    float cooldown = 10;

    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override;
    /// It has a loader of its own.
    const ComponentType* EnrichMetaData(ClientEntity&) const override { return nullptr; }
};

/// Adds a robot's ultra shield to its description.
class UltraShieldClientLoadMetaSystem final : public IMetaLoadNestedDataSystem {
public:
    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity& rootEntity,
                        SceneObject& rootSource) override;
};

namespace UltraShieldServerGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          ServerGamePipeline& pipeline);

}

namespace UltraShieldClientGameModule {

void Init(Contexts& contexts, ClientGameBuilder& gameBuilder);

}

} // namespace Qel::Lumo::Shared
