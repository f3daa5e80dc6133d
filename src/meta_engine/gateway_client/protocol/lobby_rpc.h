/*
 * Defines the wire records of the lobby calls, one struct for each call, pairing an RpcCode with a
 * Request and a Response so that it satisfies the Rpc concept and RpcType::Of accepts it. Describe
 * lists a record's fields for writing and reading alike. In MessagePack a record is the array of
 * its fields, so the order of those calls is the wire layout and both sides must agree on it.
 * Answers are either LobbyResponse or EmptyRecord, and the member-data calls reuse the requests of
 * the lobby-data calls.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meta_engine/gateway_client/protocol/rpc.h"
#include "meta_engine/model/wire/records.h"

namespace Qel::Meta::Engine {

struct LobbyMemberDto {
    std::string Id;
    Maybe<BundleDto> Data;

    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("Data", Data);
    }
};

struct LobbyDto {
    std::string Id;
    // A caller sends the version it holds as LobbyVersion in LobbySnapshotRpc to learn whether its
    // copy is still current.
    std::int32_t Version = 0;
    std::string OwnerId;
    Maybe<BundleDto> Data;
    std::int32_t MembersLimit = 0;
    Maybe<std::vector<LobbyMemberDto>> Members;

    // Id takes position 0 of the MessagePack array and Members position 5. Inserting a field in
    // the middle would shift all those after it.
    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("Version", Version);
        fields("OwnerId", OwnerId);
        fields("Data", Data);
        fields("MembersLimit", MembersLimit);
        fields("Members", Members);
    }
};

/// The lobby after a request.
struct LobbyResponse {
    // Unset when LobbySnapshotRpc finds the caller's version current, so test it before use.
    Maybe<LobbyDto> Lobby;

    void Describe(Fields& fields) { fields("Lobby", Lobby); }
};

// No request names the acting player: the server takes it from the authorised connection.

struct LobbyCreateRpc {
    static constexpr RpcCode Code = RpcCode::LobbyCreate;

    struct Request {
        /// The id that the creator asks for.
        Maybe<std::string> LobbyId;
        Maybe<BundleDto> LobbyData;
        Maybe<BundleDto> OwnerData;
        std::int32_t MembersLimit = 0;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            // Both bundles have one type, so swapping these two calls would still decode in
            // MessagePack but exchange their contents.
            fields("LobbyData", LobbyData);
            fields("OwnerData", OwnerData);
            fields("MembersLimit", MembersLimit);
        }
    };

    using Response = LobbyResponse;
};

struct LobbyJoinRpc {
    static constexpr RpcCode Code = RpcCode::LobbyJoin;

    struct Request {
        std::string LobbyId;
        Maybe<BundleDto> MemberData;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            fields("MemberData", MemberData);
        }
    };

    using Response = LobbyResponse;
};

struct LobbyLeaveRpc {
    static constexpr RpcCode Code = RpcCode::LobbyLeave;

    struct Request {
        std::string LobbyId;

        void Describe(Fields& fields) { fields("LobbyId", LobbyId); }
    };

    using Response = LobbyResponse;
};

struct LobbySetDataRpc {
    static constexpr RpcCode Code = RpcCode::LobbySetData;

    struct Request {
        std::string LobbyId;
        // One request can set several entries, while LobbyDeleteDataRpc names a single key.
        std::vector<BundleEntryDto> DataEntries;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            fields("DataEntries", DataEntries);
        }
    };

    using Response = EmptyRecord;
};

struct LobbyDeleteDataRpc {
    static constexpr RpcCode Code = RpcCode::LobbyDeleteData;

    struct Request {
        std::string LobbyId;
        Maybe<BundleKeyDto> Key;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            fields("Key", Key);
        }
    };

    using Response = EmptyRecord;
};

// The shared request has no member id, because the member is the acting player of the connection.
// Only Code tells this call from LobbySetDataRpc, and a change to that request changes both calls.
struct LobbySetMemberDataRpc {
    static constexpr RpcCode Code = RpcCode::LobbySetMemberData;

    using Request = LobbySetDataRpc::Request;

    using Response = EmptyRecord;
};

// Shares its request with LobbyDeleteDataRpc in the same way: one key, and no member id.
struct LobbyDeleteMemberDataRpc {
    static constexpr RpcCode Code = RpcCode::LobbyDeleteMemberData;

    using Request = LobbyDeleteDataRpc::Request;

    using Response = EmptyRecord;
};

/// Answers without a lobby when the caller's version is the current one.
struct LobbySnapshotRpc {
    static constexpr RpcCode Code = RpcCode::LobbySnapshot;

    struct Request {
        std::string LobbyId;
        // A Maybe keeps "no version held" apart from version 0, which is also the default of
        // LobbyDto::Version.
        Maybe<std::int32_t> LobbyVersion;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            fields("LobbyVersion", LobbyVersion);
        }
    };

    using Response = LobbyResponse;
};

struct LobbyInvitePlayerRpc {
    static constexpr RpcCode Code = RpcCode::LobbyInvite;

    struct Request {
        std::string LobbyId;
        std::string PlayerId;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            fields("PlayerId", PlayerId);
        }
    };

    using Response = EmptyRecord;
};

struct LobbyKickRpc {
    static constexpr RpcCode Code = RpcCode::LobbyKick;

    struct Request {
        std::string LobbyId;
        // The player to remove, not the one who asks.
        std::string MemberId;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            fields("MemberId", MemberId);
        }
    };

    using Response = LobbyResponse;
};

struct LobbyRejectInviteRpc {
    static constexpr RpcCode Code = RpcCode::LobbyRejectInvite;

    struct Request {
        std::string LobbyId;
        // The player who sent the invite; the one who rejects it is known from the connection.
        std::string InvitingPlayerId;

        void Describe(Fields& fields) {
            fields("LobbyId", LobbyId);
            fields("InvitingPlayerId", InvitingPlayerId);
        }
    };

    using Response = EmptyRecord;
};

} // namespace Qel::Meta::Engine
