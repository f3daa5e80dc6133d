#include "platform/services/http_post.h"

#include <httplib.h>

#include "base/exceptions.h"

namespace Qel::Platform {

int HttpPost(const std::string& url, ByteSpan body, const std::string& contentType, TimeSpan timeout) {
    const std::size_t schemeEnd = url.find("://");
    const std::size_t pathStart = url.find_first_of("/?", schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
    std::string target = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (target.front() == '?') {
        target.insert(0, "/");
    }
    httplib::Client connection(url.substr(0, pathStart));
    const auto seconds = static_cast<time_t>(timeout.Ticks() / TimeSpan::TicksPerSecond);
    const auto microseconds = static_cast<time_t>(timeout.Ticks() % TimeSpan::TicksPerSecond / 10);
    connection.set_connection_timeout(seconds, microseconds);
    connection.set_read_timeout(seconds, microseconds);
    connection.set_write_timeout(seconds, microseconds);
    const httplib::Result result =
        connection.Post(target, reinterpret_cast<const char*>(body.data()), body.size(), contentType);
    if (!result) {
        throw SocketException("HTTP request failed: " + httplib::to_string(result.error()));
    }
    return result->status;
}

} // namespace Qel::Platform
