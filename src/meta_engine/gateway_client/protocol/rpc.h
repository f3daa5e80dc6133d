#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "meta_engine/commons/serialization.h"

namespace Qel::Meta::Engine {

enum class RpcCode : std::int16_t {
    Error = -1,
    Ping = 1,
    PlayerAuth = 2,
    PlayerGet = 3,
    PlayerExecuteCommand = 4,
    PlayerNotify = 5,
    PlayerGetOnlineStatus = 6,
    PlayerGetPublicProfile = 7,
    GetTransaction = 8,
    FindTransaction = 9,
    PlayerBind = 10,
    ConfigGet = 100,
    GetConfigChunk = 101,
    LobbyCreate = 301,
    LobbyJoin = 302,
    LobbyLeave = 303,
    LobbySetData = 304,
    LobbyDeleteData = 305,
    LobbySetMemberData = 306,
    LobbyDeleteMemberData = 307,
    LobbySnapshot = 308,
    LobbyInvite = 309,
    LobbyKick = 310,
    LobbyRejectInvite = 311,
    PlayerJoinMatchmaking = 400,
    GetGameServers = 401,
    PlayerServiceMatchmaking = 402,
    PlayerCancelMatchmaking = 403,
    SystemGetDateTime = 500,
};
QEL_ENUM_NAMES(RpcCode, Error, Ping, PlayerAuth, PlayerGet, PlayerExecuteCommand, PlayerNotify, PlayerGetOnlineStatus,
               PlayerGetPublicProfile, GetTransaction, FindTransaction, PlayerBind, ConfigGet, GetConfigChunk,
               LobbyCreate, LobbyJoin, LobbyLeave, LobbySetData, LobbyDeleteData, LobbySetMemberData,
               LobbyDeleteMemberData, LobbySnapshot, LobbyInvite, LobbyKick, LobbyRejectInvite, PlayerJoinMatchmaking,
               GetGameServers, PlayerServiceMatchmaking, PlayerCancelMatchmaking, SystemGetDateTime);

/// An RPC is a struct that names its `Code` and its `Request` and `Response` records.
template <class T>
concept Rpc = std::same_as<decltype(T::Code), const RpcCode> && requires {
    typename T::Request;
    typename T::Response;
};

/// What transports and servers, which are not templates, know of one RPC.
struct RpcType {
    RpcCode Code;
    const SerializableType& Request;
    const SerializableType& Response;

    template <Rpc T>
    static RpcType Of() {
        return {T::Code, SerializableType::Of<typename T::Request>(), SerializableType::Of<typename T::Response>()};
    }
};

/// A request or answer without fields.
struct EmptyRecord {
    void Describe(Fields&) {}
};

namespace Protocol {

/// The server's answer to a failed request.
struct Error {
    /// An `ErrorCode`.
    std::int32_t Code = 0;
    std::string Message;

    void Describe(Fields& fields) {
        fields("Code", Code);
        fields("Message", Message);
    }
};

} // namespace Protocol

namespace Headers {

/// Carries the session token over HTTP.
inline constexpr std::string_view AuthToken = "QEL-AuthToken";

} // namespace Headers

} // namespace Qel::Meta::Engine
