#pragma once

#include "shared/loadout/ability_description.h"
#include "shared/loadout/ability_factory.h"

namespace Qel::Lumo::Shared {

// The swarm sends each drone of its slot once at a target of its own among the enemies near the robot, after a delay.
// Each drone that fires lengthens the cooldown, and each hit that a drone lands heals the robot after a while. It
// exists only on robots' templates.

class ITimeService;
struct ServerGamePipeline;
struct ClientGameBuilder;

class SwarmClientAbilityBehaviour final : public IAbilityBehaviour, public IAbilityUseOnClientCallback {
public:
    static SwarmClientAbilityBehaviour& Instance();

    /// Not while a volley of it is under way.
    bool IsAbilityCanBeUsed(Contexts& contexts, ClientEntity& character, ClientEntity& ability) const override;
    void Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) override;
};

/// A swarm on a robot's template. Radii in metres; the health it restores per drone hit.
class SwarmAbilityDescription final : public EngineAbilityBase, public IAbilitySerializationV2 {
public:
    float activationDelay = 1;
    float targetingRadius = 100;
    float targetingHeight = 100;
    Ref<SceneObject> targetingPivot;
    int restoreHealthAbsolute = 0;
    float restoreHealthPercent = 2;
    float restoreHealthDelay = 2;
    float cooldownPerTarget = 5;

    void Describe(Fields& fields) override;

    const AbilityId& Id() const override;
    IAbilityBehaviour& Behaviour() const override { return SwarmClientAbilityBehaviour::Instance(); }
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;
};

namespace SwarmServerGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          const ITimeService& timeService, ServerGamePipeline& pipeline);

}

namespace SwarmClientGameModule {

void Init(Contexts& contexts, ClientGameBuilder& builder);

}

} // namespace Qel::Lumo::Shared
