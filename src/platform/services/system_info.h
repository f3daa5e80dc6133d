#pragma once

#include <cstdint>
#include <string>

namespace Qel::Platform {

/// The machine that the game runs on, read once. A figure that the system does not tell is empty or 0.
struct SystemInfo {
    std::string deviceModel;   ///< The machine's architecture, as "x86_64".
    std::string processorType; ///< "AMD EPYC 7B13"
    int processorCount = 0;
    std::string operatingSystem; ///< "Linux 6.1.0"
    std::int64_t systemMemoryMb = 0;

    static SystemInfo Read();
};

/// The process's memory in bytes, at the moment of asking.
struct ProcessMemory {
    std::int64_t reserved = 0;  ///< Address space taken.
    std::int64_t allocated = 0; ///< Resident in memory.
    std::int64_t heapUsed = 0;  ///< Handed out by the allocator.

    static ProcessMemory Read();
};

} // namespace Qel::Platform
