#include "backend/host/gateway_listener.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string_view>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <malloc.h>

#include "backend/host/meta_host.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_engine/gateway_client/protocol/framing.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

namespace {

using asio::ip::tcp;
using Steady = std::chrono::steady_clock;

const Logger Log("GatewayListener");

constexpr std::size_t MaxRequestLength = Sizes::MB;
constexpr std::size_t MaxUnsentLength = 16 * Sizes::MB;
constexpr std::chrono::milliseconds AcceptRetryPause(100);
/// A closed connection that held at least this much hands the heap's free pages back to the system, once the others
/// that close with it have closed too. The heap keeps what it frees otherwise, so that a frame's many small blocks
/// stay together.
constexpr std::size_t ReturnedLength = Sizes::MB;
constexpr std::chrono::milliseconds ReturnDelay(200);

Steady::duration ToSteady(TimeSpan span) {
    return std::chrono::duration_cast<Steady::duration>(std::chrono::microseconds(span.Ticks() / 10));
}

/// What all connections hold together, and where they come from. The gateway's thread only.
class Tally {
public:
    Tally(const GatewayLimits& limits, std::function<void()> returnFreedMemory)
        : _limits(limits), _returnFreedMemory(std::move(returnFreedMemory)) {}

    const GatewayLimits& Limits() const { return _limits; }

    /// False, and nothing counted, when the address or the host has enough connections.
    bool TryAdd(const asio::ip::address& address) {
        std::size_t& fromAddress = _byAddress[address];
        if (fromAddress >= _limits.MaxConnectionsPerAddress || _connections >= _limits.MaxConnections) {
            if (fromAddress == 0) {
                _byAddress.erase(address);
            }
            return false;
        }
        ++fromAddress;
        ++_connections;
        return true;
    }

    void Remove(const asio::ip::address& address) {
        --_connections;
        if (--_byAddress.at(address) == 0) {
            _byAddress.erase(address);
        }
    }

    /// False when the change would take all connections beyond what they may have half sent.
    bool TryHoldUnfinished(std::size_t before, std::size_t after) {
        if (after > before && _unfinished + (after - before) > _limits.MaxUnfinishedLength) {
            return false;
        }
        _unfinished = _unfinished + after - before;
        return true;
    }

    void ReturnFreedMemory(std::size_t heldAtMost) const {
        if (heldAtMost >= ReturnedLength) {
            _returnFreedMemory();
        }
    }

private:
    const GatewayLimits _limits;
    const std::function<void()> _returnFreedMemory;
    std::map<asio::ip::address, std::size_t> _byAddress;
    std::size_t _connections = 0;
    std::size_t _unfinished = 0;
};

/// Lives as long as it has a read, a write or a deadline under way.
class Connection final : public HostPeer, public std::enable_shared_from_this<Connection> {
public:
    Connection(MetaHost& host, Tally& tally, tcp::socket socket, asio::ip::address address)
        : _host(host), _tally(tally), _socket(std::move(socket)), _address(std::move(address)),
          _deadline(_socket.get_executor()) {
        _host.OnConnected(*this);
    }
    ~Connection() {
        _tally.TryHoldUnfinished(_unfinished, 0);
        _tally.Remove(_address);
        _host.OnDisconnected(*this);
        _reader = {};
        _writing = {};
        _waiting = {};
        _tally.ReturnFreedMemory(_heldAtMost);
    }

    void Start() {
        _socket.set_option(tcp::no_delay(true));
        _transferBegan = Steady::now();
        Rearm();
        asio::async_read(_socket, asio::buffer(_preamble), Then([this](std::size_t) {
                             _compression = ReadPreamble(_preamble);
                             _reader = FrameReader(_compression, MaxRequestLength);
                             _transferBegan = {};
                             Rearm();
                             Read();
                         }));
    }

    void Send(ByteSpan message) override {
        if (_waiting.size() > MaxUnsentLength) {
            Close("it does not read its answers");
            return;
        }
        const Bytes frame = MakeFrame(message, _compression);
        _waiting.insert(_waiting.end(), frame.begin(), frame.end());
        Flush();
    }

private:
    /// A completion handler that keeps the connection alive, and closes it on any failure.
    std::function<void(const std::error_code&, std::size_t)> Then(std::function<void(std::size_t)> next) {
        return [self = shared_from_this(), next = std::move(next)](const std::error_code& error, std::size_t count) {
            try {
                error ? self->Close() : next(count);
            } catch (const std::exception& failure) {
                self->Close(failure.what());
            }
        };
    }

    void Read() {
        _socket.async_read_some(asio::buffer(_received), Then([this](std::size_t count) {
                                    _reader->Append(ByteSpan(_received).first(count));
                                    while (const Maybe<Bytes> message =
                                               _socket.is_open() ? _reader->Next() : std::nullopt) {
                                        _lastRequest = Steady::now();
                                        _host.OnMessage(*this, *message);
                                    }
                                    if (!_socket.is_open() || !Hold(_reader->Pending())) {
                                        return;
                                    }
                                    Read();
                                }));
    }

    /// False, with the connection closed, when the host can't hold what has arrived of the next request.
    bool Hold(std::size_t pending) {
        if (!_tally.TryHoldUnfinished(_unfinished, pending)) {
            Close("the host holds too much of requests that are not whole");
            return false;
        }
        _unfinished = pending;
        _heldAtMost = std::max(_heldAtMost, pending);
        if (pending == 0) {
            _transferBegan = {};
        } else if (!_transferBegan) {
            _transferBegan = Steady::now();
        }
        Rearm();
        return true;
    }

