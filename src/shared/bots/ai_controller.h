#pragma once

#include "base/handle.h"
#include "ecs_world/fwd.h"
#include "meta_engine/model/bundle.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

class IResourceContextManager;

/// What a controller drives, and with what.
struct AiSetup {
    Shared::Contexts* Contexts = nullptr;
    Handle<ClientEntity> Entity;
    const Model::LumoGameConfig* GameConfig = nullptr;
    /// Values with which a bot's predefined drop team tunes its behaviour.
    Engine::BundleSnapshot CustomData;
    /// Keeps the controller's template loaded; empty when it has none of its own.
    Shared::ResourceHolder ResourceHolder;
};

/// Drives one entity by writing its input and aim. Every client has one for each bot, but only the client that the
/// server named as the bot's brain enables and ticks it.
class IAiController {
public:
    virtual ~IAiController() = default;

    virtual void InitializeAi(AiSetup setup) = 0;
    virtual const AiSetup& Setup() const = 0;
    virtual bool IsAiEnabled() const = 0;
    virtual void EnableAi() = 0;
    virtual void DisableAi() = 0;
    /// `time` is the seconds since the previous tick.
    virtual void UpdateAi(float time) = 0;
};

class IAiBehaviourFactory {
public:
    virtual ~IAiBehaviourFactory() = default;

    virtual IAiController& CreateController(const std::string& aiName, ClientEntity& entity) = 0;
    virtual void DestroyController(IAiController& controller) = 0;
};

/// Makes controllers from the templates of the battle's resources.
class AiEngineBehaviourFactory final : public IAiBehaviourFactory {
public:
    AiEngineBehaviourFactory(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                             IResourceContextManager& resources)
        : _contexts(contexts), _gameConfig(gameConfig), _resources(resources) {}

    IAiController& CreateController(const std::string& aiName, ClientEntity& entity) override;
    void DestroyController(IAiController& controller) override;

private:
    Engine::BundleSnapshot CustomDataOf(const ClientEntity& entity) const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    IResourceContextManager& _resources;
};

} // namespace Qel::Lumo::Shared
