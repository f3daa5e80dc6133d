#pragma once

#include <vector>

#include "platform/scene/scene_component.h"
#include "shared/simulation/meta_load.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

// Hermit poison. The hits of a poisoned weapon on one victim add up; at the weapon's threshold they leave a stack on
// the victim, and the stacks of a short while burst together as one instant hit each, scaled by their number, each of
// which then burns on as damage over time. A victim that burns takes no new stacks.

class IAssets;

/// How poison builds up and burns, for the whole game. It is the resource "Abilities/HermitDot".
class HermitDotGlobalSettingsDescription final : public SceneComponent {
public:
    static inline const std::string Path = "Abilities/HermitDot";

    float incomingDamageAccumulationTimeoutSeconds = 0;
    float outgoingInstantDamageDelaySeconds = 0;
    std::vector<float> outgoingInstantDamageCoefficients;
    float dotDurationSeconds = 10;
    float dotTickDurationSeconds = 1;
    float dotPercentFromInstanceDamage = 0.5F;

    void Describe(Fields& fields) override;
};

/// On a weapon's template: the damage that it must deal to one victim to leave a stack.
class HermitDotWeaponDescription final : public SceneComponent {
public:
    std::uint32_t damageAccumulationThreshold = 0;

    void Describe(Fields& fields) override;
};

/// On a robot's template: the damage of each stack that its weapons leave.
class HermitDotCharacterDescription final : public SceneComponent {
public:
    std::uint32_t instantDamageAmount = 0;

    void Describe(Fields& fields) override;
};

/// Puts the global settings into the meta context.
class HermitDotClientLoadGlobalSettingsSystem final : public IMetaLoadRootsSystem {
public:
    explicit HermitDotClientLoadGlobalSettingsSystem(SceneWorld& world) : _world(world) {}
    void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) override;

private:
    SceneWorld& _world;
};

/// Gives the descriptions of poisoned weapons and of their robots their settings.
class HermitDotClientLoadSettingsSystem final : public IMetaLoadNestedDataSystem {
public:
    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity& rootEntity,
                        SceneObject& rootSource) override;
};

/// Copies the settings, at the spawned entity's level, from its description.
class HermitDotServerMetaEnrichWithDotEffectSystem final : public ISpawnEnrichSystem {
public:
    explicit HermitDotServerMetaEnrichWithDotEffectSystem(const Model::LumoGameConfig& gameConfig)
        : _gameConfig(gameConfig) {}
    void EnrichEntity(Contexts& contexts, MetaEntity& meta, ServerEntity& entity) override;

private:
    const Model::LumoGameConfig& _gameConfig;
};

namespace HermitDotServerGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, ServerGamePipeline& pipeline);

}

} // namespace Qel::Lumo::Shared
