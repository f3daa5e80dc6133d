#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Shared {

/// Tells its listeners of each player who leaves and of the end of the match, once each. One that throws is logged.
class ServerMatchCompleteSystem final : public IExecuteSystem {
public:
    ServerMatchCompleteSystem(Contexts& contexts, SystemSlot<IServerMatchCompletedSystem> listeners);
    void Execute() override;

private:
    void NotifyOfLeavers();
    void Notify(std::string_view handler, const std::function<void(IServerMatchCompletedSystem&)>& call) const;

    Contexts& _contexts;
    SystemSlot<IServerMatchCompletedSystem> _listeners;
    Group<ClientEntity>& _playersWhoLeaveGame;
    std::unordered_set<std::uint32_t> _isPlayersWhoLeaveGameChecked;
    bool _wasFinished = false;
};

} // namespace Qel::Lumo::Shared
