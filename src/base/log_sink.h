#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "base/enum_names.h"

namespace Qel::inline Base {

enum class LogLevel { Debug, Info, Warning, Error };
QEL_ENUM_NAMES(LogLevel, Debug, Info, Warning, Error);

/// The process's console: where the platform reports, and where the game's loggers end. Any thread may write.
namespace LogSink {

using Writer = std::function<void(LogLevel level, std::string_view line)>;

void Write(LogLevel level, std::string_view line);

/// Reports an error caught at a boundary, as "context: Kind: message".
void WriteException(std::string_view context, const std::exception_ptr& error = std::current_exception());

/// Redirects the lines and returns the previous writer. The empty writer stands for standard error.
Writer Replace(Writer writer);

bool IsRedirected();

} // namespace LogSink
} // namespace Qel::inline Base
