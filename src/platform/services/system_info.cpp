/*
 * Takes snapshots of the machine and of this process from Linux and glibc sources. Each Read
 * starts from a default object and fills in what it can obtain, so a failed query leaves its
 * fields at their defaults.
 */
#include "platform/services/system_info.h"

#include <fstream>
#include <thread>

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Qel::Platform {
namespace {

constexpr std::int64_t Megabyte = 1024 * 1024;

std::string ProcessorModel() {
    std::ifstream cpuInfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuInfo, line);) {
        if (line.starts_with("model name")) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return {};
}

} // namespace

SystemInfo SystemInfo::Read() {
    SystemInfo info;
    // uname returns 0 on success.
    if (utsname name{}; uname(&name) == 0) {
        info.deviceModel = name.machine;
        info.operatingSystem = std::string(name.sysname) + " " + name.release;
    }
    info.processorType = ProcessorModel();
    info.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // Widened to 64 bits before multiplying: 2097152 pages of 4096 bytes give 8192.
        info.systemMemoryMb = std::int64_t{pages} * pageSize / Megabyte;
    }
    return info;
}

ProcessMemory ProcessMemory::Read() {
    ProcessMemory memory;
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    // The first two numbers of statm count pages, hence the multiplication. Both must parse, or
    // neither field is set.
    if (statm >> size >> resident) {
        const long pageSize = sysconf(_SC_PAGESIZE);
        memory.reserved = size * pageSize;
        memory.allocated = resident * pageSize;
    }
    // Bytes in use in malloc's arenas, independent of statm.
    memory.heapUsed = static_cast<std::int64_t>(mallinfo2().uordblks);
    return memory;
}

} // namespace Qel::Platform
