#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <unordered_map>

#include "meta_engine/commons/range.h"
#include "meta_engine/gateway_client/protocol/auth_rpc.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/gateway_client/transport/i_gateway_transport.h"
#include "meta_engine/server/lobby/lobby_logic.h"
#include "meta_engine/server/meta_server.h"
#include "meta_engine/server/testkit/delay_queue.h"

namespace Qel::Meta::Engine {

struct TestKitGatewayTransportOptions {
    TimeSpan ConnectionTime = TimeSpan::FromMilliseconds(500);
    /// If set, `Connect` fails with it.
    std::exception_ptr ConnectionException;
    /// The wait before each request and ping, on the process's clock. Without one, a request is answered inside the
    /// call.
    Range<TimeSpan> LagTime = {TimeSpan::FromMilliseconds(100), TimeSpan::FromMilliseconds(600)};

    /// By default in memory, holding just `GameConfig`.
    Maybe<MetaRepositories> Repositories;
    Versioned<Engine::GameConfig> GameConfig = {Engine::GameConfig::Empty(), Version(1)};

    /// The answer to every login, whatever its factors. Its player is the local one.
    AuthorizeRpc::Response AuthResponse = AuthResponseFor(PlayerId(Guid::NewGuid().ToString()));

    int PlayerSnapshotStep = 10;
    bool InvalidatePlayerGameConfig = false;

    static AuthorizeRpc::Response AuthResponseFor(const PlayerId& playerId);
};

/// Lets tools act in the emulated lobby as any player, at once. The local player gets the pushes that this causes.
class TestKitLobbyExternalApi {
public:
    using Sender = std::function<void(const PlayerId& actor, RpcCode code, const std::any& request)>;

    explicit TestKitLobbyExternalApi(Sender send) : _send(std::move(send)) {}

    void Create(const PlayerId& ownerId, const Bundle& lobbyData, const Bundle& ownerData,
                std::int32_t membersLimit) const;
    void Join(const PlayerId& playerId, const Bundle& memberData) const;
    void Leave(const PlayerId& playerId) const;
    void Kick(const PlayerId& kickerId, const PlayerId& targetId) const;
    void SetLobbyData(const PlayerId& ownerId, const BundleTable& values) const;
    void DeleteLobbyData(const PlayerId& ownerId, const BundleKey& key) const;
    void SetLobbyMemberData(const PlayerId& memberId, const BundleTable& values) const;
    void DeleteLobbyMemberData(const PlayerId& memberId, const BundleKey& key) const;
    void InvitePlayer(const PlayerId& invitingId, const PlayerId& invitedId) const;

private:
    template <Rpc T>
    void Send(const PlayerId& actor, const typename T::Request& request) const {
        _send(actor, T::Code, request);
    }

    Sender _send;
};

/// A meta server inside this process, for one local player and one lobby. Records pass as objects, and requests are
/// answered one at a time. Pushes are raised on the answering thread.
class TestKitGatewayTransport final : public IGatewayTransport, private INotificationService {
public:
    explicit TestKitGatewayTransport(std::shared_ptr<const MetaRules> rules,
                                     TestKitGatewayTransportOptions options = {});

    bool Connected() const override { return _connected; }
    Task<> Connect() override;
    /// The login stays.
    void Disconnect() override { _connected = false; }
    Task<> Ping() override;
    /// Nothing is held open; what still waits is cancelled when the transport dies.
    void Dispose() override {}
    /// Never times out.
    Task<std::any> SendRecord(const RpcType& type, std::any request, Maybe<TimeSpan> requestTimeout) override;

    /// Throws before the first login.
    PlayerId AuthorizedPlayerId() const;
    /// Runs a command on the local player as the battle server in this process reports it, which no request can.
    Task<CommandResult> ExecuteAsGameServer(TransactionId transactionId, AnyCommand command);

    const TestKitLobbyExternalApi& LobbyExternalApi() const { return _lobbyExternalApi; }
    /// For further answers, given before the first request.
    MetaServer& Server() { return _server; }
    void SetExternalPlayerPublicProfile(const PlayerId& playerId, std::string name, bool isOnline,
                                        const Bundle& publicData);
    /// Requests for the server's time are served from the sequence first.
    void AddToTimeSequence(DateTime time);
    void SetSuppressNotifications(bool suppress) { _suppressNotifications = suppress; }

private:
    void AddAnswers();
    void NotifyPlayer(const PlayerId& playerId, const Notification& notification) override;
    Task<std::any> AfterLag(std::function<std::any()> answer);
    Task<std::any> After(TimeSpan wait, std::function<std::any()> answer);

    const TestKitGatewayTransportOptions _options;
    std::atomic<bool> _connected = false;
    std::atomic<bool> _suppressNotifications = false;

    /// Guards what follows. The handler of a push, which runs inside an answer, may call back.
    mutable std::recursive_mutex _mutex;
    MetaServer _server;
    LobbyLogic _lobby;
    GatewayPeer _peer;
    std::unordered_map<std::string, GetPlayerPublicProfileRpc::Player> _publicProfiles;
    std::queue<DateTime> _timeSequence;

    const TestKitLobbyExternalApi _lobbyExternalApi;
    DelayQueue _delays;
};

} // namespace Qel::Meta::Engine
