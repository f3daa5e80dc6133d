#pragma once

#include <functional>
#include <mutex>

#include "base/task.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/model/player.h"

namespace Qel::Meta::Engine {

/// The client's copy of the player, kept at the server's version. Any thread may use it.
class PlayerOnClient {
public:
    using RemoteSource = std::function<Task<GetPlayerResult>()>;

    explicit PlayerOnClient(RemoteSource remoteSource) : _remoteSource(std::move(remoteSource)) {}

    /// Throws before the first `SetPlayer`.
    PlayerSnapshot GetPlayer() const;
    PlayerSnapshot SetPlayer(const Versioned<PlayerSnapshot>& snapshot, const Versioned<GameConfig>& config);

    /// Replays the events when the result directly follows the local version, and otherwise reloads the whole player.
    Task<PlayerSnapshot> ApplyCommandResult(CommandResult result);

private:
    Maybe<PlayerSnapshot> TryReplay(const CommandResult& result);

    // These two expect the lock to be held.
    const Player& Model() const;
    PlayerSnapshot Build(const Versioned<PlayerSnapshot>& snapshot, Versioned<GameConfig> config);

    const RemoteSource _remoteSource;
    mutable std::mutex _mutex;
    Maybe<Player> _model;
    Versioned<PlayerSnapshot> _current;
};

} // namespace Qel::Meta::Engine
