#pragma once

#include <functional>
#include <memory>
#include <string>

#include "meta_engine/commons/work_queue.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

class MetaHost;

/// Serves a `MetaHost` over TCP, on one thread of its own; nobody else may touch the host meanwhile, except through
/// `Execute`, which runs between two requests. A peer that breaks the framing, or does not read its answers, loses its
/// connection and harms no other.
class GatewayListener final : public Engine::IWorkQueue {
public:
    /// Listens from now on. Port 0 takes a free one. Throws `SocketException` when the address can't be had.
    GatewayListener(MetaHost& host, const std::string& address, int port);
    /// Closes every connection.
    ~GatewayListener() override;

    int Port() const;

private:
    class Loop;

    void Submit(Work work) override;

    std::unique_ptr<Loop> _loop;
};

} // namespace Qel::Lumo::Backend
