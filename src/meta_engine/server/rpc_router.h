#pragma once

#include <any>
#include <functional>
#include <map>

#include "meta_engine/commons/errors.h"
#include "meta_engine/gateway_client/protocol/rpc.h"
#include "meta_engine/model/ids.h"

namespace Qel::Meta::Engine {

/// What a server knows of the other end of one connection.
struct GatewayPeer {
    /// None before a login.
    Maybe<Engine::PlayerId> PlayerId;

    const Engine::PlayerId& AuthorizedId() const {
        if (!PlayerId) {
            throw MetaEngineException("Client not authorized.");
        }
        return *PlayerId;
    }
};

/// A server's answers, by RPC code. It knows nothing of how requests arrive.
class RpcRouter {
public:
    struct Route {
        RpcType Type;
        std::function<std::any(GatewayPeer& peer, const std::any& request)> Answer;
    };

    /// `answer(GatewayPeer&, const T::Request&)` returns the response, or nothing if that has no fields.
    template <Rpc T, class TAnswer>
    void On(TAnswer answer) {
        _routes.emplace(T::Code,
                        Route{RpcType::Of<T>(), [answer](GatewayPeer& peer, const std::any& erased) -> std::any {
                                  const auto& request = std::any_cast<const typename T::Request&>(erased);
                                  if constexpr (std::same_as<typename T::Response, EmptyRecord>) {
                                      answer(peer, request);
                                      return EmptyRecord();
                                  } else {
                                      return typename T::Response(answer(peer, request));
                                  }
                              }});
    }

    const Route& Get(RpcCode code) const {
        const auto found = _routes.find(code);
        if (found == _routes.end()) {
            throw InvalidOperationException(Format("Unexpected request: {0}", code));
        }
        return found->second;
    }

private:
    std::map<RpcCode, Route> _routes;
};

} // namespace Qel::Meta::Engine
