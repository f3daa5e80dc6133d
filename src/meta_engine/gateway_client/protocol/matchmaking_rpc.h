/*
 * Defines the wire records for finding a match and for listing game servers. A search opens with
 * MatchPlayerRpc and goes on with MatchPlayerServiceRpc, which adds the ticket from an earlier
 * answer; both calls share one Response, so a caller handles their results with the same code.
 * CancelMatchingRpc takes the same request as the repeated call. MatchMakingRequestIdDto travels
 * in requests and tickets alike and ties them together. As in the other protocol records, the
 * order of the calls in Describe is the MessagePack layout.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meta_engine/gateway_client/protocol/rpc.h"
#include "meta_engine/model/wire/records.h"

namespace Qel::Meta::Engine {

/// Names one matchmaking request.
struct MatchMakingRequestIdDto {
    /// UTC ticks at which the attempt began.
    std::int64_t CreatedAt = 0;
    /// Counted from 1 within the attempt.
    std::int32_t RequestNumber = 0;

    // Joins both parts with a dot: CreatedAt 5000 and RequestNumber 2 give "5000.2".
    std::string ToString() const { return Format("{0}.{1}", CreatedAt, RequestNumber); }

    void Describe(Fields& fields) {
        fields("CreatedAt", CreatedAt);
        fields("RequestNumber", RequestNumber);
    }
};

/// What the matchmaker hands back for a request that it holds.
struct MatchMakingTicket {
    std::string RoomName;
    Maybe<MatchMakingRequestIdDto> RequestId;

    void Describe(Fields& fields) {
        fields("RoomName", RoomName);
        fields("RequestId", RequestId);
    }
};

/// Joins matchmaking. An answer has exactly one of its three results.
struct MatchPlayerRpc {
    static constexpr RpcCode Code = RpcCode::PlayerJoinMatchmaking;

    struct PlayerJoinedResult {
        std::int32_t PlayersInRoom = 0;
        // The caller passes this on as Ticket in MatchPlayerServiceRpc.
        Maybe<MatchMakingTicket> Ticket;

        void Describe(Fields& fields) {
            fields("PlayersInRoom", PlayersInRoom);
            fields("Ticket", Ticket);
        }
    };

    struct PlayerWaitsResult {
        std::int32_t PlayersInRoom = 0;
        std::int32_t WaitingTime = 0;

        // Both fields are 32-bit integers, so a changed order would still decode but swap the two
        // numbers.
        void Describe(Fields& fields) {
            fields("PlayersInRoom", PlayersInRoom);
            fields("WaitingTime", WaitingTime);
        }
    };

    struct PlayerMatchedResult {
        std::string GameId;
        std::string ServerAddress;
        std::int32_t ServerPort = 0;
        Maybe<BundleDto> GameData;

        void Describe(Fields& fields) {
            fields("GameId", GameId);
            fields("ServerAddress", ServerAddress);
            fields("ServerPort", ServerPort);
            fields("GameData", GameData);
        }
    };

    struct Request {
        Maybe<std::string> PlayerId;
        Maybe<MatchMakingRequestIdDto> RequestId;
        Maybe<BundleDto> Data;

        void Describe(Fields& fields) {
            fields("PlayerId", PlayerId);
            fields("RequestId", RequestId);
            fields("Data", Data);
        }
    };

    // A union spelled as three optional fields: a reader tests which one is set, and code that
    // builds an answer must set exactly one, since the type itself does not enforce it.
    struct Response {
        Maybe<PlayerJoinedResult> Joined;
        Maybe<PlayerWaitsResult> Waiting;
        Maybe<PlayerMatchedResult> Matched;

        void Describe(Fields& fields) {
            fields("Joined", Joined);
            fields("Waiting", Waiting);
            fields("Matched", Matched);
        }
    };
};

/// Asks again, with the ticket, until a battle is found.
struct MatchPlayerServiceRpc {
    static constexpr RpcCode Code = RpcCode::PlayerServiceMatchmaking;

    struct Request {
        Maybe<std::string> PlayerId;
        Maybe<MatchMakingRequestIdDto> RequestId;
        Maybe<BundleDto> Data;
        Maybe<MatchMakingTicket> Ticket;

        // The first three fields sit at the same positions as in MatchPlayerRpc::Request; Ticket
        // comes last, so it moves none of them.
        void Describe(Fields& fields) {
            fields("PlayerId", PlayerId);
            fields("RequestId", RequestId);
            fields("Data", Data);
            fields("Ticket", Ticket);
        }
    };

    using Response = MatchPlayerRpc::Response;
};

// Borrowing the request of MatchPlayerServiceRpc lets a cancel carry the ticket as well as the
// request id. A field added there also appears here.
struct CancelMatchingRpc {
    static constexpr RpcCode Code = RpcCode::PlayerCancelMatchmaking;

    using Request = MatchPlayerServiceRpc::Request;

    using Response = EmptyRecord;
};

struct GetGameServersRpc {
    static constexpr RpcCode Code = RpcCode::GetGameServers;

    struct GameServer {
        // Has no port beside it; the ping port is an entry of Data.
        std::string Host;
        /// Holds the region's name and the ping port.
        Maybe<BundleDto> Data;

        void Describe(Fields& fields) {
            fields("Host", Host);
            fields("Data", Data);
        }
    };

    using Request = EmptyRecord;

    struct Response {
        std::vector<GameServer> GameServers;

        void Describe(Fields& fields) { fields("GameServers", GameServers); }
    };
};

} // namespace Qel::Meta::Engine
