#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "backend/support/host_process.h"
#include "backend/support/hostile_peers.h"
#include "base/files.h"
#include "platform/support/test_socket.h"
#include "support/log_guard.h"

namespace Qel::Testing {

/// The built host, with the game's content, and a player who plays through every attack.
struct HostUnderAttack : testing::Test {
    /// Until the host holds no more than a tenth above what it held at the start.
    /// The figures go to the test's report, as host_memory_at_start and host_memory_after, in bytes.
    [[nodiscard]] bool MemoryComesBack() const {
        const bool isBack =
            !MemoryIsMeasurable() || RepeatUntil([] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); },
                                                 [&] { return host.ResidentMemory() <= baseline + baseline / 10; });
        RecordProperty("host_memory_at_start", std::to_string(baseline));
        RecordProperty("host_memory_after", std::to_string(host.ResidentMemory()));
        return isBack;
    }

    LogGuard log;
    TemporaryFolder folder;
    HostProcess host{folder.Path()};
    TcpPlayer ann{host.GatewayPort(), "ann"};
    const std::size_t baseline = (ann.Plays(), host.ResidentMemory());
};

} // namespace Qel::Testing
