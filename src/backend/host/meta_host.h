#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "meta_engine/commons/buffers.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/gateway_client/protocol/auth_rpc.h"
#include "meta_engine/gateway_client/protocol/config_rpc.h"
#include "meta_engine/gateway_client/protocol/framing.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/server/auth/auth_service.h"
#include "meta_engine/server/lobby/lobby_logic.h"
#include "meta_engine/server/meta_server.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

/// One client of the host.
class HostPeer : public Engine::GatewayPeer {
public:
    /// Queues a whole answer to the peer's own request.
    virtual void Send(ByteSpan message) = 0;
    /// Queues a whole push: what others did. A peer that has enough of its answers unread loses it, since others'
    /// traffic must never close its connection; its client asks again for what it missed.
    virtual void Push(ByteSpan message) = 0;

protected:
    ~HostPeer() = default;
};

/// The meta server of many players: logins, profiles, who is online, lobbies and their pushes. It turns messages into
/// messages, and leaves the sockets to `GatewayListener`. One thread at a time.
class MetaHost final : private Engine::INotificationService {
public:
    static constexpr std::size_t DefaultChunkLength = 64 * Engine::Sizes::KB;
    /// Of the players one request for profiles names. The game asks for its recent teammates, 25 of them, for the
    /// members of a squad, 5, and for what a search typed.
    static constexpr std::size_t MaxProfilesAsked = 64;
    /// Of the factors one login or bind names: the game has one of each kind, three at most.
    static constexpr std::size_t MaxFactorsNamed = 8;

    MetaHost(std::shared_ptr<const Engine::MetaRules> rules, Engine::MetaRepositories repositories,
             std::size_t configChunkLength = DefaultChunkLength);

    /// For further answers.
    Engine::MetaServer& Server() { return _server; }
    /// Runs `work` on the session of a stored player, online or not. For a stranger nothing happens.
    void WithPlayer(const Engine::PlayerId& playerId, const std::function<void(Engine::PlayerSession&)>& work);
    /// Whether `token` proves that its bearer is the player: it is what one of the player's live connections got at
    /// login, or one of the player's that has not expired yet.
    bool IsSessionOf(const Engine::PlayerId& playerId, const Engine::AuthTokenEncrypted& token) const;
    bool IsLobbyMember(const std::string& lobbyId, const Engine::PlayerId& playerId) const {
        return _lobbies.IsMember(lobbyId, playerId);
    }

    /// A peer must stay alive until it is disconnected.
    void OnConnected(HostPeer& peer) { _peers.insert(&peer); }
    void OnDisconnected(HostPeer& peer);
    /// Sends the answer, which for a refused request is an error; or begins a request whose work is long, and tells
    /// so. Throws only for a message without a header.
    bool OnMessage(HostPeer& peer, ByteSpan message);
    /// Does a slice of the peer's request under way, a player's lookup, and sends its answer after the last. Tells
    /// whether work remains. A slice is short, so that the peers' requests can take turns in between.
    bool Continue(HostPeer& peer);

private:
    /// A request for profiles, answered a player a turn.
    struct ProfileLookup {
        Engine::MessageHeader header;
        std::vector<std::string> playerIds;
        std::size_t looked = 0;
        Engine::GetPlayerPublicProfileRpc::Response response;
    };

    /// A configuration as it is served in chunks.
    struct ConfigSplit {
        Bytes bytes;
        std::string id;
    };

    void AddAnswers();
    /// Checks the request, and leaves its lookups to the peer's turns.
    void BeginLookup(const HostPeer& peer, const Engine::MessageHeader& header,
                     const Engine::GetPlayerPublicProfileRpc::Request& request);
    Engine::AuthResult Authorize(Engine::GatewayPeer& peer, const Engine::AuthorizeRpc::Request& request);
    void LogOut(Engine::GatewayPeer& peer);
    bool IsOnline(const Engine::PlayerId& playerId) const;
    void EndSessionIfOffline(const Engine::PlayerId& playerId);
    Maybe<Engine::GetPlayerPublicProfileRpc::Player> FindProfile(const Engine::PlayerId& playerId);
    Engine::GetConfigChunkRpc::Response GetChunk(const Engine::GetConfigChunkRpc::Request& request);
    void NotifyPlayer(const Engine::PlayerId& playerId, const Engine::Notification& notification) override;
    /// Built once for each version and form, since the configuration is large and one request may ask for it again
    /// and again.
    Bytes ConfigAnswer(Engine::GatewayPeer& peer, const Engine::ISerializer& serializer,
                       const Engine::RpcRouter::Route& route, const std::any& request);

    Engine::MetaServer _server;
    const Engine::AuthTokenService _tokens;
    Engine::AuthService _auth;
    /// What each logged-in connection was given.
    std::map<const Engine::GatewayPeer*, Engine::AuthTokenEncrypted> _issuedTokens;
    Engine::LobbyLogic _lobbies;
    const std::shared_ptr<Engine::ITypeRegistry> _notificationTypes;
    const std::size_t _configChunkLength;
    std::map<Engine::Version, ConfigSplit> _configSplits;
    std::map<std::pair<std::int32_t, int>, Bytes> _configAnswers;
    Engine::RepeatedLines _refusals;
    std::set<HostPeer*> _peers;
    std::map<const HostPeer*, ProfileLookup> _lookups;
};

} // namespace Qel::Lumo::Backend
