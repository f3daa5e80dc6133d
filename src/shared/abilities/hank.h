#pragma once

#include "meta_model/items/abilities/combat_abilities.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"
#include "shared/motion/move_behaviour.h"

namespace Qel::Lumo::Shared {

// Hank plants its robot for `stopTime` seconds, then gives it a shield of extra hit points and a speed factor for
// `duration`. Its client holds the robot still; the server times it, makes the shield, and ends it early once the
// shield is empty. The cooldown starts at the end.

struct ServerGamePipeline;
struct ClientGameBuilder;

class HankAbilityBehavior final : public IAbilityBehaviour, public IAbilityUseOnClientCallback {
public:
    static HankAbilityBehavior& Instance();

    /// Only from the ground, and not while it prepares.
    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    void EmbedToCharacter(const Model::LumoGameConfig& gameConfig, Contexts& contexts, ClientEntity& character,
                          ClientEntity& ability) const override;
    void Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) override;
};

/// Holds the robot still while its Hank prepares, and hands it back to its walking when the time is up.
class HankPreparingMoveBehaviour final : public IPhysicsMoveBehaviour {
public:
    explicit HankPreparingMoveBehaviour(ClientEntity* ability);

    PhysicsImmunityKind Immunity() const override { return PhysicsImmunityKind::Speed; }
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) override;

private:
    Ref<ClientEntity> _ability;
};

class HankAbilityFactory final : public AbilityFactoryBase<Model::Hank> {
public:
    CooldownDescription ServerCreateCooldown(const AbilityFactoryServerContext& context) const override;
    void ServerEnrichAbility(const AbilityFactoryServerContext& context) const override;
    IAbilityBehaviour& ClientCreateAbilityBehaviour(const AbilityFactoryClientContext&) const override {
        return HankAbilityBehavior::Instance();
    }
    void ClientEnrichAbility(const AbilityFactoryClientContext& context) const override;
};

/// A Hank on a robot's template, with its numbers.
class HankEngineAbilityDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    float duration = 10;
    float cooldown = 15;
    float stopTime = 3;
    int temporaryHp = 10000;
    float speedFactor = 1.5F;

    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return HankAbilityBehavior::Instance(); }
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;
};

namespace ServerHankAbilityGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          ServerGamePipeline& pipeline);

}

namespace ClientHankAbilityGameModule {

void Init(Contexts& contexts, ClientGameBuilder& gameBuilder);

}

} // namespace Qel::Lumo::Shared
