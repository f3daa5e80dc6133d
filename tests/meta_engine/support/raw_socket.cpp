/*
 * Lets a test play the other end of a connection over plain IPv4 loopback sockets, as a listener,
 * a client or a datagram peer. The factories open a descriptor and hand it at once to a
 * `RawSocket`, which owns it and closes it even if a later step throws. Servers bind to port 0, so
 * the system picks a free port and `Port` has to be asked for it. Framed messages are read in two
 * steps, the length first and then the body.
 */
#include "meta_engine/support/raw_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "meta_engine/commons/ensure.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"

namespace Qel::Testing {

using namespace Meta::Engine;

namespace {

struct Address : sockaddr_in {
    explicit Address(int port = 0)
        : sockaddr_in{AF_INET, htons(static_cast<std::uint16_t>(port)), {htonl(INADDR_LOOPBACK)}} {}

    sockaddr* Raw() { return reinterpret_cast<sockaddr*>(this); }

    // Socket calls need the size of the plain address, as this struct is larger by this very
    // field. Calls that fill in an address also write the length back here.
    socklen_t size = sizeof(sockaddr_in);
};

int Open(int type) {
    // A failure gives -1, which the callers pass on; their next `bind` or `connect` then fails and
    // is reported.
    return socket(AF_INET, type | SOCK_CLOEXEC, 0);
}

} // namespace

RawSocket::RawSocket(int descriptor) : _descriptor(descriptor) {
    // Sixty seconds, which on Linux bounds `accept` as well as the reads.
    const timeval patience{60, 0};
    const int on = 1;
    setsockopt(_descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // Sends small writes at once instead of gathering them. A datagram socket refuses this option,
    // and the result is not looked at.
    setsockopt(_descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

RawSocket::~RawSocket() {
    // A moved-from socket holds -1 and has nothing to close.
    if (_descriptor >= 0) {
        close(_descriptor);
    }
}

RawSocket RawSocket::Listen() {
    RawSocket socket(Open(SOCK_STREAM));
    Address address;
    Ensure::That(bind(socket._descriptor, address.Raw(), address.size) == 0 &&
                     listen(socket._descriptor, SOMAXCONN) == 0,
                 "Can't listen");
    return socket;
}

RawSocket RawSocket::BindUdp() {
    RawSocket socket(Open(SOCK_DGRAM));
    Address address;
    Ensure::That(bind(socket._descriptor, address.Raw(), address.size) == 0, "Can't bind");
    return socket;
}

RawSocket RawSocket::Connect(int port, const char* from) {
    RawSocket socket(Open(SOCK_STREAM));
    if (from) {
        Address local;
        // `inet_pton` returns 1 only for a well-formed address. The port stays 0, so just the
        // address is fixed.
        Ensure::That(inet_pton(AF_INET, from, &local.sin_addr) == 1 &&
                         bind(socket._descriptor, local.Raw(), local.size) == 0,
                     "Can't bind");
    }
    Address address(port);
    Ensure::That(connect(socket._descriptor, address.Raw(), address.size) == 0, "Can't connect");
    return socket;
}

int RawSocket::Port() const {
    Address address;
    getsockname(_descriptor, address.Raw(), &address.size);
    return ntohs(address.sin_port);
}

Maybe<RawSocket> RawSocket::Accept() const {
    const int accepted = accept4(_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    return accepted < 0 ? Maybe<RawSocket>() : RawSocket(accepted);
}

void RawSocket::Shutdown() const {
    // The descriptor stays open until the destructor, so its number can't be reused while another
    // thread still waits on it.
    shutdown(_descriptor, SHUT_RDWR);
}

void RawSocket::Write(ByteSpan bytes) const {
    // Without `MSG_NOSIGNAL`, writing to a peer that has gone would raise SIGPIPE and end the test
    // process.
    send(_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

Bytes RawSocket::Read(std::size_t count) const {
    Bytes bytes(count);
    // `MSG_WAITALL` gathers the full count even if it arrives in pieces. A count of 0 skips the
    // call, so an empty body never waits.
    const auto received = count == 0 ? 0 : recv(_descriptor, bytes.data(), count, MSG_WAITALL);
    // EAGAIN means that the time ran out. Other errors, such as a reset by the peer, count as the
    // end of the stream and give no bytes.
    Ensure::That(received >= 0 || errno != EAGAIN, "The peer sent nothing");
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(received, 0)));
    return bytes;
}

Maybe<Bytes> RawSocket::ReadMessage(ChannelCompression compression) const {
    std::uint32_t length = 0;
    const Bytes prefix = Read(sizeof length);
    if (prefix.size() < sizeof length) {
        return {};
    }
    std::memcpy(&length, prefix.data(), sizeof length);
    FrameReader reader(compression, MaxMessageLength);
    reader.Append(prefix);
    // The reader wants the frame as it was sent, so it gets the prefix again before the body. On a
    // little-endian machine a prefix of 05 00 00 00 makes this read 5 bytes.
    reader.Append(Read(length));
    return reader.Next();
}

void RawSocket::AnswerDatagram(const std::function<std::vector<Bytes>(const Bytes&)>& replies) const {
    Bytes datagram(Sizes::KB);
    Address sender;
    const auto received = recvfrom(_descriptor, datagram.data(), datagram.size(), 0, sender.Raw(), &sender.size);
    Ensure::That(received >= 0, "No datagram came");
    datagram.resize(static_cast<std::size_t>(received));
    for (const Bytes& reply : replies(datagram)) {
        // The socket is not connected, so each reply names the address that `recvfrom` filled in.
        sendto(_descriptor, reply.data(), reply.size(), 0, sender.Raw(), sender.size);
    }
}

Bytes Hex(std::string_view digits) {
    Bytes bytes;
    for (const std::string& pair : Text::Split(digits, ' ', false)) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
    }
    return bytes;
}

} // namespace Qel::Testing
