/*
 * Pins the bytes that client and server exchange, from single records up to whole notifications.
 * Records are MessagePack arrays, frames carry a length in front of them, and long packed data may
 * travel as LZ4 blocks. Expected bytes are written out by hand, so a change that reads its own
 * output correctly but breaks the format still fails here. The tests share no state.
 */
#include "base/lz4.h"
#include "meta_engine/gateway_client/protocol/auth_rpc.h"
#include "meta_engine/gateway_client/protocol/config_rpc.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/gateway_client/protocol/notification_codec.h"
#include "meta_engine/support/raw_socket.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

TEST(Protocol, RecordsHaveTheirFixedBytes) {
    EXPECT_EQ(ToMessagePack(Protocol::Error{204, "x"}), Hex("92 cc cc a1 78"));
    EXPECT_EQ(ToMessagePack(GetConfigChunkRpc::Request{7, 0}), Hex("92 07 00"));
    EXPECT_EQ(ToMessagePack(EmptyRecord()), Hex("90"));
    EXPECT_EQ(ToMessagePack(Protocol::Error{1, "x"}), Hex("92 01 a1 78"));
    EXPECT_EQ(ToMessagePack(Maybe<Protocol::Error>()), Hex("c0"));
    // A surplus element is skipped and a missing one keeps its default, so a record can grow at
    // its end without breaking older readers. A nil in place of a number is still refused.
    EXPECT_EQ(FromMessagePack<GetConfigChunkRpc::Request>(Hex("93 07 00 2a")).Version, 7);
    EXPECT_EQ(FromMessagePack<GetConfigChunkRpc::Request>(Hex("91 07")).ChunkIndex, 0);
    FromMessagePack<EmptyRecord>(Hex("93 01 02 03"));
    EXPECT_THROW(FromMessagePack<GetConfigChunkRpc::Request>(Hex("92 c0 00")), SerializationException);
    // Each factor is a record of three slots with one filled: the first for the internal factor,
    // the last for Game Center.
    EXPECT_EQ(ToMessagePack(ToDto(AuthFactors{InternalAuthFactor("a"), GameCenterPlayerIdAuthFactor("b")})),
              Hex("92 93 a1 61 c0 c0 93 c0 c0 a1 62"));
    EXPECT_EQ(ThrownMessage([] { return ToModel(std::vector<AuthorizeRpc::AuthFactor>{{" "}}); }),
              "Unexpected auth token");
}

TEST(Protocol, FramesAreJoinedHoweverTheBytesArrive) {
    for (const auto compression : {ChannelCompression::None, ChannelCompression::Lz4}) {
        const std::vector<Bytes> sent = {Bytes(5000, 7), Hex("01 02 03"), {}};
        // The limit equals the longest message, so a message of exactly that length has to pass.
        FrameReader reader(compression, 5000);
        std::vector<Bytes> received;
        for (const Bytes& message : sent) {
            for (const std::uint8_t byte : MakeFrame(message, compression)) {
                // Feeding single bytes splits the length and the body at every possible place.
                reader.Append({&byte, 1});
                std::ranges::copy(reader.Next(), std::back_inserter(received));
            }
        }
        EXPECT_EQ(received, sent);
    }
}

TEST(Protocol, LengthsFromThePeerAreNotTrusted) {
    // Lengths are little-endian. In the last two frames, the block "10 61" yields one byte where
    // two were announced, and "20 61 61" yields two where one was.
    for (const char* frame : {
             "ff ff ff ff",                        // negative
             "00 00 00 7f",                        // above the cap
             "00 00 00 00",                        // no raw length
             "06 00 00 00  00 00 00 03  10 61",    // a raw length that the block cannot hold
             "06 00 00 00  02 00 00 00  10 61",    // decodes to less
             "07 00 00 00  01 00 00 00  20 61 61", // decodes to more
         }) {
        FrameReader reader(ChannelCompression::Lz4, MaxMessageLength);
        reader.Append(Hex(frame));
        EXPECT_THROW(reader.Next(), SerializationException) << frame;
    }
    // The first form announces 2147483647 bytes, the second two bytes for a block that yields one,
    // and the third is an array of three elements that ends after two.
    for (const char* packed :
         {"92 c7 05 62 ce 7f ff ff ff c4 02 10 61", "92 d4 62 02 c4 02 10 61", "93 d4 62 01 c4 02 10 61"}) {
        EXPECT_THROW(MsgPackSerializer::Decompress(Hex(packed)), SerializationException) << packed;
    }
}

TEST(Protocol, TheCompressedFormIsReadInAllItsShapes) {
    const Bytes small(63, 1);
    const Bytes large(3 * Sizes::MB + 5, 1);
    // So short an input is left uncompressed.
    EXPECT_EQ(MsgPackSerializer::Compress(small), small);
    EXPECT_LT(MsgPackSerializer::Compress(large).size(), large.size() / 100);
    EXPECT_EQ(MsgPackSerializer::Decompress(MsgPackSerializer::Compress(large)), large);
    // Two lengths of one byte each are followed by two blocks, whose outputs are joined in order.
    EXPECT_EQ(MsgPackSerializer::Decompress(Hex("93 d5 62 01 01 c4 02 10 61 c4 02 10 62")), Hex("61 62"));
    // Here a single extension holds both the length and the block.
    EXPECT_EQ(MsgPackSerializer::Decompress(Hex("c7 03 63 01 10 61")), Hex("61"));
}

TEST(Protocol, NotificationsTravelUnderTheirNamesInBothFormats) {
    const auto registry = MakeNotificationTypeRegistry();
    // The time ends in a single tick, which a detour through a double would lose.
    const LobbyInvitePlayerNotification invite{
        LobbyId("L"), PlayerId("P"), {{"mode", "tdm"}}, DateTime(638'000'000'000'000'001)};
    for (const auto format : {SerializationFormat::Json, SerializationFormat::MessagePack}) {
        const CustomObjectDto dto = CreateCustomObjectDto(SerializerFor(format), *registry, invite);
        EXPECT_EQ(dto.Type, "Qel.Meta.Engine.Core.Lobby.LobbyInvitePlayerNotificationDto");
        // Only the object and the registry are passed, so type and format must be found from the
        // object itself.
        const auto read = std::get<LobbyInvitePlayerNotification>(CreateCustomObject(dto, *registry));
        EXPECT_EQ(read.MemberId, invite.MemberId);
        EXPECT_EQ(read.CreatedAt, invite.CreatedAt);
        EXPECT_TRUE(read.LobbyData.HasSameEntries(invite.LobbyData));
    }
}

} // namespace
} // namespace Qel::Meta::Engine
