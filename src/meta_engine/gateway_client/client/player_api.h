#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "meta_engine/gateway_client/client/gateway_api_base.h"
#include "meta_engine/gateway_client/protocol/auth.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"

namespace Qel::Meta::Engine {

/// The command requests that were sent and not yet answered, oldest first. Requests are told apart by identity.
class ICommandsReliableQueue {
public:
    using Request = std::shared_ptr<const ExecuteCommandRpc::Request>;

    virtual ~ICommandsReliableQueue() = default;
    virtual void Push(Request request) = 0;
    virtual void Remove(const Request& request) = 0;
    virtual std::vector<Request> All() const = 0;
};

/// Keeps nothing: for callers that repeat a command themselves, under the same transaction id.
class NullCommandsReliableQueue final : public ICommandsReliableQueue {
public:
    static NullCommandsReliableQueue& Instance();

    void Push(Request) override {}
    void Remove(const Request&) override {}
    std::vector<Request> All() const override { return {}; }
};

/// For one thread at a time.
class InMemoryCommandsReliableQueue final : public ICommandsReliableQueue {
public:
    void Push(Request request) override { _requests.push_back(std::move(request)); }
    void Remove(const Request& request) override { std::erase(_requests, request); }
    std::vector<Request> All() const override { return _requests; }

private:
    std::vector<Request> _requests;
};

/// Login, the player, its commands and transactions, and the server's time. It never retries.
class PlayerApi final : public GatewayApiBase {
public:
    /// `serializer` writes the bodies of commands.
    PlayerApi(IGatewayTransport& transport, const ISerializer& serializer, ICommandsReliableQueue& commandsQueue);

    /// Of the last successful `Auth`.
    Maybe<PlayerId> AuthorizedPlayerId() const;
    /// Of the last successful `Auth`: what proves the player to the servers of its battles.
    Maybe<AuthTokenEncrypted> AuthToken() const;

    Task<Authorized> Auth(AuthFactors authFactors, bool createNewProfileIfNotFound);
    Task<BindResult> Bind(AuthFactors newAuthFactors);
    Task<GetPlayerResult> Get();

    /// The server executes a transaction id once, so a caller that retries keeps the id. None makes a new one.
    Task<CommandResult> ExecuteCommand(AnyCommand command, Maybe<TransactionId> transactionId = {});
    /// Sends again each queued command that the server has not executed.
    Task<> ResendHandlingCommands();

    Task<CommandResult> GetTransaction(TransactionId transactionId);
    Task<Maybe<CommandResult>> FindTransaction(TransactionId transactionId);
    Task<DateTime> GetSystemDateTime();

private:
    const ISerializer& _serializer;
    ICommandsReliableQueue& _commandsQueue;
    mutable std::mutex _mutex;
    Maybe<PlayerId> _authorizedPlayerId;
    Maybe<AuthTokenEncrypted> _authToken;
};

} // namespace Qel::Meta::Engine
