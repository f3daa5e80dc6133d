#pragma once

#include <string>

#include "base/date_time.h"
#include "base/text.h"

namespace Qel::Platform {

/// Posts a body to a URL ("http://host:port/path?query") and waits for the answer on the calling thread. Throws
/// `SocketException` when no answer comes within `timeout`. Any status is an answer.
int HttpPost(const std::string& url, ByteSpan body, const std::string& contentType, TimeSpan timeout);

} // namespace Qel::Platform
