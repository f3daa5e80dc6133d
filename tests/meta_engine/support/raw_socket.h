#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "meta_engine/gateway_client/protocol/framing.h"

namespace Qel::Testing {

/// A blocking loopback socket, for playing a peer byte by byte. A wait that lasts a minute fails.
class RawSocket {
public:
    /// These two take a free port.
    static RawSocket Listen();
    static RawSocket BindUdp();
    /// From another loopback address, such as "127.0.0.2", when one is given.
    static RawSocket Connect(int port, const char* from = nullptr);

    RawSocket(RawSocket&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    ~RawSocket();

    int Port() const;
    /// None once the socket is shut down.
    Maybe<RawSocket> Accept() const;
    /// Also ends the waits of other threads.
    void Shutdown() const;

    void Write(ByteSpan bytes) const;
    /// Fewer bytes mean that the stream has ended.
    Bytes Read(std::size_t count) const;
    /// None when the stream has ended.
    Maybe<Bytes> ReadMessage(Meta::Engine::ChannelCompression compression) const;

    /// Waits for a datagram, and sends its sender those that `replies` makes of it.
    void AnswerDatagram(const std::function<std::vector<Bytes>(const Bytes&)>& replies) const;

private:
    explicit RawSocket(int descriptor);

    int _descriptor;
};

/// The bytes of a text such as "92 07 c0".
Bytes Hex(std::string_view digits);

} // namespace Qel::Testing
