#pragma once

#include <string>

#include "meta_engine/commons/work_queue.h"
#include "meta_engine/gateway_client/protocol/auth.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"

namespace Qel::Meta::Engine {

/// Login, the player and commands as HTTP posts with JSON bodies. It keeps no login: each call carries its token.
class HttpClient {
public:
    /// `hostUrl` is a scheme, a host and a port; routes are appended to it as they are.
    explicit HttpClient(std::string hostUrl);

    Authorized AuthSync(const AuthFactors& authFactors, bool createNewProfileIfNotFound) const;
    GetPlayerResult GetPlayerSync(const AuthTokenEncrypted& authToken) const;
    /// Without a transaction id, the server makes one.
    CommandResult ExecuteCommandSync(const AuthTokenEncrypted& authToken, const AnyCommand& command,
                                     const Maybe<TransactionId>& transactionId = {}) const;

    Task<Authorized> AuthAsync(AuthFactors authFactors, bool createNewProfileIfNotFound);
    Task<GetPlayerResult> GetPlayerAsync(AuthTokenEncrypted authToken);
    Task<CommandResult> ExecuteCommandAsync(AuthTokenEncrypted authToken, AnyCommand command,
                                            Maybe<TransactionId> transactionId = {});

    /// Waits for the calls that are running, and fails the others.
    void Dispose() { _workers.Shutdown(); }

private:
    template <Rpc T>
    typename T::Response Post(std::string_view route, const typename T::Request& request,
                              const AuthTokenEncrypted* token) const;

    const std::string _hostUrl;
    FixedSizeWorkQueue _workers;
};

} // namespace Qel::Meta::Engine
