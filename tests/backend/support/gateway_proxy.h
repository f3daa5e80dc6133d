#pragma once

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "meta_engine/support/raw_socket.h"

namespace Qel::Testing {

/// Stands between one client and a gateway, counts the requests and loses what it is told to.
class GatewayProxy {
public:
    enum class Loss { Message, Connection };

    explicit GatewayProxy(int gatewayPort);
    ~GatewayProxy();

    int Port() const { return _listener.Port(); }

    /// The gateway's next message with that code, after `skipped` that still pass, does not arrive.
    void Lose(Meta::Engine::RpcCode code, Loss loss, int skipped = 0);

    /// The bodies of the requests with that code so far.
    std::vector<Bytes> Requests(Meta::Engine::RpcCode code) const;

private:
    struct Plan {
        Meta::Engine::RpcCode code;
        Loss loss;
        int skipped;
    };

    void Relay(const RawSocket& client, const RawSocket& gateway, const std::stop_token& stop);
    Maybe<Loss> FateOf(Meta::Engine::RpcCode code);

    const RawSocket _listener = RawSocket::Listen();
    mutable std::mutex _mutex;
    Maybe<Plan> _plan;
    std::map<Meta::Engine::RpcCode, std::vector<Bytes>> _requests;
    std::jthread _thread;
};

} // namespace Qel::Testing
