#include "base/log_file.h"

#include <system_error>
#include <utility>

#include <sys/file.h>
#include <unistd.h>

#include "base/format.h"

namespace Qel::inline Base {

LogFile::LogFile(const std::filesystem::path& path, LogLevel terminalLevel) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // A second game, which is about to find the first one running, leaves the first one's log alone.
    _file = std::fopen(path.c_str(), "a");
    if (_file != nullptr && flock(fileno(_file), LOCK_EX | LOCK_NB) != 0) {
        std::fclose(std::exchange(_file, nullptr));
        return;
    }
    if (_file == nullptr || ftruncate(fileno(_file), 0) != 0) {
        if (_file != nullptr) {
            std::fclose(std::exchange(_file, nullptr));
        }
        LogSink::Write(LogLevel::Warning, Format("The log cannot be kept in {0}", path.string()));
        return;
    }
    // A line at a time, so that the file is whole up to a crash.
    std::setvbuf(_file, nullptr, _IOLBF, BUFSIZ);
    _previous = LogSink::Replace([file = _file, terminalLevel](LogLevel level, std::string_view line) {
        const std::string text = Format("{0}: {1}\n", level, line);
        std::fputs(text.c_str(), file);
        if (level >= terminalLevel) {
            std::fputs(text.c_str(), stderr);
        }
    });
}

LogFile::~LogFile() {
    if (_file != nullptr) {
        LogSink::Replace(std::move(_previous));
        std::fclose(_file);
    }
}

} // namespace Qel::inline Base
