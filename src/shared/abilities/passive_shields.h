#pragma once

#include "shared/abilities/shield_components.h"
#include "shared/foundation/identities.h"
#include "shared/loadout/ability_description.h"

namespace Qel::Lumo::Shared {

// Two pools of hit points that are drained before a robot's health. A robot has one only if its template says so.

class ITimeService;
struct ServerGamePipeline;

/// A shield that is always up, and refills when its robot has not been hit for a while. The configuration overrides
/// these numbers.
class SelfEnergyShieldDescription final : public SceneComponent, public IAbilityPassive {
public:
    void Describe(Fields& fields) override;
    const ComponentType* EnrichMetaData(ClientEntity& metaDataHolder) const override;

private:
    SelfEnergyShieldComponent _settings;
};

namespace ServerSelfEnergyShieldGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          ServerGamePipeline& pipeline);

}

/// The shield of `PassiveShieldSettings`: up while its robot stands still, and never refilled.
namespace ServerPassiveShieldGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          const ITimeService& time, ServerGamePipeline& pipeline);

}

} // namespace Qel::Lumo::Shared
