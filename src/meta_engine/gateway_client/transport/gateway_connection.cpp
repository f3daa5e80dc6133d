/*
 * Runs one TCP connection on a thread of its own: it looks up the host, connects, sends a
 * preamble, then reads until something fails or the channel is closed. Socket work and callbacks
 * happen on that thread, and Send and Close reach it through the io_context. A failure in a
 * handler is thrown, leaves the event loop and ends up in OnError. Closing merely stops the loop
 * and raises no error by itself.
 */
#include "meta_engine/gateway_client/transport/gateway_connection.h"

#include <atomic>
#include <thread>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "meta_engine/commons/work_queue.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"

namespace Qel::Meta::Engine {
namespace {

using asio::ip::tcp;

void Check(const std::error_code& error) {
    if (error) {
        throw SocketException(error.message());
    }
}

} // namespace

class GatewayConnection::Channel {
public:
    Channel(std::string host, int port, ChannelCompression compression, Callbacks callbacks)
        : _compression(compression), _callbacks(std::move(callbacks)), _reader(compression, MaxMessageLength) {
        _thread = std::jthread([this, host = std::move(host), port] { Run(host, port); });
    }

    // Stopping the loop lets Run return. The thread is the last member, so it is joined before the
    // socket and buffers it uses are destroyed.
    ~Channel() { Close(); }

    void Send(ByteSpan message) {
        asio::post(_io, [this, frame = MakeFrame(message, _compression)] { Write(frame); });
    }

    void Close() { _io.stop(); }
    bool IsFinished() const { return _finished; }

private:
    void Run(const std::string& host, int port) {
        NameCurrentThread("gw-client-connecting");
        try {
            std::error_code error;
            // This lookup blocks and Close does not interrupt it, so destruction waits for it to
            // end.
            const auto endpoints = tcp::resolver(_io).resolve(host, std::to_string(port), error);
            Check(error);
            asio::async_connect(_socket, endpoints, [this](const std::error_code& outcome, const tcp::endpoint&) {
                Check(outcome);
                Open();
            });
            _io.run();
        } catch (...) {
            _callbacks.OnError(std::current_exception());
        }
        // The overload that reports through an error code is used because an exception thrown
        // outside the try block would end the process.
        std::error_code ignored;
        _socket.close(ignored);
        _finished = true;
    }

    void Open() {
        NameCurrentThread("gw-client-connected");
        _socket.set_option(tcp::no_delay(true));
        // The preamble is queued before OnConnected tells others that they may send, so it goes
        // out ahead of their frames.
        Write(MakePreamble(_compression));
        Read();
        _callbacks.OnConnected();
    }

    void Read() {
        _socket.async_read_some(asio::buffer(_received), [this](const std::error_code& error, std::size_t count) {
            Check(error);
            _reader.Append(ByteSpan(_received).first(count));
            // One read may bring part of a message or several. The stop is tested before each, so
            // a callback that calls Close receives no further messages.
            while (const Maybe<Bytes> message = _io.stopped() ? Maybe<Bytes>() : _reader.Next()) {
                _callbacks.OnMessageReceived(*message);
            }
            Read();
        });
    }

    // Keeps one write in flight, since a second async_write could interleave its bytes. What
    // arrives meanwhile gathers in _waiting: with 100 bytes in flight, frames of 20 and 30 follow
    // as one write of 50. The completion handler passes no bytes, to send what has gathered or to
    // stop if there is nothing.
    void Write(ByteSpan bytes) {
        _waiting.insert(_waiting.end(), bytes.begin(), bytes.end());
        if (!_writing.empty() || _waiting.empty()) {
            return;
        }
        _writing.swap(_waiting);
        asio::async_write(_socket, asio::buffer(_writing), [this](const std::error_code& error, std::size_t) {
            Check(error);
            _writing.clear();
            Write({});
        });
    }

    const ChannelCompression _compression;
    const Callbacks _callbacks;
    asio::io_context _io;
    tcp::socket _socket{_io};
    FrameReader _reader;
    std::array<std::uint8_t, 64 * Sizes::KB> _received{};
    Bytes _writing;
    Bytes _waiting;
    std::atomic<bool> _finished = false;
    std::jthread _thread;
};

GatewayConnection::GatewayConnection(std::string host, int port, ChannelCompression compression, Callbacks callbacks)
    : _channel(std::make_unique<Channel>(std::move(host), port, compression, std::move(callbacks))) {}

GatewayConnection::~GatewayConnection() = default;

void GatewayConnection::Send(ByteSpan message) {
    _channel->Send(message);
}

void GatewayConnection::Close() {
    _channel->Close();
}

bool GatewayConnection::IsFinished() const {
    return _channel->IsFinished();
}

} // namespace Qel::Meta::Engine
