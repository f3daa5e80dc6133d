#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

    /// What it did with the datagrams of one way: the link judged by its own schedule, not by how soon a busy machine
    /// wakes whoever reads them.
    struct Way {
        int lost = 0;
        /// How long it held each that it carried, in the order they came.
        std::vector<std::chrono::milliseconds> holds;
    };

    UdpRelay(int serverPort, Faults faults);
    ~UdpRelay();

    int Port() const { return _port; }
    Way ToServer() const;
    Way ToClient() const;
    /// How many it holds still.
    int UnderWay() const { return _underWay; }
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
    std::atomic<int> _underWay = 0;
    mutable std::mutex _mutex;
    Way _toServer;
    Way _toClient;
    std::jthread _thread;
};

} // namespace Qel::Testing
