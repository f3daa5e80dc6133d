/*
 * Creates the frame's input entity and has the registered behaviours fill it, lets the screens add
 * their requests, and destroys the input entities in the cleanup phase. While the connection is
 * lost the update creates no entity, though the behaviours' cleanup still runs.
 */
#include "client/battle/game/input_manager.h"

#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/input/input_components.h"
#include "shared/netcode/connection_quality.h"

namespace Qel::Lumo::Client {

InputManager::InputManager(InputConfig config, Contexts& contexts) : _contexts(contexts), _config(config) {
    if (config.InputType != InputType::Computer && config.InputType != InputType::Mobile) {
        throw LumoException(Format("Unexpected input type (input_type={0})", static_cast<int>(config.InputType)));
    }
}

int InputManager::RegisterInputService(std::shared_ptr<IInputService> service) {
    // The map iterates by ascending id and the counter only grows, which is what makes
    // registration order the running order.
    _inputServices.emplace(_counter, std::move(service));
    return _counter++;
}

void InputManager::Execute() {
    InputEntity& input = _contexts.input().CreateEntity();
    // Added before the pause check, so a paused frame still has all three events, at their
    // defaults.
    input.AddUpdatePlayerInputEvent({});
    input.AddUpdatePlayerAbilityInputEvent({});
    input.AddUpdatePlayerPetalsInputEvent({});
    if (_isPaused) {
        return;
    }
    for (const auto& [id, service] : _inputServices) {
        service->Execute();
    }
}

void InputManager::Cleanup() {
    for (const auto& [id, service] : _inputServices) {
        service->Cleanup();
    }
}

void InputUpdateSystem::Execute() {
    if (_connectionQuality.IsConnected()) {
        _inputManager.Execute();
    }
}

void ClientPollInputEventsSystem::Execute() {
    _provider.PollEventsTo(_contexts.input());
}

void ClientDestroyInputEventsSystem::Cleanup() {
    _contexts.input().DestroyAllEntities();
}

} // namespace Qel::Lumo::Client
