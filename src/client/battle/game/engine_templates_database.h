#pragma once

#include <string>
#include <string_view>

#include "client/battle/game/engine_base_service.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Shared {
class ICharacterDescription;
class IWeaponDescription;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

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
