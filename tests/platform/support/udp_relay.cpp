/*
 * Carries datagrams between a client and a server on a thread of its own, losing or delaying them
 * as the faults demand. Arrivals are drained from the sockets, put in a schedule ordered by due
 * time, and sent on once due. The mutex guards the statistics of both ways, which tests read as
 * copies, while the cut flag and the count of held datagrams are atomic.
 */
#include "platform/support/udp_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/random.h"

namespace Qel::Testing {
namespace {

using Steady = std::chrono::steady_clock;

struct Delivery {
    int socket;
    int port;
    Bytes datagram;
};

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
}

// Port 0 lets the system choose a free port. The socket must not block, because Drain reads until
// nothing is left.
int OpenSocket() {
    const int opened = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(0);
    EXPECT_EQ(bind(opened, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return opened;
}

/// Calls `take(senderPort, datagram)` for all that waits.
void Drain(int socket, const auto& take) {
    std::uint8_t buffer[4096];
    sockaddr_in sender{};
    socklen_t size = sizeof sender;
    for (ssize_t length;
         (length = recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size)) >= 0;) {
        take(ntohs(sender.sin_port), Bytes(buffer, buffer + length));
    }
}

} // namespace

UdpRelay::UdpRelay(int serverPort, Faults faults) : _serverPort(serverPort), _faults(faults), _front(OpenSocket()) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(_front, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);
    // Started last, because Run uses the port as its random seed.
    _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

UdpRelay::~UdpRelay() {
    // Assigning an empty thread requests a stop and joins, so Run has finished with the front
    // socket before it is closed.
    _thread = {};
    close(_front);
}

UdpRelay::Way UdpRelay::ToServer() const {
    const std::scoped_lock lock(_mutex);
    return _toServer;
}

UdpRelay::Way UdpRelay::ToClient() const {
    const std::scoped_lock lock(_mutex);
    return _toClient;
}

void UdpRelay::Run(const std::stop_token& stop) {
    Random random(_port);
    // Sorted by due time, so a datagram with a short hold overtakes an earlier one with a longer
    // hold.
    std::multimap<Steady::time_point, Delivery> underWay;
    const auto carry = [&](Delivery delivery, Way& way) {
        const std::scoped_lock lock(_mutex);
        if (_isCut || random.NextDouble() < _faults.loss) {
            ++way.lost;
            return;
        }
        const std::chrono::milliseconds hold =
            _faults.delay + std::chrono::milliseconds(random.Next(static_cast<int>(_faults.jitter.count())));
        way.holds.push_back(hold);
        underWay.emplace(Steady::now() + hold, std::move(delivery));
        ++_underWay;
    };

    // Like a router, it gives each socket of the client one of its own towards the server.
    std::map<int, int> backByClientPort;
    std::vector<pollfd> sockets{{_front, POLLIN, 0}};
    while (!stop.stop_requested()) {
        // The time limit of 5 ms wakes the loop without traffic too, to send what has fallen due
        // and to notice a stop request.
        poll(sockets.data(), sockets.size(), 5);
        Drain(_front, [&](int clientPort, Bytes datagram) {
            if (!backByClientPort.contains(clientPort)) {
                // The new socket joins the polled set so that the server's replies wake the loop
                // as well.
                sockets.push_back({backByClientPort[clientPort] = OpenSocket(), POLLIN, 0});
            }
            carry({backByClientPort[clientPort], _serverPort, std::move(datagram)}, _toServer);
        });
        for (const auto& [clientPort, back] : backByClientPort) {
            // Replies leave through the front socket, so the client sees them come from the port
            // it sent to.
            Drain(back, [&](int, Bytes datagram) { carry({_front, clientPort, std::move(datagram)}, _toClient); });
        }
        while (!underWay.empty() && underWay.begin()->first <= Steady::now()) {
            const Delivery due = std::move(underWay.extract(underWay.begin()).mapped());
            const sockaddr_in address = Loopback(due.port);
            sendto(due.socket, due.datagram.data(), due.datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                   sizeof address);
            // Counted down only after sending, so a count of zero means that nothing scheduled is
            // still waiting to be sent.
            --_underWay;
        }
    }
    for (const auto& [clientPort, back] : backByClientPort) {
        close(back);
    }
}

} // namespace Qel::Testing
