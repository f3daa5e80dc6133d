#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "base/text.h"

namespace Qel::Testing {

/// A link on loopback between one client and a UDP server, as bad as a test wants it, in both directions.
class UdpRelay {
public:
    struct Faults {
        std::chrono::milliseconds delay{};
        /// Up to this much more, so that datagrams overtake each other.
        std::chrono::milliseconds jitter{};
        double loss = 0;
    };

    UdpRelay(int serverPort, Faults faults);
    ~UdpRelay();

    int Port() const { return _port; }
    /// Loses everything until it is restored.
    void Cut() { _isCut = true; }
    void Restore() { _isCut = false; }

private:
    void Run(const std::stop_token& stop);

    const int _serverPort;
    const Faults _faults;
    const int _front;
    int _port = 0;
    std::atomic<bool> _isCut = false;
    std::jthread _thread;
};

} // namespace Qel::Testing
