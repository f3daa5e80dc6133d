#pragma once

#include <string>
#include <string_view>

#include "client/core/utils/lifetime_hooks.h"
#include "shared/foundation/log.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Shared {
class ICharacterDescription;
class IResourceContextManager;
class IWeaponDescription;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// What the battle's services that make things of templates share: the resource context that every template comes
/// from, and the manager that keeps it loaded.
class EngineBaseService : public IDisposable {
public:
    /// Nothing is used after it; it may be called twice.
    void Dispose() override { OnDispose(); }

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
};

/// The descriptions of robots and weapons by their meta ids, as their templates carry them. A description stays valid
/// for as long as the holder that comes with it is not released.
class IDatabaseService {
public:
    virtual ~IDatabaseService() = default;

    /// Throws when the robot has no template, or one that does not describe it.
    virtual const ICharacterDescription& GetCharacterDescription(const std::string& characterId,
                                                                 ResourceHolder& resourceHolder) = 0;
    /// Throws when the weapon has no template, or one that does not describe it.
    virtual const IWeaponDescription& GetWeaponDescription(const std::string& weaponId,
                                                           ResourceHolder& resourceHolder) = 0;
    virtual void ReleaseResource(const ResourceHolder& holder) = 0;
};

/// Finds the descriptions on the roots of the templates "Characters/" and "Weapons/" + the id in lower case.
class EngineTemplatesDatabaseService final : public EngineBaseService, public IDatabaseService {
public:
    EngineTemplatesDatabaseService(std::string resourcesContextName, IResourceContextManager& resourceContextManager);

    const ICharacterDescription& GetCharacterDescription(const std::string& characterId,
                                                         ResourceHolder& resourceHolder) override;
    const IWeaponDescription& GetWeaponDescription(const std::string& weaponId,
                                                   ResourceHolder& resourceHolder) override;
    void ReleaseResource(const ResourceHolder& holder) override;

private:
    /// It holds no template of its own.
    void OnDispose() override {}
};

} // namespace Qel::Lumo::Client
