#include "backend/host/gateway_listener.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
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
#include "base/text.h"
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
constexpr std::chrono::milliseconds AcceptRetryPause(100);
/// Once the connections closed since the last return held at least this much between them, each at its most, the
/// heap's free pages go back to the system, after the others that close with them have closed too. The heap keeps what
/// it frees otherwise, so that a frame's many small blocks stay together. A crowd that holds just under a frame each
/// counts as much as one that holds whole frames.
constexpr std::size_t ReturnedLength = Sizes::MB;
constexpr std::chrono::milliseconds ReturnDelay(200);

Steady::duration ToSteady(TimeSpan span) {
    return std::chrono::duration_cast<Steady::duration>(std::chrono::microseconds(span.Ticks() / 10));
}

class Connection;

/// What all connections hold together, where they come from, and whose turn it is to be answered. The gateway's
/// thread only.
class Tally {
public:
    Tally(asio::io_context& io, const GatewayLimits& limits, std::function<void()> returnFreedMemory)
        : _io(io), _limits(limits), _returnFreedMemory(std::move(returnFreedMemory)) {}

    const GatewayLimits& Limits() const { return _limits; }

    /// False, and nothing counted, when the address or the host has enough connections. Makes room by closing the
    /// oldest connection that has not logged in.
    bool TryAdd(const asio::ip::address& address);
    /// Counts it until it closes.
    void Add(Connection& connection);
    /// Once, when the connection closes.
    void Remove(Connection& connection);
    /// It has logged in, or out.
    void Rebind(Connection& connection, const std::string& from);

    /// What the connection holds of a request not whole yet has changed by `change` bytes.
    void CountUnfinished(const Connection& connection, std::ptrdiff_t change);
    /// Closes those that hold most, until the connection's address and the host are within their limits. The one
    /// closed may be another's: a peer that holds little is never closed for those that hold much.
    void EnforceUnfinished(const Connection& connection);

    /// What the connection holds of answers not taken has changed by `change` bytes.
    void CountUnsent(const Connection& connection, std::ptrdiff_t change);
    /// Closes those that hold most, until the account and the host are within their limits.
    void EnforceUnsent(const Connection& connection);
    /// From then on nothing more is written: the connections are being destroyed, and tell the host as they go. Those
    /// waiting for a turn go now, while their sockets' context still exists.
    void Stop() {
        _isStopped = true;
        _turns.clear();
        const auto waiting = std::move(_waiting);
    }
    bool IsStopped() const { return _isStopped; }
    /// Lines about connections: a crowd of peers would repeat each of them.
    RepeatedLines& Lines() { return _lines; }
    /// Whether the host holds room for a push.
    bool HasRoomForPush() const { return _unsent < _limits.MaxUnsent; }

    /// The connection has a whole request waiting; it is answered at its account's turn.
    void Schedule(const std::shared_ptr<Connection>& connection);

    /// A connection that held as much as `heldAtMost` has closed.
    void ReturnFreedMemory(std::size_t heldAtMost) {
        _heldByClosed += heldAtMost;
        if (_heldByClosed >= ReturnedLength) {
            _heldByClosed = 0;
            _returnFreedMemory();
        }
    }

private:
    void TakeTurn();
    /// Closes the open connection that `holds` most, of those that `counts` or of all, until the bound is no longer
    /// over or none of them holds any.
    void CloseLargest(const std::function<bool()>& isOver, const std::function<bool(const Connection&)>& counts,
                      std::size_t (Connection::*holds)() const, std::string_view fault);
    static std::size_t Change(std::size_t& total, std::ptrdiff_t change) {
        return total = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(total) + change);
    }

    asio::io_context& _io;
    const GatewayLimits _limits;
    const std::function<void()> _returnFreedMemory;
    std::map<asio::ip::address, std::size_t> _byAddress;
    std::set<Connection*> _connections;
    /// Oldest first.
    std::list<Connection*> _notLoggedIn;
    std::size_t _unfinished = 0;
    std::map<asio::ip::address, std::size_t> _unfinishedByAddress;
    std::size_t _unsent = 0;
    std::map<std::string, std::size_t> _unsentByAccount;
    /// What the connections closed since the last return held, each at its most.
    std::size_t _heldByClosed = 0;
    /// Accounts with requests waiting, in the order of their turns, and their connections, in theirs.
    std::deque<std::string> _turns;
    std::map<std::string, std::deque<std::shared_ptr<Connection>>> _waiting;
    bool _isTurnPosted = false;
    bool _isStopped = false;
    RepeatedLines _lines;
};

