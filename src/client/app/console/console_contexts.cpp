/*
 * Puts developer console commands into groups that come and go together. A context's Activate
 * registers its commands through the base class, which notes their names, and deactivating or
 * destroying the context unregisters just those names. The manager holds plain pointers to the
 * contexts that are active, and its constructor activates the common context that it owns.
 */
#include "client/app/console/console_contexts.h"

#include <csignal>

#include "client/app/console/console_overlay.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/settings/game_quality.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {

void CheatsHelper::RestartApp(SceneWorld& world) {
    world.Get<ApplicationLifetime>().Quit();
}

void DeveloperConsoleContextBase::Withdraw() {
    // The exchange empties the set before the loop, so a second call, such as the destructor's
    // after Deactivate, finds no names and does nothing.
    for (const std::string& name : std::exchange(_commands, {})) {
        _console.Unregister(name);
    }
}

void AppDeveloperConsoleContext::Activate() {
    RegistryCommand("App.ClearPrefs", "Delete all player prefs", [this] {
        World().Get<Preferences>().DeleteAll();
        CheatsHelper::RestartApp(World());
    });
    RegistryCommand("App.SetQualityLevel", "0 - low, 1 - mid, 2 - high",
                    [this](int level) { World().Get<GameQualityManager>().SetQualityLevel(level); });
}

void CommonDeveloperConsoleContext::Activate() {
    auto& overlay = World().Get<ConsoleOverlay>();
    RegistryCommand("Common.Exception", "Throw test exception",
                    [](const std::string& message) { throw Exception(message); });
    RegistryCommand("TestCrash", "crash application for test purposes", [] { std::raise(SIGSEGV); });
    RegistryCommand("FpsGraph", "Enable/Disable fpsgraph fps graph",
                    [&overlay](bool enabled) { overlay.showsFpsGraph = enabled; });
    RegistryCommand("RendererDebugger", "Enable/Disable engine renderer debugger ui",
                    [&overlay](bool enabled) { overlay.showsRendererDebugger = enabled; });
    RegistryCommand("Localization.SetLanguage", "Force setup current localization",
                    [this](SystemLanguage lang) { _localization.SetCurrentLang(lang); });
}

void EngineDebugRendererManagerDisabler::Init(SceneWorld& world) {
    world.Get<ConsoleOverlay>().showsRendererDebugger = false;
}

ManagerDevelopersConsole::ManagerDevelopersConsole(SceneWorld& world, ILocalizationManager& localization)
    : _common(world, localization) {
    // ActivateContext uses both members: `_contexts` to note the pointer and `_common` to register
    // the commands, so this has to wait until both are built.
    ActivateContext(_common);
}

void ManagerDevelopersConsole::ActivateContext(IDeveloperConsoleContext& context) {
    // Contexts are told apart by address: two objects of the same class count as two contexts.
    if (std::ranges::count(_contexts, &context) == 0) {
        _contexts.push_back(&context);
        context.Activate();
    }
}

void ManagerDevelopersConsole::DeactivateContext(IDeveloperConsoleContext& context) {
    // Deactivate runs only if the pointer was in the list, so an unknown context is left alone.
    if (std::erase(_contexts, &context) > 0) {
        context.Deactivate();
    }
}

} // namespace Qel::Lumo::Client