    void Flush() {
        if (!_writing.empty() || _waiting.empty()) {
            return;
        }
        _writing.swap(_waiting);
        _heldAtMost = std::max(_heldAtMost, _writing.size());
        _writeBegan = Steady::now();
        Rearm();
        asio::async_write(_socket, asio::buffer(_writing), Then([this](std::size_t) {
                              _writing.clear();
                              _writeBegan = {};
                              Rearm();
                              Flush();
                          }));
    }

    /// The earliest of the deadlines that are running: for the request under way, for the answer being taken, and
    /// for the next request.
    void Rearm() {
        const GatewayLimits& limits = _tally.Limits();
        Steady::time_point due = _lastRequest + ToSteady(limits.IdleTimeout);
        const char* fault = "it has been silent too long";
        for (const Maybe<Steady::time_point>& began : {_transferBegan, _writeBegan}) {
            if (began && *began + ToSteady(limits.TransferTimeout) < due) {
                due = *began + ToSteady(limits.TransferTimeout);
                fault = "it sends or reads too slowly";
            }
        }
        _deadline.expires_at(due);
        _deadline.async_wait([weak = weak_from_this(), fault](const std::error_code& error) {
            if (const auto self = weak.lock(); self && !error) {
                self->Close(fault);
            }
        });
    }

    void Close(std::string_view fault = {}) {
        if (!fault.empty() && _socket.is_open()) {
            Log.W(Format("Connection closed: {0}", fault));
        }
        std::error_code ignored;
        _socket.close(ignored);
        _deadline.cancel();
    }

    MetaHost& _host;
    Tally& _tally;
    tcp::socket _socket;
    const asio::ip::address _address;
    asio::steady_timer _deadline;
    Steady::time_point _lastRequest = Steady::now();
    Maybe<Steady::time_point> _transferBegan;
    Maybe<Steady::time_point> _writeBegan;
    std::size_t _unfinished = 0;
    std::size_t _heldAtMost = 0;
    Preamble _preamble{};
    ChannelCompression _compression{};
    Maybe<FrameReader> _reader;
    std::array<std::uint8_t, 16 * Sizes::KB> _received{};
    Bytes _writing;
    Bytes _waiting;
};

} // namespace

class GatewayListener::Loop {
public:
    Loop(MetaHost& host, const tcp::endpoint& endpoint, const GatewayLimits& limits)
        : _host(host), _tally(limits, [this] { ReturnFreedMemory(); }), _acceptor(_io, endpoint),
          _port(_acceptor.local_endpoint().port()) {
        Accept();
        _thread = std::jthread([this] { Run(); });
    }

    ~Loop() {
        _io.stop();
        _thread.join();
        _isStopped = true;
    }

    int Port() const { return _port; }
    void Post(std::function<void()> work) { asio::post(_io, std::move(work)); }

private:
    void Run() {
        NameCurrentThread("gateway");
        while (!_io.stopped()) {
            try {
                _io.run();
            } catch (...) {
                Log.E("Unexpected error in the gateway", std::current_exception());
            }
        }
    }

    void ReturnFreedMemory() {
        if (_isStopped || std::exchange(_isReturnDue, true)) {
            return;
        }
        _return.expires_after(ReturnDelay);
        _return.async_wait([this](const std::error_code&) {
            _isReturnDue = false;
            malloc_trim(0);
        });
    }

    void Accept() {
        _acceptor.async_accept([this](const std::error_code& error, tcp::socket socket) {
            if (error) {
                // Out of descriptors, most likely; trying again at once would only spin.
                Log.W(Format("Can't accept a connection: {0}", error.message()));
                _pause.expires_after(AcceptRetryPause);
                _pause.async_wait([this](const std::error_code&) { Accept(); });
                return;
            }
            Accept();
            std::error_code unknown;
            const asio::ip::address address = socket.remote_endpoint(unknown).address();
            if (unknown || !_tally.TryAdd(address)) {
                // Each would be a line, and there may be thousands.
                Log.D(Format("Connection refused: its address has enough (address={0})", address.to_string()));
                socket.close(unknown);
                return;
            }
            std::make_shared<Connection>(_host, _tally, std::move(socket), address)->Start();
        });
    }

    MetaHost& _host;
    Tally _tally; // outlives the connections, which the context holds
    asio::io_context _io;
    tcp::acceptor _acceptor;
    asio::steady_timer _pause{_io};
    asio::steady_timer _return{_io};
    bool _isReturnDue = false;
    bool _isStopped = false;
    const int _port;
    std::jthread _thread;
};

GatewayListener::GatewayListener(MetaHost& host, const std::string& address, int port, GatewayLimits limits) {
    try {
        _loop = std::make_unique<Loop>(
            host, tcp::endpoint(asio::ip::make_address(address), static_cast<std::uint16_t>(port)), limits);
    } catch (const std::system_error& error) {
        throw SocketException(Format("Can't listen on {0}:{1}: {2}", address, port, error.code().message()));
    }
}

GatewayListener::~GatewayListener() = default;

int GatewayListener::Port() const {
    return _loop->Port();
}

void GatewayListener::Submit(Work work) {
    _loop->Post([work = std::move(work)] {
        try {
            work.run();
        } catch (...) {
            work.fail(std::current_exception());
        }
    });
}

} // namespace Qel::Lumo::Backend