/// Lives as long as it has a read, a write or a deadline under way, or a request waiting for its turn.
class Connection final : public HostPeer, public std::enable_shared_from_this<Connection> {
public:
    Connection(MetaHost& host, Tally& tally, tcp::socket socket, asio::ip::address address)
        : _host(host), _tally(tally), _socket(std::move(socket)), _address(std::move(address)),
          _deadline(_socket.get_executor()), _account("@" + _address.to_string()) {
        _tally.Add(*this);
        _host.OnConnected(*this);
    }
    ~Connection() {
        Close();
        _host.OnDisconnected(*this);
        _reader = {};
        _writing = {};
        _tally.ReturnFreedMemory(_heldAtMost);
    }

    const asio::ip::address& Address() const { return _address; }
    /// The player's id once it has logged in, and before that its address's.
    const std::string& Account() const { return _account; }
    bool IsLoggedIn() const { return PlayerId.HasValue(); }
    bool IsOpen() const { return _isCounted; }
    std::size_t Unsent() const { return _unsent; }
    std::size_t Unfinished() const { return _unfinished; }
    std::list<Connection*>::iterator& PlaceNotLoggedIn() { return _placeNotLoggedIn; }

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
        if (!IsOpen()) {
            return;
        }
        Bytes frame = MakeFrame(message, _compression);
        if (_unsent + frame.size() > _tally.Limits().MaxUnsentPerConnection) {
            Close("it does not read its answers");
            return;
        }
        Queue(std::move(frame));
        _tally.EnforceUnsent(*this);
    }

    void Push(ByteSpan message) override {
        if (!IsOpen()) {
            return;
        }
        if (_unsent >= _tally.Limits().MaxUnsentBeforePush || !_tally.HasRoomForPush()) {
            if (const Maybe<std::string> line =
                    _tally.Lines().Let("push", "A push was lost: its receiver has enough unread")) {
                Log.W(*line);
            }
            return;
        }
        Queue(MakeFrame(message, _compression));
    }

    /// Answers the request that waits, or does a slice of the one under way, and tells whether more waits.
    bool Serve() {
        try {
            if (IsOpen() && _isAnswering) {
                _isAnswering = _host.Continue(*this);
            } else if (IsOpen() && _next) {
                const Bytes message = *std::exchange(_next, {});
                _lastRequest = Steady::now();
                const std::string account = _account;
                _isAnswering = _host.OnMessage(*this, message);
                if (const std::string now = PlayerId ? PlayerId->Value() : "@" + _address.to_string(); now != account) {
                    _account = now;
                    _tally.Rebind(*this, account);
                    Rearm();
                }
            }
            if (!IsOpen()) {
                return false;
            }
            if (_isAnswering) {
                return true;
            }
            _next = _reader->Next();
            if (_next) {
                return true;
            }
            if (Hold(_reader->Pending())) {
                Read();
            }
        } catch (const std::exception& failure) {
            Close(Text::Quoted(failure.what(), 200));
        }
        return false;
    }

    void Close(std::string_view fault = {}) {
        if (!IsOpen()) {
            return;
        }
        if (!fault.empty()) {
            if (const Maybe<std::string> line = _tally.Lines().Let(fault, Format("Connection closed: {0}", fault))) {
                Log.W(*line);
            }
        }
        std::error_code ignored;
        _socket.close(ignored);
        _deadline.cancel();
        // What waits to be sent is of no use any more; what is being written goes with its handler.
        _tally.CountUnsent(*this, -static_cast<std::ptrdiff_t>(_unsent));
        _unsent = 0;
        _tally.CountUnfinished(*this, -static_cast<std::ptrdiff_t>(_unfinished));
        _unfinished = 0;
        _waiting = {};
        _next = {};
        _tally.Remove(*this);
        _isCounted = false;
    }

