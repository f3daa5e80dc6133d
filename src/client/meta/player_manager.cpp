/*
 * Passes calls on to the meta server's API and builds a new immutable player from the snapshot
 * that comes back. The player is joined with the typed game configuration, which is converted
 * again only when the raw version changes. A login has to come first, as no player can be built
 * without a configuration; HasConnection and Bind need none.
 */
#include "client/meta/player_manager.h"

#include "client/meta/meta_api.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.LumoPlayerManager");

}

bool LumoPlayerManager::HasConnection() const {
    return _metaApi.HasConnection();
}

Task<SharedPlayer> LumoPlayerManager::Auth(Engine::AuthFactors authFactors) {
    const Engine::PlayerSnapshot snapshot = co_await _metaApi.Auth(std::move(authFactors));
    Log.Debug("Player authorized (player_id={0})", snapshot.Id);
    co_return CreateLumoPlayer(snapshot);
}

Task<bool> LumoPlayerManager::Bind(Engine::AuthFactors authFactors) {
    const bool isBound = co_await _metaApi.Bind(std::move(authFactors));
    Log.Debug("Player bind result ({0})", isBound);
    co_return isBound;
}

Task<SharedPlayer> LumoPlayerManager::Get(bool forceSync) {
    co_return CreateLumoPlayer(co_await _metaApi.Get(forceSync));
}

Task<SharedPlayer> LumoPlayerManager::ExecuteCommand(Engine::AnyCommand command, std::string transactionId) {
    co_return CreateLumoPlayer(co_await _metaApi.ExecuteCommand(std::move(command), std::move(transactionId)));
}

Task<SharedPlayer> LumoPlayerManager::Apply(Engine::TransactionId transactionId) {
    co_return CreateLumoPlayer(co_await _metaApi.Apply(std::move(transactionId)));
}

const LumoPlayerManager::VersionedConfig& LumoPlayerManager::GetConfig() {
    // Conversion is skipped while the version stays the same: ten snapshots under one version
    // share one typed configuration. The reference given back is to the field, so a later call can
    // change what it shows.
    if (const auto raw = _metaApi.GetGameConfig(); raw.Version != _lumoConfig.Version) {
        _lumoConfig = {Model::LumoGameConfig::CreateFrom(raw.Value, false), raw.Version};
    }
    return _lumoConfig;
}

SharedPlayer LumoPlayerManager::CreateLumoPlayer(const Engine::PlayerSnapshot& playerSnapshot) {
    const VersionedConfig& config = GetConfig();
    if (!config.Value) {
        throw InvalidOperationException("There is no game configuration before the first login.");
    }
    return std::make_shared<const Model::LumoPlayer>(
        Engine::Player::ReadOnly(playerSnapshot, {config.Value->Source, config.Version}), config);
}

} // namespace Qel::Lumo::Client
