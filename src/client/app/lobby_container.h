#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/services/di_container.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class ApplicationContainer;
class CurrentClientEnvironmentSettings;
class IViewClientSquadService;
class LobbyFsm;

/// The services that last as long as one stay in the lobby, in a child of the application's container, with the
/// lobby's screen state machine. Bindings that join `IInitializable` are started at the end of construction; those
/// that join `IDisposable` are disposed first at disposal.
class LobbyContainer {
public:
    explicit LobbyContainer(ApplicationContainer& app);
    LobbyContainer(const LobbyContainer&) = delete;
    LobbyContainer& operator=(const LobbyContainer&) = delete;
    ~LobbyContainer();

    DiContainer& Container() { return _di; }
    LobbyFsm& Fsm() { return *_fsm; }
    const CurrentClientEnvironmentSettings& EnvironmentSettings() const { return _environment; }

    /// Disposes the services that ask for it, then the listed ones in reverse order. May be called twice; nothing is
    /// freed before the container is.
    void Dispose();

private:
    void BindSection();
    std::shared_ptr<IViewClientSquadService> MakeSquadService(DiContainer& container);
    void BindLifetimeManagers();
    void BeforeContainerDispose();

    /// Made now, with injection, and recorded as listed.
    template <class T>
    DiContainer::Binding<T> BindListed(std::shared_ptr<T> instance);

    ApplicationContainer& _app;
    const CurrentClientEnvironmentSettings& _environment;
    DiContainer _di;
    std::shared_ptr<LobbyFsm> _fsm;
    /// Disposals of the listed objects, in the order of binding.
    std::vector<std::function<void()>> _listed;
    bool _disposed = false;
};

} // namespace Qel::Lumo::Client
