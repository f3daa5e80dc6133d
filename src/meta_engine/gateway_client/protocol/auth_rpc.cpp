/*
 * Translates login factors and results between the model's types and the records on the wire, in
 * both directions. A factor's kind is not sent as a number: it is expressed by which member of the
 * record is filled. Likewise, the outcome of a login follows from which part of the response is
 * present, and a last step turns the unsuccessful outcomes into exceptions.
 */
#include "meta_engine/gateway_client/protocol/auth_rpc.h"

#include <array>

#include "base/random.h"

namespace Qel::Meta::Engine {
namespace {

/// In the order of `AuthFactorKind`, which is also the order in which a reader tries them.
constexpr std::array FactorMembers = {&AuthorizeRpc::AuthFactor::InternalToken, &AuthorizeRpc::AuthFactor::GoogleToken,
                                      &AuthorizeRpc::AuthFactor::GameCenterPlayerId};

// The first member that is not blank wins: a blank `InternalToken` beside a filled `GoogleToken`
// reads as `Google`. The index is cast to the kind, so the table must keep the enum's numbering.
AuthFactor ReadFactor(const AuthorizeRpc::AuthFactor& dto) {
    for (std::size_t kind = 0; kind < FactorMembers.size(); ++kind) {
        if (const auto& value = dto.*FactorMembers[kind]; value && !Text::IsBlank(*value)) {
            return {static_cast<AuthFactorKind>(kind), *value};
        }
    }
    throw MetaEngineException("Unexpected auth token");
}

} // namespace

InternalAuthFactor InternalAuthFactor::Generate() {
    return InternalAuthFactor(Guid::NewGuid().ToString("N"));
}

std::vector<AuthorizeRpc::AuthFactor> ToDto(const AuthFactors& factors) {
    std::vector<AuthorizeRpc::AuthFactor> dtos;
    for (const auto& [kind, value] : factors) {
        // `at` throws for a kind without an entry in the table, so a new kind needs its member
        // there too.
        dtos.emplace_back().*FactorMembers.at(static_cast<std::size_t>(kind)) = value;
    }
    return dtos;
}

AuthFactors ToModel(const std::vector<AuthorizeRpc::AuthFactor>& factors) {
    AuthFactors result;
    std::ranges::transform(factors, std::back_inserter(result), ReadFactor);
    return result;
}

AuthorizeRpc::Response ToDto(const AuthResult& result) {
    AuthorizeRpc::Response response;
    if (const auto* authorized = std::get_if<Authorized>(&result)) {
        response.Authorized = AuthorizeRpc::AuthorizedResponse{
            authorized->PlayerId.Value(), authorized->AuthToken.Value, ToDto(authorized->UsedFactors)};
    } else if (std::holds_alternative<AmbiguousPlayers>(result)) {
        // The candidates are not transmitted, so after `ToModel` the list of players is empty.
        response.Ambiguous = AuthorizeRpc::AmbiguousResponse();
    }
    // For `PlayerNotFound` both parts stay empty, which `ToModel` reads back as the same outcome.
    return response;
}

AuthResult ToModel(const AuthorizeRpc::Response& response) {
    if (response.Authorized && response.Ambiguous) {
        throw MetaEngineException("Unexpected authorization result.");
    }
    if (response.Ambiguous) {
        return AmbiguousPlayers();
    }
    if (!response.Authorized) {
        return PlayerNotFound();
    }
    const auto& [playerId, token, usedFactors] = *response.Authorized;
    return Authorized{PlayerId(playerId), {token}, ToModel(usedFactors)};
}

Authorized RequireAuthorized(AuthResult result) {
    if (std::holds_alternative<PlayerNotFound>(result)) {
        throw MetaEngineException(ErrorCode::PlayerNotFound, "Player not found.");
    }
    if (auto* ambiguous = std::get_if<AmbiguousPlayers>(&result)) {
        throw AuthAmbiguousPlayersException(std::move(ambiguous->Players));
    }
    // The other two alternatives have thrown by now, so this one must be held.
    return std::get<Authorized>(std::move(result));
}

} // namespace Qel::Meta::Engine
