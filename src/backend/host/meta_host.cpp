#include "backend/host/meta_host.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <utility>
#include <variant>

#include "base/clock.h"
#include "base/scope_exit.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/gateway_client/protocol/framing.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/gateway_client/protocol/notification_codec.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/server/auth/crypto.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

namespace {

const Logger Log("MetaHost");

/// Until then a late request learns that its lobby has closed, rather than that there never was one.
constexpr TimeSpan ClosedLobbyLifetime = TimeSpan::FromHours(12);

AuthTokenService TokenServiceOf(ISettingsRepository& settings) {
    if (!settings.GetByteArraySetting(AuthTokenSettingsCompanion::Key)) {
        AuthTokenSettingsCompanion::SetAuthTokenSettings(settings, AuthTokenSettings::Generate());
    }
    return AuthTokenService(AuthTokenSettingsCompanion::GetAuthTokenSettings(settings));
}

/// Our own exceptions are refusals, and the client may read them. Any other, such as the database's, stays here.
/// A refusal's message can quote what the peer sent, so the log has it quoted and cut short, and a kind of refusal that
/// repeats is written once a while.
Protocol::Error ReportFailure(RpcCode code, const GatewayPeer& peer, const std::exception_ptr& error,
                              RepeatedLines& refusals) {
    const std::string request = Format("request_rpc={0},player_id={1}", code, peer.PlayerId.GetOrElse(PlayerId()));
    if (!ExceptionAs<Exception>(error)) {
        Log.E(Format("Unexpected error on answering ({0})", request), error);
        return {0, ErrorCompanion::GetErrorMessage(error, Settings::DumpExceptionsToApiResponse())};
    }
    // The message of a login that does not parse can quote a factor.
    const bool isLogin = code == RpcCode::PlayerAuth || code == RpcCode::PlayerBind;
    if (const Maybe<std::string> line =
            refusals.Let(Format("{0}:{1}", code, TypeNameOf(error)),
                         Format("Request refused ({0}): {1}", request,
                                isLogin ? TypeNameOf(error) : Text::Quoted(MessageOf(error), 200)))) {
        Log.W(*line);
    }
    return {static_cast<std::int32_t>(ErrorCompanion::GetErrorCode(error)), MessageOf(error)};
}

/// Each factor is a lookup, and a new player's a row of the store.
void RequireFewFactors(std::size_t count) {
    if (count > MetaHost::MaxFactorsNamed) {
        throw ArgumentException(Format("A login names at most {0} factors", MetaHost::MaxFactorsNamed));
    }
}

/// Each once, in the order asked.
std::vector<std::string> ProfileIdsOf(const GatewayPeer& peer, const GetPlayerPublicProfileRpc::Request& request) {
    peer.AuthorizedId();
    if (request.PlayerId.size() > MetaHost::MaxProfilesAsked) {
        throw ArgumentException(Format("A request names at most {0} players", MetaHost::MaxProfilesAsked));
    }
    const OrderedSet<std::string> playerIds(request.PlayerId.begin(), request.PlayerId.end());
    return {playerIds.begin(), playerIds.end()};
}

/// Equal for equal cuts of equal bytes, so that a download resumes even after the host's restart.
std::string SplitIdOf(ByteSpan bytes, std::size_t chunkLength) {
    return Text::ToHex(Crypto::HmacSha256(Text::AsBytes(ToText(chunkLength)), bytes));
}

} // namespace

MetaHost::MetaHost(std::shared_ptr<const MetaRules> rules, MetaRepositories repositories, std::size_t configChunkLength)
    : _server(std::move(rules), repositories), _tokens(TokenServiceOf(*repositories.Settings)),
      _auth(*repositories.Auth, _tokens), _lobbies(*this, {}, LobbyLogic::SharedInviteRepeatPause),
      _notificationTypes(MakeNotificationTypeRegistry()), _configChunkLength(configChunkLength) {
    AddAnswers();
}

void MetaHost::WithPlayer(const PlayerId& playerId, const std::function<void(PlayerSession&)>& work) {
    const ScopeExit endSession([&] { EndSessionIfOffline(playerId); });
    if (PlayerSession& session = _server.Session(playerId); session.IsExistPlayer()) {
        work(session);
    }
}

bool MetaHost::IsSessionOf(const PlayerId& playerId, const AuthTokenEncrypted& token) const {
    const bool isLive = std::ranges::any_of(_issuedTokens, [&](const auto& issued) {
        return issued.first->PlayerId == playerId && issued.second.Value == token.Value;
    });
    if (isLive) {
        return true;
    }
    try {
        return _tokens.DecryptAuthToken(token).PlayerId == playerId;
    } catch (const AuthException&) {
        return false;
    }
}

void MetaHost::OnDisconnected(HostPeer& peer) {
    _peers.erase(&peer);
    _lookups.erase(&peer);
    LogOut(peer);
    _lobbies.ForgetClosedLobbies(Base::Clock::UtcNow() - ClosedLobbyLifetime);
}

