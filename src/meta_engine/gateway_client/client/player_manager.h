#pragma once

#include <mutex>

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_on_client.h"

namespace Qel::Meta::Engine {

/// Lets other users of the gateway have a lost connection authorised again.
class IAuthorizedConnection {
public:
    virtual ~IAuthorizedConnection() = default;
    /// Sends nothing on a live connection. Fails before the first login.
    virtual Task<> Reconnect() = 0;
};

/// The client's session with the meta server: it logs in, keeps the player and its configuration current, and logs in
/// again by itself when the connection was lost. It must outlive the tasks that it returns.
class PlayerManager final : public IAuthorizedConnection {
public:
    PlayerManager(GatewayClient& client, IGatewayClientConfigCache& configCache);

    /// Connects, logs in (creating the player if need be), binds further platform factors and loads everything.
    Task<PlayerSnapshot> Auth(AuthFactors authFactors);
    /// Connects, but does not log in.
    Task<bool> Bind(AuthFactors authFactors);
    Task<> Reconnect() override;

    /// Without `forceSync`, the local copy.
    Task<PlayerSnapshot> Get(bool forceSync);
    /// Version 0 until the first login.
    Versioned<GameConfig> GetConfig() const;

    Task<PlayerSnapshot> ExecuteCommand(AnyCommand command, Maybe<TransactionId> transactionId = {});

    Task<Maybe<CommandResult>> FindTransaction(TransactionId transactionId);
    /// Catches up with a transaction that was executed elsewhere.
    Task<PlayerSnapshot> Apply(TransactionId transactionId);
    /// None while the server does not know the transaction.
    Task<Maybe<PlayerSnapshot>> TryApply(TransactionId transactionId);

private:
    AuthFactors UsedFactors() const;
    Task<> ConnectIfRequired();
    Task<> Authorize(AuthFactors authFactors);
    Task<> ReconnectIfRequired();
    Task<PlayerSnapshot> SyncPlayer();

    Task<GameConfig> LoadChunkedConfig(Version version, int maxRetries);
    Task<StoredChunks> DownloadChunks(Version version, int maxRetries);
    /// One attempt. `download` belongs to the awaiting caller, and keeps what has arrived when the attempt fails.
    Task<> ContinueDownload(Version version, Maybe<StoredChunks>* download);

    GatewayClient& _client;
    IGatewayClientConfigCache& _configCache;
    PlayerOnClient _player;

    mutable std::mutex _mutex;
    Maybe<AuthFactors> _usedFactors;
    Versioned<GameConfig> _config;
    /// Each load of a configuration waits for the one before it.
    Task<> _lastConfigLoad = Task<>::FromResult();
};

} // namespace Qel::Meta::Engine
