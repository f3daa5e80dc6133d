/*
 * Gives tests a small HTTP server on a thread of its own, and a way to wait for what other threads
 * do. The thread accepts one connection at a time, reads the request, answers with the current
 * status and stores the post under the lock. The test thread sets the status, waits for a number
 * of posts and takes copies of them.
 */
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include "base/format.h"
#include "base/text.h"

namespace Qel::Testing {

using asio::ip::tcp;

/// How long a test waits for another thread before it fails.
inline constexpr auto Patience = std::chrono::seconds(10);

/// Waits, in real time, for what another thread does.
[[nodiscard]] inline bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    // The condition is checked before the deadline, so one that already holds returns without
    // sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// An HTTP service at its least, on loopback: it keeps each post and answers with the status it is given.
class LoopbackListener {
public:
    struct Post {
        std::string target;
        Bytes body;
        /// The request line and the headers.
        std::string head;
    };

    /// On a port of the system's choice, or on that one.
    explicit LoopbackListener(unsigned short port = 0)
        : _acceptor(_io, tcp::endpoint(asio::ip::address_v4::loopback(), port)), _endpoint(_acceptor.local_endpoint()) {
        // Started in the body, when all the members that Serve uses are ready.
        _thread = std::jthread([this] { Serve(); });
    }
    ~LoopbackListener() {
        // Has to be set before the knock, so that the woken thread drops the connection and leaves
        // its loop instead of waiting for a request.
        _isClosing = true;
        // Wakes the accept that waits.
        tcp::socket knock(_io);
        std::error_code ignored;
        knock.connect(_endpoint, ignored);
        _thread.join();
    }

    unsigned short Port() const { return _endpoint.port(); }
    std::string Url() const { return Format("http://127.0.0.1:{0}/events", _endpoint.port()); }
    void Answer(int status) { _status = status; }

    [[nodiscard]] bool WaitForPosts(std::size_t count) {
        std::unique_lock lock(_mutex);
        return _received.wait_for(lock, Patience, [&] { return _posts.size() >= count; });
    }
    std::vector<Post> Posts() {
        const std::scoped_lock lock(_mutex);
        return _posts;
    }

private:
    void Serve() {
        while (!_isClosing) {
            tcp::socket socket(_io);
            std::error_code error;
            _acceptor.accept(socket, error);
            if (!error && !_isClosing) {
                Reply(socket);
            }
        }
    }

    void Reply(tcp::socket& socket) {
        std::error_code error;
        asio::streambuf buffer;
        // This may read past the blank line, so the start of the body can already be in the
        // buffer.
        const std::size_t headerLength = asio::read_until(socket, buffer, "\r\n\r\n", error);
        if (error) {
            return;
        }
        std::string head(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + headerLength);
        buffer.consume(headerLength);
        const std::size_t lengthAt = Text::ToLower(head).find("content-length:");
        // 15 is the length of the name with its colon, and stoul skips the space after it. A
        // request without the header counts as having no body.
        const std::size_t length = lengthAt == std::string::npos ? 0 : std::stoul(head.substr(lengthAt + 15));
        if (buffer.size() < length) {
            // Fetches only what is still lacking: of 100 bytes with 30 in the buffer, 70 are read.
            asio::read(socket, buffer, asio::transfer_exactly(length - buffer.size()), error);
        }
        const auto* bodyStart = static_cast<const std::uint8_t*>(buffer.data().data());
        // The target lies between the first two spaces: POST /events HTTP/1.1 gives /events.
        Post post{head.substr(head.find(' ') + 1, head.find(' ', head.find(' ') + 1) - head.find(' ') - 1),
                  Bytes(bodyStart, bodyStart + length), head};
        const std::string answer =
            Format("HTTP/1.1 {0} Answer\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", _status.load());
        // The answer goes out before the post is stored, so once WaitForPosts has seen a post, a
        // new status cannot change its answer.
        asio::write(socket, asio::buffer(answer), error);
        socket.close(error);
        {
            const std::scoped_lock lock(_mutex);
            _posts.push_back(std::move(post));
        }
        _received.notify_all();
    }

    asio::io_context _io;
    tcp::acceptor _acceptor;
    // Read back from the acceptor, since port 0 lets the system choose; it must therefore stay
    // below it.
    const tcp::endpoint _endpoint;
    std::atomic<int> _status = 200;
    std::atomic<bool> _isClosing = false;
    std::mutex _mutex;
    std::condition_variable _received;
    std::vector<Post> _posts;
    std::jthread _thread;
};

} // namespace Qel::Testing
