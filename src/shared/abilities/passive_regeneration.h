#pragma once

#include "shared/abilities/perk_components.h"
#include "shared/abilities/template_abilities.h"
#include "shared/loadout/ability_description.h"

namespace Qel::Lumo::Shared {

/// On a robot's template: the robot heals itself, up to the top of the health segment that it is in. The configuration
/// overrides these numbers.
class HealthRegenerationPassiveAbility final : public SceneComponent, public IAbilityPassive {
public:
    void Describe(Fields& fields) override;
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;

private:
    HealthRegenerationPassiveAbilityComponent _settings{
        .regenerateTickTime = 1, .regenerateHitPointsPerTick = 25, .regenerationSegments = 5};
};

class ServerCreateHealthRegenerationPassiveAbilitySystem final : public InitCharacterAbilityBase {
public:
    ServerCreateHealthRegenerationPassiveAbilitySystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                       IEntityIdentityFactory& idFactory);

private:
    void InitAbility(Contexts& contexts, ServerEntity& character, ServerEntity& ability,
                     const ClientEntity& blueprint) override;
};

} // namespace Qel::Lumo::Shared
