#pragma once

#include <map>
#include <memory>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/input/input_events.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
class IGameConnectionQualityService;
}

namespace Qel::Lumo::Client {

/// Writes one share of the player's controls into the frame's input entity.
class IInputService {
public:
    virtual ~IInputService() = default;

    virtual void Execute() = 0;
    /// At the end of every frame, also one without an input entity.
    virtual void Cleanup() {}
};

/// Turns the player's controls into one input entity a frame. The HUD registers the behaviours that fill it.
class InputManager {
public:
    InputManager(InputConfig config, Contexts& contexts);

    const InputConfig& Config() const { return _config; }

    /// Behaviours run in the order of their registration. Returns the id to remove it by.
    int RegisterInputService(std::shared_ptr<IInputService> service);
    /// An unknown id is ignored.
    void RemoveInputService(int id) { _inputServices.erase(id); }
    /// While the player works the GUI over the battle, the frame's input stays empty: no walking, looking or firing.
    void SetPaused(bool isPaused) { _isPaused = isPaused; }

    void Execute();
    void Cleanup();

private:
    Contexts& _contexts;
    std::map<int, std::shared_ptr<IInputService>> _inputServices;
    int _counter = 0;
    InputConfig _config;
    bool _isPaused = false;
};
using IInputManager = InputManager;

/// Reads the controls, unless the connection is lost.
class InputUpdateSystem final : public IExecuteSystem, public ICleanupSystem {
public:
    InputUpdateSystem(InputManager& inputManager, const IGameConnectionQualityService& connectionQuality)
        : _inputManager(inputManager), _connectionQuality(connectionQuality) {}

    void Execute() override;
    void Cleanup() override { _inputManager.Cleanup(); }

private:
    InputManager& _inputManager;
    const IGameConnectionQualityService& _connectionQuality;
};

/// Lets the screens add the player's one-off requests to the frame's input.
class ClientPollInputEventsSystem final : public IExecuteSystem {
public:
    ClientPollInputEventsSystem(Contexts& contexts, IInputEventsProvider& provider)
        : _contexts(contexts), _provider(provider) {}

    void Execute() override;

private:
    Contexts& _contexts;
    IInputEventsProvider& _provider;
};

/// Input lasts for one frame.
class ClientDestroyInputEventsSystem final : public ICleanupSystem {
public:
    explicit ClientDestroyInputEventsSystem(Contexts& contexts) : _contexts(contexts) {}

    void Cleanup() override;

private:
    Contexts& _contexts;
};

} // namespace Qel::Lumo::Client