bool MetaHost::OnMessage(HostPeer& peer, ByteSpan message) {
    Maybe<MessageHeader> header = MessageHeader::Read(message);
    if (!header) {
        throw SerializationException(Format("Message has no header (message_length={0})", message.size()));
    }
    const ISerializer& serializer = SerializerFor(header->Format);
    Bytes body;
    try {
        if (header->Code != RpcCode::Ping) {
            const RpcRouter::Route& route = _server.Router().Get(header->Code);
            const std::any request = serializer.Deserialize(route.Type.Request, message.subspan(MessageHeader::Length));
            if (header->Code == RpcCode::PlayerGetPublicProfile) {
                BeginLookup(peer, *header, std::any_cast<const GetPlayerPublicProfileRpc::Request&>(request));
                return true;
            }
            body = header->Code == RpcCode::ConfigGet
                       ? ConfigAnswer(peer, serializer, route, request)
                       : serializer.SerializeToByteArray(route.Type.Response, route.Answer(peer, request));
        }
    } catch (...) {
        body = serializer.SerializeToByteArray(ReportFailure(header->Code, peer, std::current_exception(), _refusals));
        header->Code = RpcCode::Error;
    }
    peer.Send(MakeMessage(*header, body));
    return false;
}

bool MetaHost::Continue(HostPeer& peer) {
    const auto found = _lookups.find(&peer);
    if (found == _lookups.end()) {
        return false;
    }
    ProfileLookup& lookup = found->second;
    MessageHeader header = lookup.header;
    const ISerializer& serializer = SerializerFor(header.Format);
    Bytes body;
    try {
        if (lookup.looked < lookup.playerIds.size()) {
            const PlayerId playerId(lookup.playerIds[lookup.looked++]);
            std::ranges::copy(FindProfile(playerId), std::back_inserter(lookup.response.FoundPlayers));
            if (lookup.looked < lookup.playerIds.size()) {
                return true;
            }
        }
        body = serializer.SerializeToByteArray(lookup.response);
    } catch (...) {
        body = serializer.SerializeToByteArray(ReportFailure(header.Code, peer, std::current_exception(), _refusals));
        header.Code = RpcCode::Error;
    }
    _lookups.erase(found);
    peer.Send(MakeMessage(header, body));
    return false;
}

void MetaHost::AddAnswers() {
    RpcRouter& router = _server.Router();
    _lobbies.AddAnswersTo(router);
    router.On<AuthorizeRpc>([this](GatewayPeer& peer, const auto& request) { return ToDto(Authorize(peer, request)); });
    router.On<BindRpc>([this](const GatewayPeer& peer, const auto& request) {
        const PlayerId& playerId = peer.AuthorizedId();
        RequireFewFactors(request.AuthFactors.size());
        const BindPlayerService service(*_server.Repositories().Auth);
        return BindRpc::Response{service.Bind(playerId, ToModel(request.AuthFactors))};
    });
    router.On<GetSystemDateTimeRpc>(
        [](const GatewayPeer&, const auto&) { return GetSystemDateTimeRpc::Response{Base::Clock::UtcNow().Ticks()}; });
    router.On<GetConfigChunkRpc>([this](const GatewayPeer& peer, const auto& request) {
        peer.AuthorizedId();
        return GetChunk(request);
    });
    router.On<GetPlayerOnlineStatusRpc>([this](const GatewayPeer& peer, const auto& request) {
        peer.AuthorizedId();
        return GetPlayerOnlineStatusRpc::Response{IsOnline(PlayerId(request.PlayerId))};
    });
    // The same answer at once; `OnMessage` answers it a player a turn.
    router.On<GetPlayerPublicProfileRpc>([this](const GatewayPeer& peer, const auto& request) {
        GetPlayerPublicProfileRpc::Response response;
        for (const std::string& id : ProfileIdsOf(peer, request)) {
            std::ranges::copy(FindProfile(PlayerId(id)), std::back_inserter(response.FoundPlayers));
        }
        return response;
    });
    router.On<LobbyRejectInviteRpc>([this](const GatewayPeer& peer, const auto& request) {
        // Only the player who was invited may tell the one who invited it.
        const PlayerId inviting(request.InvitingPlayerId);
        if (_lobbies.RejectInvite(peer.AuthorizedId(), request.LobbyId, inviting)) {
            NotifyPlayer(inviting, LobbyInviteRejectedNotification{LobbyId(request.LobbyId), peer.AuthorizedId()});
        }
    });
}

void MetaHost::BeginLookup(const HostPeer& peer, const MessageHeader& header,
                           const GetPlayerPublicProfileRpc::Request& request) {
    _lookups.insert_or_assign(&peer, ProfileLookup{header, ProfileIdsOf(peer, request)});
}