private:
    /// A completion handler that keeps the connection alive, and closes it on any failure.
    std::function<void(const std::error_code&, std::size_t)> Then(std::function<void(std::size_t)> next) {
        return [self = shared_from_this(), next = std::move(next)](const std::error_code& error, std::size_t count) {
            try {
                error ? self->Close() : next(count);
            } catch (const std::exception& failure) {
                self->Close(Text::Quoted(failure.what(), 200));
            }
        };
    }

    void Read() {
        _socket.async_read_some(asio::buffer(_received), Then([this](std::size_t count) {
                                    if (!IsOpen()) {
                                        return;
                                    }
                                    _reader->Append(ByteSpan(_received).first(count));
                                    // Reading goes on once the requests that have come are answered.
                                    if ((_next = _reader->Next())) {
                                        _tally.Schedule(shared_from_this());
                                    } else if (Hold(_reader->Pending())) {
                                        Read();
                                    }
                                }));
    }

    void Queue(Bytes frame) {
        _unsent += frame.size();
        _heldAtMost = std::max(_heldAtMost, _unsent);
        _tally.CountUnsent(*this, static_cast<std::ptrdiff_t>(frame.size()));
        _waiting.push_back(std::move(frame));
        Flush();
    }

    /// False, with the connection closed, when it holds most of what its address or the host can't hold of requests
    /// that are not whole.
    bool Hold(std::size_t pending) {
        _tally.CountUnfinished(*this, static_cast<std::ptrdiff_t>(pending) - static_cast<std::ptrdiff_t>(_unfinished));
        _unfinished = pending;
        _tally.EnforceUnfinished(*this);
        if (!IsOpen()) {
            return false;
        }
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
        if (!_writing.empty() || _waiting.empty() || !IsOpen() || _tally.IsStopped()) {
            return;
        }
        _writing.swap(_waiting);
        std::vector<asio::const_buffer> buffers;
        for (const Bytes& frame : _writing) {
            buffers.push_back(asio::buffer(frame));
        }
        _writeBegan = Steady::now();
        Rearm();
        asio::async_write(_socket, buffers, Then([this](std::size_t written) {
                              if (IsOpen()) {
                                  _unsent -= written;
                                  _tally.CountUnsent(*this, -static_cast<std::ptrdiff_t>(written));
                              }
                              _writing.clear();
                              _writeBegan = {};
                              Rearm();
                              Flush();
                          }));
    }

    /// The earliest of the deadlines that are running: for the login, for the request under way, for the answer being
    /// taken, and for the next request.
    void Rearm() {
        if (!IsOpen()) {
            return;
        }
        const GatewayLimits& limits = _tally.Limits();
        Steady::time_point due = _lastRequest + ToSteady(limits.IdleTimeout);
        const char* fault = "it has been silent too long";
        if (!IsLoggedIn() && _connectedAt + ToSteady(limits.LoginTimeout) < due) {
            due = _connectedAt + ToSteady(limits.LoginTimeout);
            fault = "it did not log in in time";
        }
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

    MetaHost& _host;
    Tally& _tally;
    tcp::socket _socket;
    const asio::ip::address _address;
    asio::steady_timer _deadline;
    std::string _account;
    std::list<Connection*>::iterator _placeNotLoggedIn;
    bool _isCounted = true;
    const Steady::time_point _connectedAt = Steady::now();
    Steady::time_point _lastRequest = Steady::now();
    Maybe<Steady::time_point> _transferBegan;
    Maybe<Steady::time_point> _writeBegan;
    std::size_t _unfinished = 0;
    std::map<asio::ip::address, std::size_t> _unfinishedByAddress;
    std::size_t _unsent = 0;
    std::size_t _heldAtMost = 0;
    Preamble _preamble{};
    ChannelCompression _compression{};
    Maybe<FrameReader> _reader;
    Maybe<Bytes> _next;
    /// The host has a request of this connection under way; the next is read once it is answered.
    bool _isAnswering = false;
    std::array<std::uint8_t, 16 * Sizes::KB> _received{};
    /// Frames each in a block of their own, since one growing block would take up to twice what it holds.
    std::vector<Bytes> _writing;
    std::vector<Bytes> _waiting;
};

bool Tally::TryAdd(const asio::ip::address& address) {
    const auto found = _byAddress.find(address);
    if (found != _byAddress.end() && found->second >= _limits.MaxConnectionsPerAddress) {
        return false;
    }
    const bool isFull = _connections.size() >= _limits.MaxConnections;
    if ((isFull || _notLoggedIn.size() >= _limits.MaxConnectionsNotLoggedIn) && !_notLoggedIn.empty()) {
        _notLoggedIn.front()->Close("it made room for another, and had not logged in");
    }
    return _connections.size() < _limits.MaxConnections;
}

void Tally::Add(Connection& connection) {
    ++_byAddress[connection.Address()];
    _connections.insert(&connection);
    connection.PlaceNotLoggedIn() = _notLoggedIn.insert(_notLoggedIn.end(), &connection);
}

void Tally::Remove(Connection& connection) {
    if (--_byAddress.at(connection.Address()) == 0) {
        _byAddress.erase(connection.Address());
    }
    _connections.erase(&connection);
    if (!connection.IsLoggedIn()) {
        _notLoggedIn.erase(connection.PlaceNotLoggedIn());
    }
}

