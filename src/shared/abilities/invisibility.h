#pragma once

#include "meta_model/items/abilities/combat_abilities.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"

namespace Qel::Lumo::Shared {

// Invisibility is a toggle in two phases. In the first, shots and hits do not end it, and its robot's client holds the
// weapons and the button still; in the second, a shot of the robot ends it by choice, and a kinetic hit interrupts it.
// A weapon that the ability fires stays silent while the robot holds it, and fires once as it is left by choice.

struct InvisibilityAbilityComponent;
struct ServerGamePipeline;
struct ClientGameBuilder;

namespace InvisibilityAbilityComponentCompanion {

/// Seconds of both phases.
float TimeTillAutoDeactivation(const InvisibilityAbilityComponent& invisibilityAbility);

} // namespace InvisibilityAbilityComponentCompanion

class InvisibilityAbilityBehaviour final : public IAbilityBehaviour, public IAbilityUseOnClientCallback {
public:
    static InvisibilityAbilityBehaviour& Instance();

    /// Holds the robot's weapons and button for the first phase, on the client that runs it.
    void Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) override;
};

class InvisibilityAbilityFactory final : public AbilityFactoryBase<Model::InvisibilityAbility> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return InvisibilityAbilityBehaviour::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// An invisibility on a robot's template, with its seconds.
class InvisibilityEngineAbilityDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    float activationDelay = 0;
    float firstDuration = 0;
    float secondDuration = 0;

    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return InvisibilityAbilityBehaviour::Instance(); }
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;
};

namespace ServerInvisibilityAbilityGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          ServerGamePipeline& pipeline);

}

namespace ClientInvisibilityAbilityGameModule {

void Init(Contexts& contexts, ClientGameBuilder& gameBuilder);

}

} // namespace Qel::Lumo::Shared
