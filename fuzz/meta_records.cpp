/*
 * Decodes arbitrary bytes as one of the records that the meta client receives or exchanges, and
 * where there is a further step, converts the result to the model. The entry point strips the
 * first byte and hands the rest to one function of the Readers table. What a reader returns is
 * dropped: the run is about whether decoding ends normally or by an Exception.
 */
#include "meta_engine/gateway_client/protocol/auth_rpc.h"
#include "meta_engine/gateway_client/protocol/lobby_rpc.h"
#include "meta_engine/gateway_client/protocol/matchmaking_rpc.h"
#include "meta_engine/gateway_client/protocol/notification_codec.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/model/player.h"
#include "meta_engine/model/wire/converters.h"

using namespace Qel;
using namespace Qel::Meta::Engine;

namespace {

// Builds a player with a fixed id from a snapshot, from events, or from both, so that decoded data
// also goes through the model's own loading code.
Player PlayerOf(const PlayerSnapshot& snapshot, std::span<const EventEnvelope> events) {
    return {PlayerId("p"), {}, std::make_shared<EventsRegistry>(false), snapshot, events};
}

/// Each reads a record, and then does with it what its receiver would.
constexpr void (*Readers[])(ByteSpan) = {
    [](ByteSpan bytes) { DtoToModelConverter::CreateBundleSnapshot(FromMessagePack<BundleDto>(bytes)); },
    [](ByteSpan bytes) { DtoToModelConverter::CreateGameConfig(FromMessagePack<GameConfigDto>(bytes)); },
    [](ByteSpan bytes) {
        // The body is tried without events here and the events without a body in the next reader,
        // so a refusal of one can't hide the other.
        PlayerOf(DtoToModelConverter::CreatePlayerSnapshotFromDto({}, FromMessagePack<PlayerBodyDto>(bytes)), {})
            .CreateSnapshot();
    },
    [](ByteSpan bytes) {
        PlayerOf({}, DtoToModelConverter::GetEventsFromDto({}, FromMessagePack<std::vector<EventEnvelopeDto>>(bytes)))
            .CreateSnapshot();
    },
    [](ByteSpan bytes) { EventPath::Parse(Text::FromBytes(bytes)); },
    [](ByteSpan bytes) { DtoToModelConverter::CreateTransaction(FromMessagePack<TransactionDto>(bytes)); },
    [](ByteSpan bytes) { ToModel(FromMessagePack<AuthorizeRpc::Response>(bytes)); },
    [](ByteSpan bytes) { FromMessagePack<ExecuteCommandRpc::Request>(bytes); },
    [](ByteSpan bytes) { FromMessagePack<LobbyResponse>(bytes); },
    [](ByteSpan bytes) { FromMessagePack<MatchPlayerRpc::Response>(bytes); },
    [](ByteSpan bytes) {
        // The type name is a real one taken from a notification, so the input varies the body and
        // not the lookup of its type.
        const std::string type(WireNameOf(LobbyInvitePlayerNotification()));
        CreateCustomObject({SerializationFormat::MessagePack, type, Bytes(bytes.begin(), bytes.end())},
                           *MakeNotificationTypeRegistry());
    },
};

} // namespace

/// The first byte chooses the record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        if (size > 0) {
            // With 11 readers a first byte of 13 picks index 2, the player body. An input of one
            // byte gives its reader an empty span.
            Readers[data[0] % std::size(Readers)]({data + 1, size - 1});
        }
    } catch (const Exception&) {
    }
    return 0;
}
