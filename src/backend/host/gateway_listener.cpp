#include "backend/host/gateway_listener.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "backend/host/meta_host.h"
#include "meta_engine/commons/log.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_engine/gateway_client/protocol/framing.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

namespace {

using asio::ip::tcp;

const Logger Log("GatewayListener");

constexpr std::size_t MaxRequestLength = Sizes::MB;
constexpr std::size_t MaxUnsentLength = 16 * Sizes::MB;
constexpr std::chrono::milliseconds AcceptRetryPause(100);

/// Lives as long as it has a read or a write under way.
class Connection final : public HostPeer, public std::enable_shared_from_this<Connection> {
public:
    Connection(MetaHost& host, tcp::socket socket) : _host(host), _socket(std::move(socket)) {
        _host.OnConnected(*this);
    }
    ~Connection() { _host.OnDisconnected(*this); }

    void Start() {
        _socket.set_option(tcp::no_delay(true));
        asio::async_read(_socket, asio::buffer(_preamble), Then([this](std::size_t) {
                             _compression = ReadPreamble(_preamble);
                             _reader = FrameReader(_compression, MaxRequestLength);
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
                                        _host.OnMessage(*this, *message);
                                    }
                                    Read();
                                }));
    }

    void Flush() {
        if (!_writing.empty() || _waiting.empty()) {
            return;
        }
        _writing.swap(_waiting);
        asio::async_write(_socket, asio::buffer(_writing), Then([this](std::size_t) {
                              _writing.clear();
                              Flush();
                          }));
    }

    void Close(std::string_view fault = {}) {
        if (!fault.empty() && _socket.is_open()) {
            Log.W(Format("Connection closed: {0}", fault));
        }
        std::error_code ignored;
        _socket.close(ignored);
    }

    MetaHost& _host;
    tcp::socket _socket;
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
    Loop(MetaHost& host, const tcp::endpoint& endpoint)
        : _host(host), _acceptor(_io, endpoint), _port(_acceptor.local_endpoint().port()) {
        Accept();
        _thread = std::jthread([this] { Run(); });
    }

    ~Loop() { _io.stop(); }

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
            std::make_shared<Connection>(_host, std::move(socket))->Start();
        });
    }

    MetaHost& _host;
    asio::io_context _io;
    tcp::acceptor _acceptor;
    asio::steady_timer _pause{_io};
    const int _port;
    std::jthread _thread;
};

GatewayListener::GatewayListener(MetaHost& host, const std::string& address, int port) {
    try {
        _loop = std::make_unique<Loop>(
            host, tcp::endpoint(asio::ip::make_address(address), static_cast<std::uint16_t>(port)));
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
