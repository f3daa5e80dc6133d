#pragma once

#include <atomic>

#include "meta_engine/gateway_client/transport/i_gateway_transport.h"

namespace Qel::Meta::Engine {

/// What the typed APIs share: the transport, and one rule of disposal. An API must outlive the tasks that it returns.
class GatewayApiBase {
public:
    explicit GatewayApiBase(IGatewayTransport& transport) : _transport(transport) {}
    virtual ~GatewayApiBase() = default;

    void Dispose() {
        if (!_disposed.exchange(true)) {
            BeforeDispose();
        }
    }

protected:
    virtual void BeforeDispose() {}

    IGatewayTransport& Transport() const { return _transport; }

    void EnsureNotDisposed() const {
        if (_disposed) {
            throw ObjectDisposedException("Lobby client already disposed.");
        }
    }

    template <Rpc T>
    Task<typename T::Response> Send(typename T::Request request, Maybe<TimeSpan> requestTimeout = {}) const {
        EnsureNotDisposed();
        return _transport.Send<T>(std::move(request), requestTimeout);
    }

    /// For an answer that has no content.
    static Task<> Acknowledged(Task<EmptyRecord> answer) { co_await answer; }

private:
    IGatewayTransport& _transport;
    std::atomic<bool> _disposed = false;
};

} // namespace Qel::Meta::Engine
