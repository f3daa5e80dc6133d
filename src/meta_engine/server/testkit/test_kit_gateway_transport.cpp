/*
 * Emulates the gateway and the meta server in one process. A request passes from SendRecord
 * through AfterLag and After to the delay queue, then to the router's answer, which runs under
 * `_mutex` and completes the task. The lobby API skips the lag and calls the same router directly
 * as a chosen player. Pushes come back through NotifyPlayer, which raises those meant for the
 * local player. `_delays` is the last member, so its thread is joined before the state that its
 * actions use is destroyed.
 */
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"

#include <algorithm>

#include "base/clock.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/gateway_client/protocol/config_rpc.h"
#include "meta_engine/gateway_client/protocol/notification_codec.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/server/persistence/in_memory_repositories.h"

namespace Qel::Meta::Engine {
namespace {

using ModelToDtoConverter::CreateBundleEntriesDto;
using ModelToDtoConverter::CreateBundleKeyDto;

const Logger Log("TestKitGatewayTransport");

Maybe<BundleDto> ToDto(const Bundle& data) {
    return ModelToDtoConverter::CreateBundleSnapshotDto(data.CreateSnapshot());
}

MetaRepositories RepositoriesOf(const TestKitGatewayTransportOptions& options) {
    // Given repositories are used as they are: `GameConfig` from the options is saved only into
    // the in-memory ones.
    if (options.Repositories) {
        return *options.Repositories;
    }
    MetaRepositories repositories = MakeInMemoryRepositories();
    repositories.GameConfigs->SaveGameConfig({options.GameConfig.Value}, {options.GameConfig.Version});
    return repositories;
}

bool IsLobbyRequest(RpcCode code) {
    // Relies on the numeric order of the codes: each lobby request must lie between these two, or
    // SendRecord won't demand a login for it.
    return code >= RpcCode::LobbyCreate && code <= RpcCode::LobbyKick;
}

} // namespace

AuthorizeRpc::Response TestKitGatewayTransportOptions::AuthResponseFor(const PlayerId& playerId) {
    return {AuthorizeRpc::AuthorizedResponse{playerId.Value(), Guid::NewGuid().ToString()}};
}

void TestKitLobbyExternalApi::Create(const PlayerId& ownerId, const Bundle& lobbyData, const Bundle& ownerData,
                                     std::int32_t membersLimit) const {
    Send<LobbyCreateRpc>(ownerId, {{}, ToDto(lobbyData), ToDto(ownerData), membersLimit});
}

void TestKitLobbyExternalApi::Join(const PlayerId& playerId, const Bundle& memberData) const {
    Send<LobbyJoinRpc>(playerId, {.MemberData = ToDto(memberData)});
}

void TestKitLobbyExternalApi::Leave(const PlayerId& playerId) const {
    Send<LobbyLeaveRpc>(playerId, {});
}

void TestKitLobbyExternalApi::Kick(const PlayerId& kickerId, const PlayerId& targetId) const {
    Send<LobbyKickRpc>(kickerId, {.MemberId = targetId.Value()});
}

void TestKitLobbyExternalApi::SetLobbyData(const PlayerId& ownerId, const BundleTable& values) const {
    Send<LobbySetDataRpc>(ownerId, {.DataEntries = CreateBundleEntriesDto(values)});
}

void TestKitLobbyExternalApi::DeleteLobbyData(const PlayerId& ownerId, const BundleKey& key) const {
    Send<LobbyDeleteDataRpc>(ownerId, {.Key = CreateBundleKeyDto(key)});
}

void TestKitLobbyExternalApi::SetLobbyMemberData(const PlayerId& memberId, const BundleTable& values) const {
    Send<LobbySetMemberDataRpc>(memberId, {.DataEntries = CreateBundleEntriesDto(values)});
}

void TestKitLobbyExternalApi::DeleteLobbyMemberData(const PlayerId& memberId, const BundleKey& key) const {
    Send<LobbyDeleteMemberDataRpc>(memberId, {.Key = CreateBundleKeyDto(key)});
}

void TestKitLobbyExternalApi::InvitePlayer(const PlayerId& invitingId, const PlayerId& invitedId) const {
    Send<LobbyInvitePlayerRpc>(invitingId, {.PlayerId = invitedId.Value()});
}

// The repositories are made from `_options`, not from the parameter, which has been moved from by
// then. This needs `_options` to stay declared before `_server`.
TestKitGatewayTransport::TestKitGatewayTransport(std::shared_ptr<const MetaRules> rules,
                                                 TestKitGatewayTransportOptions options)
    : _options(std::move(options)), _server(std::move(rules), RepositoriesOf(_options),
                                            {_options.PlayerSnapshotStep, _options.InvalidatePlayerGameConfig}),
      _lobby(*this, LobbyId(Guid::NewGuid().ToString())),
      _lobbyExternalApi([this](const PlayerId& actor, RpcCode code, const std::any& request) {
          const std::scoped_lock lock(_mutex);
          // Called only for its check: the local player must have logged in before anyone acts in
          // the lobby, whoever the actor is.
          AuthorizedPlayerId();
          // A temporary peer carries the actor, so `_peer` goes on naming the local player.
          GatewayPeer peer{actor};
          _server.Router().Get(code).Answer(peer, request);
      }) {
    AddAnswers();
}

Task<> TestKitGatewayTransport::Connect() {
    // Uses After because AfterLag refuses while disconnected, which is the state before this call.
    // `_connected` turns true only when the wait is over and no exception was set.
    return Unwrap<void>(After(_options.ConnectionTime, [this] {
        if (_options.ConnectionException) {
            std::rethrow_exception(_options.ConnectionException);
        }
        _connected = true;
        return std::any();
    }));
}

Task<> TestKitGatewayTransport::Ping() {
    return Unwrap<void>(AfterLag([] { return std::any(); }));
}

Task<std::any> TestKitGatewayTransport::SendRecord(const RpcType& type, std::any request, Maybe<TimeSpan>) {
    // The code is copied because `type` is a reference that may be gone when the lag ends. The
    // route is looked up inside the answer, so an unknown code fails the task instead of throwing
    // at the caller.
    return AfterLag([this, code = type.Code, request = std::move(request)] {
        const std::scoped_lock lock(_mutex);
        if (IsLobbyRequest(code)) {
            AuthorizedPlayerId();
        }
        return _server.Router().Get(code).Answer(_peer, request);
    });
}

PlayerId TestKitGatewayTransport::AuthorizedPlayerId() const {
    // Callers may already hold this mutex, which works because it is recursive.
    const std::scoped_lock lock(_mutex);
    Ensure::That(_peer.PlayerId.HasValue(), "Player does not authorized yet.");
    return *_peer.PlayerId;
}

Task<CommandResult> TestKitGatewayTransport::ExecuteAsGameServer(TransactionId transactionId, AnyCommand command) {
    // Goes past AfterLag, so the command needs no connection, but it does need a login. Without
    // one the task fails.
    return Unwrap<CommandResult>(After({}, [this, transactionId = std::move(transactionId),
                                            command = std::move(command)] {
        const std::scoped_lock lock(_mutex);
        return std::any(
            _server.Session(AuthorizedPlayerId()).ExecuteCommand(OperationSource::GameServer, transactionId, command));
    }));
}

void TestKitGatewayTransport::SetExternalPlayerPublicProfile(const PlayerId& playerId, std::string name, bool isOnline,
                                                             const Bundle& publicData) {
    const std::scoped_lock lock(_mutex);
    // Replaces an earlier profile of that player. One set for the local player takes precedence
    // over what its session reports.
    _publicProfiles[playerId.Value()] = {playerId.Value(), std::move(name), isOnline, ToDto(publicData)};
}

void TestKitGatewayTransport::AddToTimeSequence(DateTime time) {
    const std::scoped_lock lock(_mutex);
    _timeSequence.push(time);
}

// Runs once, from the constructor. The router keeps the first answer registered for a code, so
// adding another one later for a code listed here has no effect.
void TestKitGatewayTransport::AddAnswers() {
    RpcRouter& router = _server.Router();
    _lobby.AddAnswersTo(router);
    router.On<AuthorizeRpc>([this](GatewayPeer& peer, const auto&) {
        if (const auto& authorized = _options.AuthResponse.Authorized) {
            const PlayerId playerId(authorized->PlayerId);
            _server.EndSession(playerId);
            // Assigned last, so if a session call throws, the peer stays as it was. A response
            // without `Authorized` also leaves an earlier login in place.
            peer.PlayerId = _server.Session(playerId).PlayerId();
        }
        return _options.AuthResponse;
    });
    router.On<BindRpc>([](const GatewayPeer&, const auto&) { return BindRpc::Response{false}; });
    router.On<GetConfigChunkRpc>([this](const GatewayPeer&, const auto& request) {
        return GetConfigChunkRpc::Response{_server.CompressedConfig(Version(request.Version)), 1,
                                           Guid::NewGuid().ToString()};
    });
    router.On<GetPlayerPublicProfileRpc>([this](const GatewayPeer&, const auto& request) {
        GetPlayerPublicProfileRpc::Response response;
        // Players are listed in the order asked, and an id given twice is looked up twice.
        for (const std::string& id : request.PlayerId) {
            if (_peer.PlayerId && id == _peer.PlayerId->Value() && !_publicProfiles.contains(id)) {
                // The local player is online, as its own session says.
                const auto [name, data] = _server.Session(*_peer.PlayerId).GetPlayerPublicProfile();
                response.FoundPlayers.push_back({id, name, true, ModelToDtoConverter::CreateBundleSnapshotDto(data)});
                continue;
            }
            std::ranges::copy(FindBy(_publicProfiles, id), std::back_inserter(response.FoundPlayers));
        }
        return response;
    });
    router.On<GetSystemDateTimeRpc>([this](const GatewayPeer&, const auto&) {
        DateTime now = Base::Clock::UtcNow();
        // Each queued time serves one request, oldest first. With two queued, the third request
        // gets the clock.
        if (!_timeSequence.empty()) {
            now = _timeSequence.front();
            _timeSequence.pop();
        }
        return GetSystemDateTimeRpc::Response{now.Ticks()};
    });
}

void TestKitGatewayTransport::NotifyPlayer(const PlayerId& playerId, const Notification& notification) {
    // Logged before the filter, so pushes for other players and suppressed ones show up too.
    Log.I(Format("Notify (player_id={0},message={1})", playerId, WireNameOf(notification)));
    if (_peer.PlayerId == playerId && !_suppressNotifications) {
        OnNotification.Raise(notification, Base::Clock::UtcNow());
    }
}

Task<std::any> TestKitGatewayTransport::AfterLag(std::function<std::any()> answer) {
    // Checked when the request is made, not when the lag ends, so a Disconnect in between doesn't
    // stop the answer.
    if (!_connected) {
        return Task<std::any>::FromException(std::make_exception_ptr(MetaEngineException("Client disconnected.")));
    }
    const auto& [from, to] = _options.LagTime;
    // Spreads waits evenly over the range: with 100 to 600 ms, a draw of 0.5 gives 350 ms.
    return After(from == to ? from : from + (to - from) * Random::Shared().NextDouble(), std::move(answer));
}

Task<std::any> TestKitGatewayTransport::After(TimeSpan wait, std::function<std::any()> answer) {
    const TaskSource<std::any> source;
    // Without a wait the answer runs right here, and the task returned below is already complete.
    _delays.After(wait, [source, answer = std::move(answer)] {
        try {
            source.TrySetResult(answer());
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    });
    return source.GetTask();
}

} // namespace Qel::Meta::Engine
