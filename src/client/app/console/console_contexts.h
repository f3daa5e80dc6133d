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
class DeveloperConsoleContextBase {
public:
    DeveloperConsoleContextBase(const DeveloperConsoleContextBase&) = delete;
    DeveloperConsoleContextBase& operator=(const DeveloperConsoleContextBase&) = delete;
    virtual ~DeveloperConsoleContextBase() { Deactivate(); }

    virtual void Activate() = 0;
    /// Withdraws exactly the commands that this context registered.
    void Deactivate();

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
    SceneWorld& _world;
    ConsoleCommands& _console;
    std::set<std::string> _commands;
};

/// Keeps a context from being activated, or deactivated, twice. Deactivate one before it dies.
class IManagerDevelopersConsole {
public:
    virtual ~IManagerDevelopersConsole() = default;
    virtual void ActivateContext(DeveloperConsoleContextBase& context) = 0;
    virtual void DeactivateContext(DeveloperConsoleContextBase& context) = 0;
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

/// Starts the overlay, with the common commands.
class ManagerDevelopersConsole final : public IManagerDevelopersConsole {
public:
    ManagerDevelopersConsole(SceneWorld& world, ILocalizationManager& localization);

    void ActivateContext(DeveloperConsoleContextBase& context) override;
    void DeactivateContext(DeveloperConsoleContextBase& context) override;

private:
    std::vector<DeveloperConsoleContextBase*> _contexts;
    CommonDeveloperConsoleContext _common;
};

} // namespace Qel::Lumo::Client
