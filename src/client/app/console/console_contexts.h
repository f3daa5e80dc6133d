#pragma once

#include <set>
#include <vector>

#include "platform/scene/scene_world.h"
#include "platform/services/console_commands.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class ILocalizationManager;

/// What the developer's commands share.
namespace CheatsHelper {
/// Quits the application; the developer starts it again.
void RestartApp(SceneWorld& world);
} // namespace CheatsHelper

/// A group of console commands that come and go together.
class IDeveloperConsoleContext {
public:
    virtual ~IDeveloperConsoleContext() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

class DeveloperConsoleContextBase : public IDeveloperConsoleContext {
public:
    DeveloperConsoleContextBase(const DeveloperConsoleContextBase&) = delete;
    DeveloperConsoleContextBase& operator=(const DeveloperConsoleContextBase&) = delete;
    ~DeveloperConsoleContextBase() override { Withdraw(); }

    /// Withdraws exactly the commands that this context registered.
    void Deactivate() final { Withdraw(); }

protected:
    explicit DeveloperConsoleContextBase(SceneWorld& world) : _world(world), _console(world.Get<ConsoleCommands>()) {}

    SceneWorld& World() const { return _world; }

    /// The handler's parameters are the command's arguments.
    template <class THandler>
    void RegistryCommand(const std::string& name, std::string description, THandler handler) {
        _commands.insert(name);
        _console.Register(name, std::move(description), std::function(std::move(handler)));
    }

private:
    void Withdraw();

    SceneWorld& _world;
    ConsoleCommands& _console;
    std::set<std::string> _commands;
};

/// Keeps a context from being activated, or deactivated, twice. Deactivate one before it dies.
class IManagerDevelopersConsole {
public:
    virtual ~IManagerDevelopersConsole() = default;
    virtual void ActivateContext(IDeveloperConsoleContext& context) = 0;
    virtual void DeactivateContext(IDeveloperConsoleContext& context) = 0;
};

class AppDeveloperConsoleContext final : public DeveloperConsoleContextBase {
public:
    explicit AppDeveloperConsoleContext(SceneWorld& world) : DeveloperConsoleContextBase(world) {}

    void Activate() override;
};

class CommonDeveloperConsoleContext final : public DeveloperConsoleContextBase {
public:
    CommonDeveloperConsoleContext(SceneWorld& world, ILocalizationManager& localization)
        : DeveloperConsoleContextBase(world), _localization(localization) {}

    void Activate() override;

private:
    ILocalizationManager& _localization;
};

/// The renderer's own debug window, which the developer switches on with "RendererDebugger".
namespace EngineDebugRendererManagerDisabler {
/// Hides it; the containers call it as they start.
void Init(SceneWorld& world);
} // namespace EngineDebugRendererManagerDisabler

/// Starts the overlay, with the common commands.
class ManagerDevelopersConsole final : public IManagerDevelopersConsole {
public:
    ManagerDevelopersConsole(SceneWorld& world, ILocalizationManager& localization);

    void ActivateContext(IDeveloperConsoleContext& context) override;
    void DeactivateContext(IDeveloperConsoleContext& context) override;

private:
    std::vector<IDeveloperConsoleContext*> _contexts;
    CommonDeveloperConsoleContext _common;
};

} // namespace Qel::Lumo::Client
