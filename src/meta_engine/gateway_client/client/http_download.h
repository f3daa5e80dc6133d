#pragma once

#include <mutex>
#include <string>
#include <thread>

#include "base/task.h"

namespace Qel::Meta::Engine {

/// One plain HTTP GET, on a thread of its own. Destroying it breaks the transfer off at once.
class HttpDownload {
public:
    HttpDownload(std::string host, int port, std::string path);
    ~HttpDownload();

    /// The body. Fails with `SocketException` when no answer comes, and with `IOException` unless its status is 2xx.
    Task<std::string> Body() const { return _body.GetTask(); }

private:
    std::string Fetch(const std::string& host, int port, const std::string& path);
    void Watch(int socket);

    TaskSource<std::string> _body;
    std::mutex _mutex;
    int _watchedSocket = -1; ///< A duplicate, so that it is still ours when the client has closed its own.
    bool _isAborted = false;
    std::thread _thread;
};

} // namespace Qel::Meta::Engine
