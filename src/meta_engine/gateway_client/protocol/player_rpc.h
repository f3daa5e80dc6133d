/*
 * Defines the wire records for reading players, running commands, looking up transactions, pushing
 * notifications and asking for the server's time, along with the conversions to model types. A
 * command goes out through MakeCommandRequest as separately encoded bytes with its type name, and
 * its answer comes back through ToModel as a CommandResult. The two transaction lookups reuse the
 * answer of ExecuteCommandRpc, so the same ToModel reads all three. The order of the calls in
 * Describe is the MessagePack layout.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "meta_engine/gateway_client/protocol/rpc.h"
#include "meta_engine/model/snapshots.h"
#include "meta_engine/model/wire/records.h"
#include "meta_engine/server/commands.h"

namespace Qel::Meta::Engine {

namespace Protocol {

/// The result of one executed command.
struct Transaction {
    // Goes to Describe as a DateTime, whereas GetSystemDateTimeRpc sends a bare tick count.
    DateTime Timestamp;
    std::int32_t GameConfigVersion = 0;
    std::int32_t PlayerVersion = 0;
    std::vector<EventEnvelopeDto> Events;

    // ToDto and ToModel also fill and unpack this struct by position, so a change to the order of
    // its members must be made there too.
    void Describe(Fields& fields) {
        fields("Timestamp", Timestamp);
        fields("GameConfigVersion", GameConfigVersion);
        fields("PlayerVersion", PlayerVersion);
        fields("Events", Events);
    }
};

} // namespace Protocol

// The request has no fields and so cannot name a player; the answer tells through PlayerId whose
// snapshot it holds.
struct GetPlayerRpc {
    static constexpr RpcCode Code = RpcCode::PlayerGet;

    using Request = EmptyRecord;

    struct Response {
        std::string PlayerId;
        // Optional on the wire, but ToModel throws when it is unset.
        Maybe<PlayerSnapshotDto> PlayerSnapshot;

        void Describe(Fields& fields) {
            fields("PlayerId", PlayerId);
            fields("PlayerSnapshot", PlayerSnapshot);
        }
    };
};

struct ExecuteCommandRpc {
    static constexpr RpcCode Code = RpcCode::PlayerExecuteCommand;

    struct Request {
        // Unset when MakeCommandRequest is given no id.
        Maybe<std::string> TransactionId;
        // The format of CommandBytes alone; the request around them may be encoded in another one.
        SerializationFormat CommandSerializationKind{};
        /// The class's name without its namespace.
        std::string CommandType;
        // Encoded on its own, so the request can be read before the command's type is known.
        // CommandType then tells what to decode the bytes as.
        Bytes CommandBytes;

        void Describe(Fields& fields) {
            fields("TransactionId", TransactionId);
            fields("CommandSerializationKind", CommandSerializationKind);
            fields("CommandType", CommandType);
            fields("CommandBytes", CommandBytes);
        }
    };

    struct Response {
        // Unset in the answer of FindTransactionRpc for an unknown id. Test it before calling
        // ToModel, which throws in that case.
        Maybe<Protocol::Transaction> Transaction;

        void Describe(Fields& fields) { fields("Transaction", Transaction); }
    };
};

/// The request is the body of a push; nobody answers it.
struct NotificationRpc {
    static constexpr RpcCode Code = RpcCode::PlayerNotify;

    struct Request {
        /// Always nil.
        Document Reserved;
        std::string PlayerId;
        Maybe<NotificationDto> Notification;

        void Describe(Fields& fields) {
            // Keeps position 0 occupied, so PlayerId is at 1 and Notification at 2. Dropping the
            // field would shift both.
            fields("Reserved", Reserved);
            fields("PlayerId", PlayerId);
            fields("Notification", Notification);
        }
    };

    using Response = EmptyRecord;
};

struct GetPlayerOnlineStatusRpc {
    static constexpr RpcCode Code = RpcCode::PlayerGetOnlineStatus;

    struct Request {
        std::string PlayerId;

        void Describe(Fields& fields) { fields("PlayerId", PlayerId); }
    };

    struct Response {
        bool IsOnline = false;

        void Describe(Fields& fields) { fields("IsOnline", IsOnline); }
    };
};

/// Unknown ids are left out of the answer.
struct GetPlayerPublicProfileRpc {
    static constexpr RpcCode Code = RpcCode::PlayerGetPublicProfile;

    struct Player {
        std::string Id;
        std::string Name;
        bool IsOnline = false;
        Maybe<BundleDto> Data;

        void Describe(Fields& fields) {
            fields("Id", Id);
            fields("Name", Name);
            fields("IsOnline", IsOnline);
            fields("Data", Data);
        }
    };

    struct Request {
        // Holds a list of ids in spite of its singular name, which is also the name given to
        // Describe.
        std::vector<std::string> PlayerId;

        void Describe(Fields& fields) { fields("PlayerId", PlayerId); }
    };

    struct Response {
        // May be shorter than the list of ids asked for, so match players by Id and not by index.
        // Asking for three ids of which one is unknown gives two players.
        std::vector<Player> FoundPlayers;

        void Describe(Fields& fields) { fields("FoundPlayers", FoundPlayers); }
    };
};

/// Fails for an unknown id.
struct GetTransactionRpc {
    static constexpr RpcCode Code = RpcCode::GetTransaction;

    struct Request {
        std::string TransactionId;

        void Describe(Fields& fields) { fields("TransactionId", TransactionId); }
    };

    using Response = ExecuteCommandRpc::Response;
};

/// Answers without a transaction for an unknown id.
struct FindTransactionRpc {
    // Differs from GetTransactionRpc only in Code and in how an unknown id is answered; the
    // records are the same.
    static constexpr RpcCode Code = RpcCode::FindTransaction;

    using Request = GetTransactionRpc::Request;

    using Response = ExecuteCommandRpc::Response;
};

struct GetSystemDateTimeRpc {
    static constexpr RpcCode Code = RpcCode::SystemGetDateTime;

    using Request = EmptyRecord;

    struct Response {
        std::int64_t Ticks = 0;

        void Describe(Fields& fields) { fields("Ticks", Ticks); }
    };
};

/// A player as the server holds it.
struct GetPlayerResult {
    // The member has the name of its type, so the type is written with Engine:: to keep the two
    // apart.
    Engine::PlayerId PlayerId;
    Versioned<Engine::PlayerSnapshot> PlayerSnapshot;
};

// Throws when the answer has no player snapshot.
GetPlayerResult ToModel(const GetPlayerRpc::Response& response);

// The inverse of the ToModel below: the versions are sent as plain numbers and the events as
// envelopes.
ExecuteCommandRpc::Response ToDto(const CommandResult& result);
/// Throws when the answer has no transaction.
CommandResult ToModel(const ExecuteCommandRpc::Response& response);

// Encodes the command with the given serializer and records that format in the request. An empty
// transactionId leaves the request's TransactionId unset.
ExecuteCommandRpc::Request MakeCommandRequest(const AnyCommand& command, const Maybe<TransactionId>& transactionId,
                                              const ISerializer& serializer);

} // namespace Qel::Meta::Engine
