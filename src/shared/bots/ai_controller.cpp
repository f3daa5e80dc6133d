/*
 * Makes a bot's controller from a named template in the battle resources, and takes it down again.
 * The asset holder travels in the controller's setup, which is how DestroyController can release
 * what CreateController acquired.
 */
#include "shared/bots/ai_controller.h"

#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/resources.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {

IAiController& AiEngineBehaviourFactory::CreateController(const std::string& aiName, ClientEntity& entity) {
    // Read before the asset is acquired, so a failure in the lookup leaves nothing to release.
    const Engine::BundleSnapshot customData = CustomDataOf(entity);
    const auto asset = _resources.GetAsset<SceneObject>(aiName, ResourcesContextsMap::Battle);
    SceneObject& object = asset.Value().World().Instantiate(asset.Value());
    try {
        auto* controller = object.Find<IAiController>();
        if (!controller) {
            throw ArgumentNullException("IAiController can't be null.");
        }
        controller->InitializeAi({&_contexts, entity, &_gameConfig, customData, asset});
        return *controller;
    } catch (...) {
        // Covers a template without a controller as well as an InitializeAi that throws: the
        // caller gets no controller to destroy, so both are undone here.
        object.Destroy();
        _resources.ReleaseAssetHolder(asset);
        throw;
    }
}

void AiEngineBehaviourFactory::DestroyController(IAiController& controller) {
    // The holder is read through the controller, so this comes before its object is destroyed.
    _resources.ReleaseAssetHolder(controller.Setup().ResourceHolder);
    if (const auto* component = dynamic_cast<SceneComponent*>(&controller)) {
        component->Object().Destroy();
    }
}

Engine::BundleSnapshot AiEngineBehaviourFactory::CustomDataOf(const ClientEntity& entity) const {
    const ServerEntity* actor = entity.hasOwnerId() ? _contexts.server().FindActor(entity.ownerId().Value) : nullptr;
    if (!actor || !actor->hasBot() || !actor->bot().dropTeamName) {
        return {};
    }
    return _gameConfig.PredefinedDropTeams.at(*actor->bot().dropTeamName).CustomData;
}

} // namespace Qel::Lumo::Shared
