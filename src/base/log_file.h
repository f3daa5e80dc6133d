#pragma once

#include <cstdio>
#include <filesystem>

#include "base/log_sink.h"

namespace Qel::inline Base {

/// Takes the process's log for as long as it lives: every line goes to a file, and the lines at `terminalLevel` or
/// above also to standard error. The file is made anew, with its folder, and held: a second process keeps off it, and
/// it, like one that cannot make the file, writes to standard error as before. The previous writer comes back at the
/// end.
class LogFile {
public:
    LogFile(const std::filesystem::path& path, LogLevel terminalLevel);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

private:
    std::FILE* _file = nullptr;
    LogSink::Writer _previous;
};

} // namespace Qel::inline Base
