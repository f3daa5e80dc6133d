#pragma once

#include "shared/namespaces.h"
#include "shared/netcode/network_message_map.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/shadow_server_state.h"

namespace Qel::Lumo::Shared {
class Room;
}

namespace Qel::Lumo::Client {

/// The connection to a room in this process. It carries the same messages as a network, and the room runs one frame
/// each time the client asks for them.
class InProcConnection final : public IClientToServerConnection {
public:
    static constexpr int NetMtu = 1024;
    static constexpr int NetPing = 5;

    /// The connection keeps the room, and stops it when it is disposed.
    InProcConnection(const PlayerId& playerId, std::shared_ptr<Room> room, NetworkMessageMap messageMap);
    ~InProcConnection() override { Dispose(); }

    bool IsSimulation() const override { return true; }
    std::string Address() const override { return "InProc"; }
    Maybe<int> Mtu() const override { return NetMtu; }
    Maybe<int> Ping() const override { return NetPing; }
    ConnectionState State() const override;
    const ConnectionStatistics& Statistics() const override { return _statistics; }

    void EstablishConnection() override;
    void Disconnect(std::string_view reason) override;
    void SendReliable(const MessagePtr& message) override { _messagesToServer.push_back(message); }
    void SendUnreliable(const MessagePtr& message) override { SendReliable(message); }
    std::vector<MessagePtr> Service() override;
    void Dispose() override;

    Room& HostedRoom() const { return *_room; }

private:
    class Peer;

    std::shared_ptr<Room> _room;
    std::shared_ptr<Peer> _peer;
    std::vector<MessagePtr> _messagesToServer;
    ShadowServerState _serverState;
    ConnectionStatistics _statistics;
};

} // namespace Qel::Lumo::Client
