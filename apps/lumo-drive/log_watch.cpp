/*
 * Puts its own writer into the log sink for as long as a LogWatch lives, sorts each line into
 * counts under one lock, and gives the former writer back at the end.
 */
#include "log_watch.h"

#include <fmt/format.h>

#include "base/enum_names.h"

namespace Qel::Lumo {

LogWatch::LogWatch(bool verbose, std::string expected)
    : _expected(std::move(expected)),
      _previous(LogSink::Replace([this, verbose](LogLevel level, std::string_view line) {
          const std::scoped_lock lock(_mutex);
          const bool isExpected = !_expected.empty() && line.find(_expected) != std::string_view::npos;
          if (level == LogLevel::Error) {
              if (isExpected) {
                  ++_expectedErrors;
              } else if (_errors++ == 0) {
                  _firstError = line;
              }
          } else if (level == LogLevel::Warning) {
              ++_warnings;
          }
          // An expected warning is still counted, only not printed. The set remembers printed
          // texts, so unless verbose, a warning raised every frame shows once.
          if (verbose || (level >= LogLevel::Warning && !isExpected && _printed.emplace(line).second)) {
              fmt::print(stderr, "{}: {}\n", EnumName(level), line);
          }
      })) {}

LogWatch::~LogWatch() {
    LogSink::Replace(std::move(_previous));
}

std::string LogWatch::FirstError() const {
    const std::scoped_lock lock(_mutex);
    return _firstError;
}

} // namespace Qel::Lumo
