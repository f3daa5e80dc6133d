#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "client/core/utils/lifetime_hooks.h"
#include "shared/foundation/log.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
class IResourceContextManager;
}

namespace Qel::Lumo::Client {

/// What the battle's services that make things of templates share: the resource context that every template comes
/// from, and the manager that keeps it loaded.
class EngineBaseService : public IDisposable {
public:
    /// Nothing is used after it; it may be called twice.
    void Dispose() override {
        if (!std::exchange(_disposed, true)) {
            OnDispose();
        }
    }

protected:
    /// `logName` names the concrete service, and lives as long as the program.
    EngineBaseService(IResourceContextManager& resourceContextManager, std::string resourcesContextName,
                      std::string_view logName)
        : _resourceContextManager(resourceContextManager), _resourcesContextName(std::move(resourcesContextName)),
          _log(logName) {}

    virtual void OnDispose() = 0;

    IResourceContextManager& ResourceContextManager() const { return _resourceContextManager; }
    const std::string& ResourcesContextName() const { return _resourcesContextName; }
    const Logger& Log() const { return _log; }

private:
    IResourceContextManager& _resourceContextManager;
    std::string _resourcesContextName;
    Logger _log;
    bool _disposed = false;
};

} // namespace Qel::Lumo::Client
