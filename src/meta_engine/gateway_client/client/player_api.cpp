/*
 * Sends the player's own requests and remembers who logged in. A command is put in the queue
 * before it is sent and taken out after its answer, so what remains there are commands whose fate
 * is unknown; ResendHandlingCommands settles those by transaction id. The mutex guards just the
 * login data, not the queue.
 */
#include "meta_engine/gateway_client/client/player_api.h"

#include "meta_engine/gateway_client/protocol/auth_rpc.h"

namespace Qel::Meta::Engine {

NullCommandsReliableQueue& NullCommandsReliableQueue::Instance() {
    static NullCommandsReliableQueue shared;
    return shared;
}

PlayerApi::PlayerApi(IGatewayTransport& transport, const ISerializer& serializer, ICommandsReliableQueue& commandsQueue)
    : GatewayApiBase(transport), _serializer(serializer), _commandsQueue(commandsQueue) {}

Maybe<PlayerId> PlayerApi::AuthorizedPlayerId() const {
    const std::scoped_lock lock(_mutex);
    return _authorizedPlayerId;
}

Maybe<AuthTokenEncrypted> PlayerApi::AuthToken() const {
    const std::scoped_lock lock(_mutex);
    return _authToken;
}

Task<Authorized> PlayerApi::Auth(AuthFactors authFactors, bool createNewProfileIfNotFound) {
    Authorized authorized =
        RequireAuthorized(ToModel(co_await Send<AuthorizeRpc>({ToDto(authFactors), createNewProfileIfNotFound})));
    // Taken after the await, so the lock is never held across a suspension. A failed login throws
    // earlier and leaves the previous id and token in place.
    const std::scoped_lock lock(_mutex);
    _authorizedPlayerId = authorized.PlayerId;
    _authToken = authorized.AuthToken;
    co_return authorized;
}

Task<BindResult> PlayerApi::Bind(AuthFactors newAuthFactors) {
    co_return BindResult{(co_await Send<BindRpc>({ToDto(newAuthFactors)})).IsSuccess};
}

Task<GetPlayerResult> PlayerApi::Get() {
    co_return ToModel(co_await Send<GetPlayerRpc>({}));
}

Task<CommandResult> PlayerApi::ExecuteCommand(AnyCommand command, Maybe<TransactionId> transactionId) {
    EnsureNotDisposed();
    // The id is fixed before the request is queued, because a resend looks the transaction up by
    // it. The shared pointer gives the request the identity by which Remove finds it.
    const auto request = std::make_shared<const ExecuteCommandRpc::Request>(
        MakeCommandRequest(command, transactionId.GetOrElse(TransactionId::Generate), _serializer));
    _commandsQueue.Push(request);
    // If this throws, Remove is skipped and the request stays queued for ResendHandlingCommands.
    const auto response = co_await Send<ExecuteCommandRpc>(*request);
    _commandsQueue.Remove(request);
    co_return ToModel(response);
}

Task<> PlayerApi::ResendHandlingCommands() {
    EnsureNotDisposed();
    // All returns a copy, so removing requests inside the loop does not disturb the iteration. A
    // failure ends the loop and leaves this request and the later ones queued.
    for (const auto& request : _commandsQueue.All()) {
        // A transaction that is found was executed although its answer got lost, so it is just
        // taken off the queue.
        const Maybe<CommandResult> executed = co_await FindTransaction(TransactionId(*request->TransactionId));
        if (!executed) {
            co_await Send<ExecuteCommandRpc>(*request);
        }
        _commandsQueue.Remove(request);
    }
}

Task<CommandResult> PlayerApi::GetTransaction(TransactionId transactionId) {
    co_return ToModel(co_await Send<GetTransactionRpc>({transactionId.Value()}));
}

Task<Maybe<CommandResult>> PlayerApi::FindTransaction(TransactionId transactionId) {
    const auto response = co_await Send<FindTransactionRpc>({transactionId.Value()});
    co_return response.Transaction ? ToModel(response) : Maybe<CommandResult>();
}

Task<DateTime> PlayerApi::GetSystemDateTime() {
    co_return DateTime((co_await Send<GetSystemDateTimeRpc>({})).Ticks);
}

} // namespace Qel::Meta::Engine
