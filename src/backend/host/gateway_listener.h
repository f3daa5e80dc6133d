#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Qel::Lumo::Backend {

class MetaHost;

/// Serves a `MetaHost` over TCP, on one thread of its own; nobody else may touch the host meanwhile, except through
/// `Post`. A peer that breaks the framing, or does not read its answers, loses its connection and harms no other.
class GatewayListener {
public:
    /// Listens from now on. Port 0 takes a free one. Throws `SocketException` when the address can't be had.
    GatewayListener(MetaHost& host, const std::string& address, int port);
    /// Closes every connection.
    ~GatewayListener();

    int Port() const;

    /// Runs `work` between two requests.
    void Post(std::function<void()> work);

private:
    class Loop;

    std::unique_ptr<Loop> _loop;
};

}
