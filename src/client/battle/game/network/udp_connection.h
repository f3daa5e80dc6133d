#pragma once

#include <stop_token>
#include <thread>
#include <variant>

#include "base/concurrent_queue.h"
#include "client/battle/game/network/udp_transport.h"
#include "shared/netcode/shadow_server_state.h"

namespace Qel::Lumo::Client {

/// The connection to a battle server. All network work happens on a thread of its own, which also joins the server's
/// state parts into deltas; the game only queues commands and takes finished messages. Whatever fails there is logged
/// and leaves the connection disconnected, ready to be established again.
class UdpClientToServerConnection final : public IClientToServerConnection {
public:
    explicit UdpClientToServerConnection(UdpEndpoint server);
    ~UdpClientToServerConnection() override { Dispose(); }

    bool IsSimulation() const override { return false; }
    std::string Address() const override { return _server.ToString(); }
    Maybe<int> Mtu() const override { return _transport.Mtu(); }
    Maybe<int> Ping() const override { return _transport.Ping(); }
    ConnectionState State() const override { return _transport.Status(); }
    const ConnectionStatistics& Statistics() const override { return _statistics; }

    void EstablishConnection() override { _commands.Push(ConnectCommand{}); }
    void Disconnect(std::string_view reason) override { _commands.Push(DisconnectCommand{std::string(reason)}); }
    void SendReliable(const MessagePtr& message) override { _commands.Push(SendCommand{message, true}); }
    void SendUnreliable(const MessagePtr& message) override { _commands.Push(SendCommand{message, false}); }
    std::vector<MessagePtr> Service() override { return _receivedMessages.TakeAll(); }
    /// Disconnects, and waits for the thread. Commands that are still queued are dropped.
    void Dispose() override;

private:
    struct ConnectCommand {};
    struct DisconnectCommand {
        std::string Reason;
    };
    struct SendCommand {
        MessagePtr Message;
        bool IsReliable = false;
    };

    void Loop(const std::stop_token& disposed);
    void LoopIteration();
    void Execute(const ConnectCommand& command);
    void Execute(const DisconnectCommand& command);
    void Execute(const SendCommand& command);

    const UdpEndpoint _server;
    ConnectionStatistics _statistics;
    ConcurrentQueue<std::variant<ConnectCommand, DisconnectCommand, SendCommand>> _commands;
    ConcurrentQueue<MessagePtr> _receivedMessages;
    UdpTransport _transport{_statistics};
    ShadowServerState _serverState;
    std::jthread _thread;
};

} // namespace Qel::Lumo::Client
