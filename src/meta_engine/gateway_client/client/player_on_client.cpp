/*
 * Keeps a playable model of the player beside the versioned snapshot taken from it, and changes
 * the two together. A command result is first replayed onto the model; when its version does not
 * fit, the whole player is fetched and rebuilt with the configuration already held. One mutex
 * guards both members, and it is free while the fetch is awaited.
 */
#include "meta_engine/gateway_client/client/player_on_client.h"

#include "meta_engine/commons/log.h"

namespace Qel::Meta::Engine {
namespace {

const Logger Log("PlayerOnClient");

}

PlayerSnapshot PlayerOnClient::GetPlayer() const {
    const std::scoped_lock lock(_mutex);
    // Called only for its check, so that a missing player throws instead of yielding a default
    // snapshot.
    Model();
    return _current.Value;
}

PlayerSnapshot PlayerOnClient::SetPlayer(const Versioned<PlayerSnapshot>& snapshot,
                                         const Versioned<GameConfig>& config) {
    const std::scoped_lock lock(_mutex);
    return Build(snapshot, config);
}

Task<PlayerSnapshot> PlayerOnClient::ApplyCommandResult(CommandResult result) {
    if (Maybe<PlayerSnapshot> replayed = TryReplay(result)) {
        co_return *std::move(replayed);
    }
    Log.D("Actualize player with remote state");
    const GetPlayerResult remote = co_await _remoteSource();
    Log.D(
        Format("Remote player state received (player_id={0},player_remote_version={1},player_game_config_version={2})",
               remote.PlayerId, remote.PlayerSnapshot.Version, remote.PlayerSnapshot.Value.GameConfigVersion));
    // Taken only after the await, because a mutex must not stay locked across a suspension. The
    // configuration is therefore the one held now, not the one from before the fetch.
    const std::scoped_lock lock(_mutex);
    co_return Build(remote.PlayerSnapshot, Model().GameConfig());
}

Maybe<PlayerSnapshot> PlayerOnClient::TryReplay(const CommandResult& result) {
    const std::scoped_lock lock(_mutex);
    const Player& model = Model();
    Log.D(Format("Apply command result (player_client_version={0},player_remote_version={1})", _current.Version,
                 result.PlayerVersion));
    // If the local version is 7 and the next is 8, a result for 7 (a duplicate) or 9 (a gap) is
    // not replayed, and the caller reloads.
    if (_current.Version.Next() != result.PlayerVersion) {
        return {};
    }
    try {
        model.Registry().ReplayAll(result.Events);
    } catch (...) {
        // Some of the events were applied: go back to the last whole state.
        Build(_current, model.GameConfig());
        throw;
    }
    // Reached only when all events were replayed, so the snapshot and its version advance in one
    // step.
    _current = _current.NextWith(model.CreateSnapshot());
    return _current.Value;
}

const Player& PlayerOnClient::Model() const {
    if (!_model) {
        throw MetaEngineException("Player not set.");
    }
    return *_model;
}

// `config` is taken by value because callers pass the configuration of the very model that is
// replaced here.
PlayerSnapshot PlayerOnClient::Build(const Versioned<PlayerSnapshot>& snapshot, Versioned<GameConfig> config) {
    Log.D(Format("Set player snapshot (player_id={0},player_version={1},player_game_config_version={2})",
                 snapshot.Value.Id, snapshot.Version, config.Version));
    _model = Player(snapshot.Value.Id, std::move(config), std::make_shared<EventsRegistry>(false), snapshot.Value);
    _current = {_model->CreateSnapshot(), snapshot.Version};
    return _current.Value;
}

} // namespace Qel::Meta::Engine
