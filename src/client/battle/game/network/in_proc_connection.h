#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "base/thread_clock.h"
#include "platform/scene/frame.h"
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
///
/// Once the client has sent all of a frame (`FrameSent`), the room runs its next frame on a thread of its own, beside
/// the rest of the client's frame, as a server would, and the states that it sent are read there too; the client's
/// next `Service` collects them. The room gets what the client sent before that point, and the time as the client's
/// clock gave it there and one frame on: never a clock that both read while the room runs. So a match gives the room
/// the same inputs, in the same order, on every run. The first frames, until the client's frame sends, run inside
/// `Service`.
class InProcConnection final : public IClientToServerConnection {
public:
    static constexpr int NetMtu = 1024;
    static constexpr int NetPing = 5;

    /// The connection keeps the room, and stops it when it is disposed. `afterFrame` runs on the client's thread after
    /// each of the room's frames, for what the room asked of the client's side.
    InProcConnection(const PlayerId& playerId, std::shared_ptr<Room> room, NetworkMessageMap messageMap,
                     std::function<void()> afterFrame = {});
    ~InProcConnection() override { Dispose(); }

    bool IsSimulation() const override { return true; }
    std::string Address() const override { return "InProc"; }
    Maybe<int> Mtu() const override { return NetMtu; }
    Maybe<int> Ping() const override { return NetPing; }
    bool TakesMessages() const override { return true; }
    ConnectionState State() const override;
    const ConnectionStatistics& Statistics() const override { return _statistics; }

    void EstablishConnection() override;
    void Disconnect(std::string_view reason) override;
    void SendReliable(const MessagePtr& message) override { _messagesToServer.push_back(message); }
    void SendUnreliable(const MessagePtr& message) override { SendReliable(message); }
    std::vector<MessagePtr> Service() override;
    void FrameSent() override;
    void Dispose() override;

    /// Waits for the room's frame that runs, if one does, then runs on this thread what the room asked of the client's
    /// side.
    void Settle();
    /// The room, once it has finished any frame that runs. It runs again at the end of the client's next frame.
    Room& HostedRoom();
    /// The processor time that the room's thread has spent on its frames so far, in milliseconds; not that of the
    /// frames that ran inside `Service`.
    double RoomThreadMilliseconds();

private:
    class Peer;

    /// The room's clock for its next frame: the client's, and as far ahead as the room's frames run ahead of
    /// `Service`.
    void HandTime(bool ahead);
    void RunFrame(std::vector<MessagePtr> messages);
    void RunAfterFrame();
    void RunRoom();
    void StopRoomThread();

    std::shared_ptr<Room> _room;
    std::shared_ptr<Peer> _peer;
    std::vector<MessagePtr> _messagesToServer;
    ShadowServerState _serverState; ///< Of the thread that runs the room's frame, as is `_received`.
    std::vector<MessagePtr> _received;
    ConnectionStatistics _statistics;
    std::function<void()> _afterFrame;

    ManualClock _roomClock;
    TimeSpan _lastUptime;
    TimeSpan _lastAdvance;
    TimeSpan _ahead;
    bool _runsAhead = false;
    bool _frameToCollect = false;
    bool _isDisposed = false;

    std::thread _roomThread;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _finished;
    std::vector<MessagePtr> _frameMessages; ///< Guarded by `_mutex`, as are the four below.
    std::exception_ptr _failure;
    double _roomThreadMilliseconds = 0;
    bool _stops = false;
    /// Written under `_mutex`; read without it too, by the client as it settles.
    std::atomic<bool> _frameRuns = false;
    std::atomic<bool> _frameStarted = false; ///< The room's thread has taken the frame that runs.
};

/// A service of the world that waits for the room at the end of every frame, so that nothing between frames meets it
/// running. It holds the connection only while the connection lives.
class RoomSettling final : public Platform::WorldService {
public:
    explicit RoomSettling(std::weak_ptr<InProcConnection> connection) : _connection(std::move(connection)) {}

    void OnPhase(Platform::FramePhase phase) override;
    /// The connection, while it lives.
    std::shared_ptr<InProcConnection> Connection() const { return _connection.lock(); }

private:
    std::weak_ptr<InProcConnection> _connection;
};

} // namespace Qel::Lumo::Client
