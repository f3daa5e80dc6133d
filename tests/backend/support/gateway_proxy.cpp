/*
 * Accepts one client at a time on a listening socket and relays it to the gateway, with a thread
 * for each direction. Requests are recorded under the mutex and passed on; the gateway's messages
 * are held against a single plan, set by Lose, which can drop a message or end the connection. The
 * destructor ends the accept loop through the listener and a relay in progress through the
 * thread's stop token.
 */
#include "backend/support/gateway_proxy.h"

namespace Qel::Testing {

using namespace Meta::Engine;

GatewayProxy::GatewayProxy(int gatewayPort) {
    _thread = std::jthread([this, gatewayPort](const std::stop_token& stop) {
        while (const Maybe<RawSocket> client = _listener.Accept()) {
            Relay(*client, RawSocket::Connect(gatewayPort), stop);
        }
    });
}

// _thread is the last member, so it is destroyed first: it is asked to stop and joined while the
// mutex, the plan and the requests that it uses still exist.
GatewayProxy::~GatewayProxy() {
    _listener.Shutdown();
}

void GatewayProxy::Lose(RpcCode code, Loss loss, int skipped) {
    const std::scoped_lock lock(_mutex);
    _plan = Plan{code, loss, skipped};
}

std::vector<Bytes> GatewayProxy::Requests(RpcCode code) const {
    const std::scoped_lock lock(_mutex);
    return FindBy(_requests, code).GetOrElse(std::vector<Bytes>());
}

void GatewayProxy::Relay(const RawSocket& client, const RawSocket& gateway, const std::stop_token& stop) {
    // A stop ends the client's stream, so the request loop below ends and shuts the gateway's
    // stream in turn, which ends the answer loop. Without it the join would wait for the client to
    // leave.
    const std::stop_callback cut(stop, [&] { client.Shutdown(); });
    Preamble preamble = MakePreamble(ChannelCompression::None);
    std::ranges::copy(client.Read(preamble.size()), preamble.begin());
    const ChannelCompression compression = ReadPreamble(preamble);
    gateway.Write(preamble);

    const std::jthread requests([&] {
        while (const Maybe<Bytes> request = client.ReadMessage(compression)) {
            // The lock covers the write too, so a request is on record before the gateway can
            // answer it.
            const std::scoped_lock lock(_mutex);
            _requests[MessageHeader::Read(*request)->Code].emplace_back(request->begin() + MessageHeader::Length,
                                                                        request->end());
            gateway.Write(MakeFrame(*request, compression));
        }
        gateway.Shutdown();
    });
    while (const Maybe<Bytes> message = gateway.ReadMessage(compression)) {
        const Maybe<Loss> loss = FateOf(MessageHeader::Read(*message)->Code);
        if (!loss) {
            client.Write(MakeFrame(*message, compression));
        } else if (loss == Loss::Connection) {
            break;
        }
    }
    client.Shutdown();
}

Maybe<GatewayProxy::Loss> GatewayProxy::FateOf(RpcCode code) {
    const std::scoped_lock lock(_mutex);
    // Only messages with the plan's code count down. With skipped at 2, two of them pass, at 2 and
    // at 1, and the third is lost.
    if (!_plan || _plan->code != code || _plan->skipped-- > 0) {
        return {};
    }
    // Taking the plan out makes each call of Lose cost one message.
    return std::exchange(_plan, {})->loss;
}

} // namespace Qel::Testing
