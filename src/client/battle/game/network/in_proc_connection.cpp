#include "client/battle/game/network/in_proc_connection.h"

#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {

/// The room's end of the connection.
class InProcConnection::Peer final : public IRoomPlayerPeer {
public:
    Peer(NetworkPeerGameBinding binding, NetworkMessageMap messageMap)
        : _binding(std::move(binding)), _messageMap(std::move(messageMap)) {}

    std::string Address() const override { return "in_proc"; }
    Maybe<NetworkPeerGameBinding> Binding() const override { return _binding; }
    bool TryBind(const GameId&, const PlayerId&) override { return true; }
    bool Connected() const override { return isConnected; }
    Maybe<int> Mtu() const override { return NetMtu; }
    Maybe<int> Ping() const override { return NetPing; }

    void SendReliable(const MessagePtr& message) override { messagesToClient.push_back(message); }
    void SendReliable(ByteSpan datagram) override {
        SendReliable(NetworkMessageFactory::CreateMessage(_messageMap, datagram));
    }
    void SendUnreliable(const MessagePtr& message) override { SendReliable(message); }
    void SendUnreliable(ByteSpan datagram) override { SendReliable(datagram); }
    void Disconnect(std::string_view) override { isConnected = false; }

    bool isConnected = false;
    std::vector<MessagePtr> messagesToClient;

private:
    NetworkPeerGameBinding _binding;
    NetworkMessageMap _messageMap;
};

InProcConnection::InProcConnection(const PlayerId& playerId, std::shared_ptr<Room> room, NetworkMessageMap messageMap)
    : _room(std::move(room)),
      _peer(std::make_shared<Peer>(NetworkPeerGameBinding{_room->GameId(), playerId}, std::move(messageMap))) {
    _room->StartRoomTimer();
}

ConnectionState InProcConnection::State() const {
    return _peer->isConnected ? ConnectionState::Connected : ConnectionState::Disconnected;
}

void InProcConnection::EstablishConnection() {
    _peer->isConnected = true;
}

void InProcConnection::Disconnect(std::string_view reason) {
    _peer->Disconnect(reason);
}

std::vector<MessagePtr> InProcConnection::Service() {
    for (const MessagePtr& message : std::exchange(_messagesToServer, {})) {
        _room->Handle(_peer, message);
    }
    _room->Service();

    std::vector<MessagePtr> received;
    for (const MessagePtr& message : std::exchange(_peer->messagesToClient, {})) {
        if (MessagePtr finished = _serverState.Pass(message)) {
            received.push_back(std::move(finished));
        }
    }
    return received;
}

void InProcConnection::Dispose() {
    _room->Stop();
}

} // namespace Qel::Lumo::Client
