/*
 * Runs a battle connection on a thread of its own. The game's calls become commands in a queue;
 * each pass of the loop carries them out on the transport, polls it, and puts what came through
 * the shadow state into a second queue for the game. Commands and messages thus cross between the
 * threads only through the two queues.
 */
#include "client/battle/game/network/udp_connection.h"

#include <chrono>
#include <condition_variable>

#include "meta_engine/commons/work_queue.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Network.UdpClientToServerConnection");

constexpr std::chrono::milliseconds PollPeriod(10);
/// The game asks for a new connection in every frame, and a failure is likely to repeat.
constexpr std::chrono::milliseconds PauseAfterFailure(500);

std::atomic<int> connectionNumber = 0;

// The predicate is never true, so the wait ends when the time is up, or at once when a stop is
// requested. A plain sleep could hold up Dispose for the whole 500 ms after a failure.
void Sleep(std::chrono::milliseconds time, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, time, [] { return false; });
}

} // namespace

UdpClientToServerConnection::UdpClientToServerConnection(UdpEndpoint server) : _server(std::move(server)) {
    // Started in the body, once the other members are built, because the loop uses them straight
    // away.
    _thread = std::jthread([this, number = ++connectionNumber](const std::stop_token& disposed) {
        Engine::NameCurrentThread(Format("game_net_trasnport_{0}", number));
        Loop(disposed);
    });
    Log.Info("Client to server connection created (address={0},port={1})", _server.address, _server.port);
}

void UdpClientToServerConnection::Dispose() {
    // Only the first request returns true, so the destructor's call after an explicit Dispose does
    // not join again.
    if (_thread.request_stop()) {
        Log.Info("Client to server connection disposed (address={0},port={1})", _server.address, _server.port);
        _thread.join();
    }
}

void UdpClientToServerConnection::Loop(const std::stop_token& disposed) {
    const std::string server = Format("(address={0},port={1})", _server.address, _server.port);
    Log.Info("Client to server connection loop started {0}", server);
    while (!disposed.stop_requested()) {
        try {
            LoopIteration();
            Sleep(PollPeriod, disposed);
        } catch (...) {
            Log.Error(std::current_exception(), "Unexpected error in client to server connection {0}", server);
            _transport.Disconnect("unexpected_error");
            Sleep(PauseAfterFailure, disposed);
        }
    }
    // The transport belongs to this thread, so it is closed here and not in Dispose, which waits
    // for this to finish.
    _transport.Disconnect("Client to server connection disposed " + server);
    Log.Info("Client to server connection loop stopped {0}", server);
}

void UdpClientToServerConnection::LoopIteration() {
    for (const auto& command : _commands.TakeAll()) {
        std::visit([this](const auto& taken) { Execute(taken); }, command);
    }
    for (MessagePtr& message : _transport.Service()) {
        // A null result means that there is nothing finished to hand on yet.
        if (MessagePtr finished = _serverState.Pass(std::move(message))) {
            _receivedMessages.Push(std::move(finished));
        }
    }
}

void UdpClientToServerConnection::Execute(const ConnectCommand&) {
    _transport.Connect(_server);
}

void UdpClientToServerConnection::Execute(const DisconnectCommand& command) {
    _transport.Disconnect(command.Reason);
}

void UdpClientToServerConnection::Execute(const SendCommand& command) {
    // A failed send, such as one before the handshake is over, is logged here. If it reached the
    // loop, it would end the connection.
    try {
        command.IsReliable ? _transport.SendReliable(command.Message) : _transport.SendUnreliable(command.Message);
    } catch (...) {
        Log.Error(std::current_exception(), "An error occured in send command");
    }
}

} // namespace Qel::Lumo::Client
