#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meta_engine/gateway_client/protocol/auth.h"
#include "meta_engine/gateway_client/protocol/rpc.h"

namespace Qel::Meta::Engine {

struct AuthorizeRpc {
    static constexpr RpcCode Code = RpcCode::PlayerAuth;

    /// Exactly one member is set.
    struct AuthFactor {
        Maybe<std::string> InternalToken;
        Maybe<std::string> GoogleToken;
        Maybe<std::string> GameCenterPlayerId;

        void Describe(Fields& fields) {
            fields("InternalToken", InternalToken);
            fields("GoogleToken", GoogleToken);
            fields("GameCenterPlayerId", GameCenterPlayerId);
        }
    };

    struct AuthorizedResponse {
        std::string PlayerId;
        std::string AuthToken;
        std::vector<AuthFactor> UsedFactors;

        void Describe(Fields& fields) {
            fields("PlayerId", PlayerId);
            fields("AuthToken", AuthToken);
            fields("UsedFactors", UsedFactors);
        }
    };

    using AmbiguousResponse = EmptyRecord;

    struct Request {
        std::vector<AuthFactor> AuthFactors;
        bool CreateNewProfileIfNotFound = false;

        void Describe(Fields& fields) {
            fields("AuthFactors", AuthFactors);
            fields("CreateNewProfileIfNotFound", CreateNewProfileIfNotFound);
        }
    };

    struct Response {
        Maybe<AuthorizedResponse> Authorized;
        Maybe<AmbiguousResponse> Ambiguous;

        void Describe(Fields& fields) {
            fields("Authorized", Authorized);
            fields("Ambiguous", Ambiguous);
        }
    };
};

/// Attaches further factors to the authorised player.
struct BindRpc {
    static constexpr RpcCode Code = RpcCode::PlayerBind;

    struct Request {
        std::vector<AuthorizeRpc::AuthFactor> AuthFactors;

        void Describe(Fields& fields) { fields("AuthFactors", AuthFactors); }
    };

    struct Response {
        bool IsSuccess = false;

        void Describe(Fields& fields) { fields("IsSuccess", IsSuccess); }
    };
};

std::vector<AuthorizeRpc::AuthFactor> ToDto(const AuthFactors& factors);
AuthFactors ToModel(const std::vector<AuthorizeRpc::AuthFactor>& factors);

AuthorizeRpc::Response ToDto(const AuthResult& result);
/// An answer with neither part is "no player"; one with both parts is malformed and throws.
AuthResult ToModel(const AuthorizeRpc::Response& response);
/// The authorised player of `result`; "no player" and "several players" throw the errors that a login waits for.
Authorized RequireAuthorized(AuthResult result);

} // namespace Qel::Meta::Engine
