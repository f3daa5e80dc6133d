#include "client/battle/game/network/in_proc_connection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

#include "base/log_sink.h"
#include "base/spin.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

/// The most that the room's clock runs ahead of the client's: a frame, however long the one before it was.
constexpr TimeSpan LongestLead = TimeSpan::FromMilliseconds(100);

/// Waking a sleeping thread takes tens of microseconds here: the client spins this long for a room's frame that has
/// started to finish before it sleeps on it. The room's thread sleeps between frames: its wake comes while the rest of
/// the client's frame runs, and a thread spinning for the next frame, most of a frame long, slows the game's on a busy
/// machine.
constexpr std::chrono::microseconds SpinForFrame(1000);

double ThreadMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_nsec) / 1e6;
}

} // namespace

/// The room's end of the connection. The room's thread sends, the client's takes what was sent once the room's frame
/// has finished.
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
    /// The room makes each message anew and keeps none, and the client only reads them.
    bool TakesMessages() const override { return true; }

    std::atomic<bool> isConnected = false;
    std::vector<MessagePtr> messagesToClient;

private:
    NetworkPeerGameBinding _binding;
    NetworkMessageMap _messageMap;
};

InProcConnection::InProcConnection(const PlayerId& playerId, std::shared_ptr<Room> room, NetworkMessageMap messageMap,
                                   std::function<void()> afterFrame)
    : _room(std::move(room)),
      _peer(std::make_shared<Peer>(NetworkPeerGameBinding{_room->GameId(), playerId}, std::move(messageMap))),
      _afterFrame(std::move(afterFrame)), _lastUptime(Clock::Uptime()) {
    HandTime(false);
    const ScopedThreadClock clock(_roomClock);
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
    if (std::exchange(_frameToCollect, false)) {
        Settle();
        if (const std::exception_ptr failure = std::exchange(_failure, nullptr)) {
            std::rethrow_exception(failure);
        }
    } else if (!_isDisposed) {
        HandTime(false);
        {
            const ScopedThreadClock clock(_roomClock);
            RunFrame(std::exchange(_messagesToServer, {}));
        }
        RunAfterFrame();
    }
    return std::exchange(_received, {});
}

void InProcConnection::FrameSent() {
    if (_frameToCollect || _isDisposed) {
        return;
    }
    HandTime(true);
    {
        const std::scoped_lock lock(_mutex);
        _frameMessages = std::exchange(_messagesToServer, {});
        _frameRuns = true;
    }
    if (!_roomThread.joinable()) {
        _roomThread = std::thread(&InProcConnection::RunRoom, this);
    }
    _wake.notify_one();
    _frameToCollect = true;
}

void InProcConnection::Settle() {
    // A frame that runs ends within tens of microseconds; one that has not started waits for the system to run the
    // room's thread, which a client spinning on a core of its own does not hasten.
    if (_frameStarted.load(std::memory_order_acquire)) {
        SpinUntil(SpinForFrame, [this] { return !_frameRuns.load(std::memory_order_acquire); });
    }
    {
        std::unique_lock lock(_mutex);
        _finished.wait(lock, [this] { return !_frameRuns; });
    }
    RunAfterFrame();
}

Room& InProcConnection::HostedRoom() {
    Settle();
    return *_room;
}

double InProcConnection::RoomThreadMilliseconds() {
    const std::scoped_lock lock(_mutex);
    return _roomThreadMilliseconds;
}

void InProcConnection::Dispose() {
    if (std::exchange(_isDisposed, true)) {
        return;
    }
    StopRoomThread();
    if (const std::exception_ptr failure = std::exchange(_failure, nullptr)) {
        LogSink::WriteException("The room's last frame, which nobody collected", failure);
    }
    {
        const ScopedThreadClock clock(_roomClock);
        _room->Stop();
    }
    // What the room asked for as it stopped.
    RunAfterFrame();
}

void RoomSettling::OnPhase(Platform::FramePhase phase) {
    if (phase != Platform::FramePhase::EndOfFrame) {
        return;
    }
    if (const std::shared_ptr<InProcConnection> connection = _connection.lock()) {
        connection->Settle();
    }
}

void InProcConnection::HandTime(bool ahead) {
    const TimeSpan uptime = Clock::Uptime();
    // The first frame that runs ahead of `Service` starts where the client's clock will be when it is collected, if
    // frames go on as long as the last one; the room's clock stays that far ahead from then on.
    if (ahead && !std::exchange(_runsAhead, true)) {
        _ahead = std::clamp(_lastAdvance, TimeSpan(), LongestLead);
    }
    _lastAdvance = uptime - std::exchange(_lastUptime, uptime);
    _roomClock.Advance(uptime + _ahead - _roomClock.Uptime());
    _roomClock.SetUtcNow(Clock::UtcNow() + _ahead);
}

void InProcConnection::RunFrame(std::vector<MessagePtr> messages) {
    for (MessagePtr& message : messages) {
        _room->Handle(_peer, std::move(message));
    }
    _room->Service();
    // The states are read where a server's would be received: their decoding depends on nothing of the client's.
    for (const MessagePtr& message : std::exchange(_peer->messagesToClient, {})) {
        if (MessagePtr finished = _serverState.Pass(message)) {
            _received.push_back(std::move(finished));
        }
    }
}

void InProcConnection::RunAfterFrame() {
    if (_afterFrame) {
        _afterFrame();
    }
}

void InProcConnection::RunRoom() {
    const ScopedThreadClock clock(_roomClock);
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _frameRuns || _stops; });
        if (_stops) {
            return;
        }
        std::vector<MessagePtr> messages = std::exchange(_frameMessages, {});
        _frameStarted = true;
        lock.unlock();
        const double start = ThreadMilliseconds();
        std::exception_ptr failure;
        try {
            RunFrame(std::move(messages));
        } catch (...) {
            failure = std::current_exception();
        }
        const double spent = ThreadMilliseconds() - start;
        lock.lock();
        _roomThreadMilliseconds += spent;
        _failure = failure;
        _frameRuns = false;
        _frameStarted = false;
        _finished.notify_all();
    }
}

void InProcConnection::StopRoomThread() {
    {
        std::unique_lock lock(_mutex);
        _finished.wait(lock, [this] { return !_frameRuns; });
        _stops = true;
    }
    _wake.notify_one();
    if (_roomThread.joinable()) {
        _roomThread.join();
    }
}

} // namespace Qel::Lumo::Client
