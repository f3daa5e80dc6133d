#pragma once

#include <memory>

#include "client/core/utils/lifetime_hooks.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;
class IResourcesAggregator;

/// Keeps the lobby's most used assets loaded while the lobby lasts: the view descriptions of the factions' robots and
/// weapons, the weapons' models and the icon settings.
class LobbyResourcesCache final : public IDisposable {
public:
    LobbyResourcesCache(IPlayerManagerHighLevel& playerManager, std::shared_ptr<IResourcesAggregator> resources)
        : _playerManager(playerManager), _resources(std::move(resources)) {}

    /// Once the player is loaded; items without a faction are left out.
    void Init();
    void Dispose() override;

private:
    IPlayerManagerHighLevel& _playerManager;
    std::shared_ptr<IResourcesAggregator> _resources;
};

} // namespace Qel::Lumo::Client