AuthResult MetaHost::Authorize(GatewayPeer& peer, const AuthorizeRpc::Request& request) {
    AuthResult result;
    try {
        RequireFewFactors(request.AuthFactors.size());
        const AuthFactors factors = ToModel(request.AuthFactors);
        result = _auth.AuthExist(factors);
        if (std::holds_alternative<PlayerNotFound>(result) && request.CreateNewProfileIfNotFound) {
            result = _auth.AuthNewPlayer(factors);
        }
    } catch (...) {
        LogOut(peer);
        throw;
    }
    const auto* authorized = std::get_if<Authorized>(&result);
    // The same player logging in again keeps its session and its lobbies.
    if (!authorized || peer.PlayerId != authorized->PlayerId) {
        LogOut(peer);
    }
    if (authorized) {
        peer.PlayerId = authorized->PlayerId;
        _issuedTokens.insert_or_assign(&peer, authorized->AuthToken);
        Log.D(Format("Player authorized (player_id={0})", authorized->PlayerId));
    }
    return result;
}

void MetaHost::LogOut(GatewayPeer& peer) {
    _issuedTokens.erase(&peer);
    if (const Maybe<PlayerId> playerId = std::exchange(peer.PlayerId, {})) {
        if (!IsOnline(*playerId)) {
            // Otherwise lobbies would outlive their players, and fill the host.
            _lobbies.LeaveAll(*playerId);
        }
        EndSessionIfOffline(*playerId);
    }
}

bool MetaHost::IsOnline(const PlayerId& playerId) const {
    return std::ranges::any_of(_peers, [&](const HostPeer* peer) { return peer->PlayerId == playerId; });
}

void MetaHost::EndSessionIfOffline(const PlayerId& playerId) {
    if (!IsOnline(playerId)) {
        _server.EndSession(playerId);
    }
}

Maybe<GetPlayerPublicProfileRpc::Player> MetaHost::FindProfile(const PlayerId& playerId) {
    Maybe<GetPlayerPublicProfileRpc::Player> profile;
    WithPlayer(playerId, [&](PlayerSession& session) {
        const auto [name, data] = session.GetPlayerPublicProfile();
        profile = GetPlayerPublicProfileRpc::Player{playerId.Value(), name, IsOnline(playerId),
                                                    ModelToDtoConverter::CreateBundleSnapshotDto(data)};
    });
    return profile;
}

GetConfigChunkRpc::Response MetaHost::GetChunk(const GetConfigChunkRpc::Request& request) {
    const Version version(request.Version);
    if (!_configSplits.contains(version)) {
        const Bytes bytes = _server.CompressedConfig(version);
        _configSplits.emplace(version, ConfigSplit{bytes, SplitIdOf(bytes, _configChunkLength)});
    }
    const auto& [bytes, splitId] = _configSplits.at(version);
    const auto count = static_cast<std::int32_t>((bytes.size() + _configChunkLength - 1) / _configChunkLength);
    if (request.ChunkIndex < 0 || request.ChunkIndex >= count) {
        throw ArgumentOutOfRangeException(
            Format("There is no such chunk (chunk_index={0},chunks_count={1})", request.ChunkIndex, count));
    }
    const ByteSpan rest = ByteSpan(bytes).subspan(static_cast<std::size_t>(request.ChunkIndex) * _configChunkLength);
    const ByteSpan chunk = rest.first(std::min(rest.size(), _configChunkLength));
    return {Bytes(chunk.begin(), chunk.end()), count, splitId};
}

Bytes MetaHost::ConfigAnswer(GatewayPeer& peer, const ISerializer& serializer, const RpcRouter::Route& route,
                             const std::any& request) {
    peer.AuthorizedId();
    const std::pair key(std::any_cast<const GetConfigRpc::Request&>(request).Version,
                        static_cast<int>(serializer.SerializationFormat()));
    if (const auto found = _configAnswers.find(key); found != _configAnswers.end()) {
        return found->second;
    }
    Bytes body = serializer.SerializeToByteArray(route.Type.Response, route.Answer(peer, request));
    // A few versions are asked at a time: the newest, and the one before it.
    if (_configAnswers.size() >= 4) {
        _configAnswers.clear();
    }
    _configAnswers.emplace(key, body);
    return body;
}

void MetaHost::NotifyPlayer(const PlayerId& playerId, const Notification& notification) {
    const ISerializer& serializer = MsgPackSerializer::Instance();
    const NotificationDto dto{CreateCustomObjectDto(serializer, *_notificationTypes, notification),
                              Base::Clock::UtcNow().Ticks()};
    const Bytes push =
        MakeMessage({MessageHeader::PushRequestId, serializer.SerializationFormat(), RpcCode::PlayerNotify},
                    serializer.SerializeToByteArray(NotificationRpc::Request{{}, playerId.Value(), dto}));
    for (HostPeer* peer : _peers) {
        if (peer->PlayerId == playerId) {
            peer->Push(push);
        }
    }
}

} // namespace Qel::Lumo::Backend