void Tally::Rebind(Connection& connection, const std::string& from) {
    const bool wasLoggedIn = !from.starts_with('@');
    if (wasLoggedIn && !connection.IsLoggedIn()) {
        connection.PlaceNotLoggedIn() = _notLoggedIn.insert(_notLoggedIn.end(), &connection);
    } else if (!wasLoggedIn && connection.IsLoggedIn()) {
        _notLoggedIn.erase(connection.PlaceNotLoggedIn());
    }
    if (const std::size_t unsent = connection.Unsent(); unsent > 0) {
        if ((_unsentByAccount[from] -= unsent) == 0) {
            _unsentByAccount.erase(from);
        }
        _unsentByAccount[connection.Account()] += unsent;
    }
}

void Tally::CountUnsent(const Connection& connection, std::ptrdiff_t change) {
    Change(_unsent, change);
    if (Change(_unsentByAccount[connection.Account()], change) == 0) {
        _unsentByAccount.erase(connection.Account());
    }
}

void Tally::EnforceUnsent(const Connection& connection) {
    const std::string account = connection.Account();
    CloseLargest(
        [&] {
            return _unsentByAccount.contains(account) && _unsentByAccount.at(account) > _limits.MaxUnsentPerAccount;
        },
        [&](const Connection& other) { return other.Account() == account; }, &Connection::Unsent,
        "its account does not read its answers");
    CloseLargest([&] { return _unsent > _limits.MaxUnsent; }, {}, &Connection::Unsent,
                 "it holds most of the answers that the host holds unread");
}

void Tally::CountUnfinished(const Connection& connection, std::ptrdiff_t change) {
    if (change == 0) {
        return;
    }
    Change(_unfinished, change);
    if (Change(_unfinishedByAddress[connection.Address()], change) == 0) {
        _unfinishedByAddress.erase(connection.Address());
    }
}

void Tally::EnforceUnfinished(const Connection& connection) {
    const asio::ip::address address = connection.Address();
    CloseLargest(
        [&] {
            return _unfinishedByAddress.contains(address) &&
                   _unfinishedByAddress.at(address) > _limits.MaxUnfinishedPerAddress;
        },
        [&](const Connection& other) { return other.Address() == address; }, &Connection::Unfinished,
        "it holds most of what its address holds of requests that are not whole");
    CloseLargest([&] { return _unfinished > _limits.MaxUnfinishedLength; }, {}, &Connection::Unfinished,
                 "it holds most of what the host holds of requests that are not whole");
}

void Tally::CloseLargest(const std::function<bool()>& isOver, const std::function<bool(const Connection&)>& counts,
                         std::size_t (Connection::*holds)() const, std::string_view fault) {
    while (isOver()) {
        Connection* largest = nullptr;
        for (Connection* connection : _connections) {
            if ((!counts || counts(*connection)) && (!largest || (connection->*holds)() > (largest->*holds)())) {
                largest = connection;
            }
        }
        if (!largest || (largest->*holds)() == 0) {
            return;
        }
        largest->Close(fault);
    }
}

void Tally::Schedule(const std::shared_ptr<Connection>& connection) {
    auto& [account, waiting] = *_waiting.try_emplace(connection->Account()).first;
    if (waiting.empty()) {
        _turns.push_back(account);
    }
    waiting.push_back(connection);
    if (!std::exchange(_isTurnPosted, true)) {
        asio::post(_io, [this] { TakeTurn(); });
    }
}

void Tally::TakeTurn() {
    _isTurnPosted = false;
    if (_turns.empty()) {
        return;
    }
    const std::string account = _turns.front();
    _turns.pop_front();
    std::deque<std::shared_ptr<Connection>>& waiting = _waiting.at(account);
    const std::shared_ptr<Connection> connection = waiting.front();
    waiting.pop_front();
    if (waiting.empty()) {
        _waiting.erase(account);
    } else {
        _turns.push_back(account);
    }
    if (connection && connection->Serve()) {
        Schedule(connection);
    } else if (!_turns.empty() && !std::exchange(_isTurnPosted, true)) {
        asio::post(_io, [this] { TakeTurn(); });
    }
}

} // namespace

class GatewayListener::Loop {
public:
    Loop(MetaHost& host, const tcp::endpoint& endpoint, const GatewayLimits& limits)
        : _host(host), _tally(_io, limits, [this] { ReturnFreedMemory(); }), _acceptor(_io, endpoint),
          _port(_acceptor.local_endpoint().port()) {
        Accept();
        _thread = std::jthread([this] { Run(); });
    }

    ~Loop() {
        _io.stop();
        _thread.join();
        _isStopped = true;
        _tally.Stop();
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
                if (const Maybe<std::string> line =
                        _tally.Lines().Let("accept", Format("Can't accept a connection: {0}", error.message()))) {
                    Log.W(*line);
                }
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
