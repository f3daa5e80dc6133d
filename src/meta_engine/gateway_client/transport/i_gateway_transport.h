#pragma once

#include <any>

#include "base/task.h"
#include "meta_engine/gateway_client/protocol/lobby.h"
#include "meta_engine/gateway_client/protocol/rpc.h"
#include "meta_engine/gateway_client/transport/shared_signal.h"

namespace Qel::Meta::Engine {

/// The connection to a meta server, over TCP or inside this process. Any thread may use it.
class IGatewayTransport {
public:
    virtual ~IGatewayTransport() = default;

    virtual bool Connected() const = 0;
    virtual Task<> Connect() = 0;
    virtual void Disconnect() = 0;
    virtual Task<> Ping() = 0;
    virtual void Dispose() = 0;

    /// Without a time-out of its own, a request takes the transport's.
    template <Rpc T>
    Task<typename T::Response> Send(typename T::Request request, Maybe<TimeSpan> requestTimeout = {}) {
        return Unwrap<typename T::Response>(SendRecord(RpcType::Of<T>(), std::move(request), requestTimeout));
    }

    /// `Send` with the records' types erased.
    virtual Task<std::any> SendRecord(const RpcType& type, std::any request, Maybe<TimeSpan> requestTimeout) = 0;

    /// A push with the server's time of sending, raised on the thread that received it.
    SharedSignal<const Notification&, DateTime> OnNotification;

protected:
    /// Completes on the thread that completes `answer`, so that even the main thread may block on it.
    template <class T>
    static Task<T> Unwrap(const Task<std::any>& answer) {
        const TaskSource<T> source;
        answer.OnCompleted([source](const Task<std::any>& done) {
            try {
                [[maybe_unused]] std::any record = done.Result();
                if constexpr (std::is_void_v<T>) {
                    source.TrySetResult();
                } else {
                    source.TrySetResult(std::any_cast<T>(std::move(record)));
                }
            } catch (...) {
                source.TrySetException(std::current_exception());
            }
        });
        return source.GetTask();
    }
};

} // namespace Qel::Meta::Engine
