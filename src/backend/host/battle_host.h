#pragma once

#include <map>
#include <memory>
#include <stop_token>

#include "backend/host/battle_meta_client.h"
#include "backend/host/battle_peer.h"
#include "backend/host/battle_rooms.h"

namespace Qel::Lumo::Backend {

/// The battle server: one UDP socket, its peers and their rooms, all on the thread that polls it. Nothing that a peer
/// sends can fail more than the one datagram, and no peer gets more than its share of a frame.
class BattleHost final : private Platform::INetEventListener {
public:
    static constexpr int FramesPerSecond = 20;
    /// A client sends a few. What comes beyond this is dropped unread.
    static constexpr int MaxDatagramsInFrame = 256;
    /// A peer that is in no room by then is disconnected, unless the meta server is still looking for its player. The
    /// game asks to join as soon as it is connected.
    static constexpr TimeSpan JoinTimeout = TimeSpan::FromSeconds(5);
    static constexpr std::size_t MaxPeers = 2048;
    /// The connection key is no secret, and a peer needs no account until it asks to join, so this alone keeps a few
    /// addresses from filling the host: 64 of them hold a quarter of it. Players behind one router share an address.
    /// A peer beyond it is not answered, and its attempt fails.
    static constexpr std::size_t MaxPeersPerAddress = 8;

    /// Listens from now on. Port 0 takes a free one. Throws `SocketException` when the address can't be had.
    BattleHost(BattleMetaClient& metaServer, const Platform::UdpEndpoint& endpoint);

    int Port() const { return _socket.LocalPort(); }
    BattleRooms& Rooms() { return _rooms; }

    /// Polls and runs frames, in real time, until it is asked to stop.
    void Run(const std::stop_token& stop);
    /// Sends and receives, waiting at most `wait` for something to come.
    void Poll(TimeSpan wait = {}) { _socket.PollEvents(wait); }
    /// Runs one frame of every room.
    void Service();

private:
    struct Client {
        std::shared_ptr<BattlePeer> peer;
        Stopwatch connectionTime = Stopwatch::StartNew();
        /// Its one attempt to join, and the player that the meta server is still looking for.
        Shared::MessagePtr joinRequest;
        Task<Maybe<Shared::MatchedPlayerData>> player;
        int datagramsInFrame = 0;
        int droppedDatagrams = 0;
    };

    void OnPeerConnected(Platform::NetPeer& connection) override;
    void OnPeerDisconnected(Platform::NetPeer& connection, Platform::DisconnectReason reason) override;
    void OnNetworkReceive(Platform::NetPeer& connection, ByteSpan datagram) override;
    void OnNetworkReceiveUnconnected(const Platform::UdpEndpoint& sender, ByteSpan datagram) override;
    void OnNetworkError(std::string_view error) override;

    void Handle(Client& client, Shared::MessagePtr message);
    void BeginJoin(Client& client, const Shared::JoinRequest& request);
    void FinishJoin(Client& client);
    void ServiceClient(Client& client);
    /// `reason` is one of a few; `detail`, which can quote the datagram, is cut short.
    void Drop(Client& client, std::string_view reason, std::string_view detail = {});
    void Refuse(Client& client, std::string_view error, std::string_view reason);

    BattleMetaClient& _metaServer;
    /// Lines about peers: a crowd of them would repeat each.
    Engine::RepeatedLines _lines;
    const Shared::NetworkMessageMap _messageMap = Shared::RukMessageMapResolver::CollectFrom();
    const std::string _schemaCheckSum;
    Platform::NetManager _socket{*this};
    std::map<const Platform::NetPeer*, Client> _clients;
    BattleRooms _rooms;
};

} // namespace Qel::Lumo::Backend
