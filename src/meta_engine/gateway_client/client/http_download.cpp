/*
 * Fetches a body over HTTP on its own thread and hands the result, or the exception, to a task.
 * When the client makes a socket, Watch keeps a duplicate of it under the mutex, and the
 * destructor uses that duplicate to stop the transfer from another thread before it joins.
 */
#include "meta_engine/gateway_client/client/http_download.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/format.h"
#include "meta_engine/commons/work_queue.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::chrono::seconds Timeout(10);
constexpr std::size_t MaxBodyLength = 4 << 20;

} // namespace

HttpDownload::HttpDownload(std::string host, int port, std::string path)
    : _thread([this, host = std::move(host), port, path = std::move(path)] {
          NameCurrentThread("http_download");
          try {
              _body.TrySetResult(Fetch(host, port, path));
          } catch (...) {
              _body.TrySetException(std::current_exception());
          }
      }) {}

HttpDownload::~HttpDownload() {
    {
        const std::scoped_lock lock(_mutex);
        // Set under the same lock that Watch takes: a socket made earlier is shut down here, and
        // one made later is shut down by Watch.
        _isAborted = true;
        shutdown(_watchedSocket, SHUT_RDWR);
    }
    _thread.join();
    close(_watchedSocket);
}

std::string HttpDownload::Fetch(const std::string& host, int port, const std::string& path) {
    httplib::Client client(host, port);
    client.set_connection_timeout(Timeout);
    client.set_read_timeout(Timeout);
    client.set_socket_options([this](socket_t socket) { Watch(socket); });

    std::string body;
    const httplib::Result result = client.Get(path, [&body](const char* data, std::size_t length) {
        // Returning false cancels the transfer, so a body over 4194304 bytes ends as a
        // SocketException.
        return body.append(data, length).size() <= MaxBodyLength;
    });
    const std::string address = Format("http://{0}:{1}{2}", host, port, path);
    if (!result) {
        throw SocketException(Format("{0}: {1}", address, httplib::to_string(result.error())));
    }
    if (result->status / 100 != 2) {
        throw IOException(Format("{0}: status {1}", address, result->status));
    }
    return body;
}

void HttpDownload::Watch(int socket) {
    const std::scoped_lock lock(_mutex);
    // Shutting down a duplicate also stops the original, since both refer to one connection.
    close(std::exchange(_watchedSocket, dup(socket)));
    if (_isAborted) {
        shutdown(socket, SHUT_RDWR);
    }
}

} // namespace Qel::Meta::Engine
