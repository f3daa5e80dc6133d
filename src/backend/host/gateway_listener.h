#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "meta_engine/commons/buffers.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

class MetaHost;

/// What peers may hold of the host, one and all. A peer beyond them loses its connection.
struct GatewayLimits {
    /// Without a whole request; the game pings every ten seconds.
    TimeSpan IdleTimeout = TimeSpan::FromMinutes(1);
    /// From the first byte of the preamble or of a frame to its last, and for an answer to be taken.
    TimeSpan TransferTimeout = TimeSpan::FromSeconds(20);
    std::size_t MaxConnections = 2048;
    /// Players behind one router share an address.
    std::size_t MaxConnectionsPerAddress = 32;
    /// Of what all connections have sent of requests that are not whole yet.
    std::size_t MaxUnfinishedLength = 16 * Engine::Sizes::MB;
};

/// Serves a `MetaHost` over TCP, on one thread of its own; nobody else may touch the host meanwhile, except through
/// `Execute`, which runs between two requests. A peer that breaks the framing, falls silent, sends or reads too slowly,
/// or goes beyond `GatewayLimits`, loses its connection and harms no other. What a closed connection held goes back to
/// the system.
class GatewayListener final : public Engine::IWorkQueue {
public:
    /// Listens from now on. Port 0 takes a free one. Throws `SocketException` when the address can't be had.
    GatewayListener(MetaHost& host, const std::string& address, int port, GatewayLimits limits = {});
    /// Closes every connection.
    ~GatewayListener() override;

    int Port() const;

private:
    class Loop;

    void Submit(Work work) override;

    std::unique_ptr<Loop> _loop;
};

} // namespace Qel::Lumo::Backend
