/*
 * Cuts a serialized state into messages with StateParts and joins them again with
 * NetSyncStateComposer. Add returns null until a frame is complete and then a pointer to the
 * joined state, so the tests feed parts in chosen orders and look at when the pointer appears.
 * Limits on length and part count and damaged blocks are tested as well.
 */
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/lz4.h"
#include "base/random.h"
#include "shared/netcode/state_parts.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

Bytes Noise(std::size_t length) {
    // The fixed seed gives the same bytes for the same length, so tests call Noise again to get
    // the expected value.
    Random random(1);
    Bytes bytes(length);
    std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(random.Next(256)); });
    return bytes;
}

std::vector<NetSyncState> Cut(const Bytes& state, Maybe<int> partSize, std::uint32_t frame = 1) {
    BitBufferSerializer bits(state);
    NetSyncState header;
    header.currentFrame = frame;
    // The tests count payload bytes per part while StateParts::Cut counts whole messages, hence
    // the added header size. An empty partSize sets no limit.
    return StateParts::Cut(header, bits,
                           partSize.Map([](int size) { return size + NetworkConstants::NetSyncStateHeaderSize; }));
}

TEST(StateParts, AStateIsCutToFitAndJoinedInAnyOrder) {
    // 50 and 51 bytes lie on either side of one full part. 199 and 200 lie on either side of the
    // length from which a state is compressed; noise does not shrink, so 200 bytes still need two
    // parts of 150.
    const struct {
        std::size_t length;
        Maybe<int> partSize;
        std::size_t parts;
    } cases[] = {{50, 50, 1}, {51, 50, 2}, {100, 50, 2}, {199, 50, 4}, {200, 150, 2}, {60000, {}, 1}};
    for (const auto& [length, partSize, count] : cases) {
        const auto parts = Cut(Noise(length), partSize);
        ASSERT_EQ(parts.size(), count) << length;
        EXPECT_EQ(parts[0].IsLzCompressed(), length >= 200);

        NetSyncStateComposer composer;
        // Goes backwards and leaves out part 0, whose arrival then completes the state. With a
        // single part the loop does not run.
        for (std::size_t i = count - 1; i > 0; --i) {
            EXPECT_FALSE(composer.Add(parts[i]));
        }
        EXPECT_EQ(composer.Add(parts[0])->entitiesStateBytes, Noise(length));
    }
}

TEST(StateParts, AWholeStateIsOneMessageThatTheComposerTakesAsItIs) {
    for (const std::size_t length : {0, 300, 60000}) {
        BitBufferSerializer bits(Noise(length));
        const NetSyncState whole = StateParts::Whole({.currentFrame = 4, .entitiesCount = 9}, bits);
        EXPECT_FALSE(whole.IsLzCompressed());
        EXPECT_EQ(whole.entitiesCount, 9u);

        NetSyncStateComposer composer;
        EXPECT_FALSE(composer.Add(Cut(Noise(30), 10, 3)[0])) << "an earlier frame waits for its other parts";
        const NetSyncState* joined = composer.Add(whole);
        ASSERT_EQ(joined, &whole) << length << ": the very message, not a copy";
        EXPECT_EQ(joined->entitiesStateBytes, Noise(length));
        EXPECT_EQ(joined->currentFrame, 4u);
    }
    BitBufferSerializer tooLong(Bytes(65536));
    EXPECT_THROW(StateParts::Whole({}, tooLong), Exception);
}

TEST(StateParts, WhatTheFieldsCannotDescribeIsRefused) {
    // Zeros compress to very little, so it is the length before compression that is refused here.
    EXPECT_THROW(Cut(Bytes(65536), {}), Exception);
    EXPECT_THROW(Cut(Noise(65535), {}), Exception) << "noise grows when it is compressed";
    // Parts of 10 bytes would take at least 300 messages.
    EXPECT_THROW(Cut(Noise(3000), 10), Exception);
    EXPECT_THROW(Cut(Noise(10), 0), Exception);
}

TEST(NetSyncStateComposer, DropsDuplicatesOldFramesAndImpossibleParts) {
    const auto older = Cut(Noise(20), 10, 12);
    const auto newer = Cut(Noise(30), 10, 13);
    NetSyncState countless = newer[2];
    countless.partsCount = 0;

    NetSyncStateComposer composer;
    // Frame 13 replaces the waiting frame 12, so older[1] can't complete that one. Counting
    // repeats would complete frame 13 too early, at newer[0], newer[0], newer[1].
    for (const NetSyncState& part : {older[0], newer[0], older[1], newer[0], newer[1], newer[1], countless}) {
        EXPECT_FALSE(composer.Add(part));
    }
    EXPECT_EQ(composer.Add(newer[2])->entitiesStateBytes, Noise(30));
}

TEST(NetSyncStateComposer, RefusesABlockThatIsInvalidOrTooLong) {
    Testing::LogGuard log;
    NetSyncState state = Cut(Bytes(300), {}).front();
    // The first block can't be decoded; the second is valid LZ4 but unpacks to 65536 bytes.
    for (const Bytes& block : {Bytes{0xFF, 0xFF}, Lz4::Compress(Bytes(65536))}) {
        state.entitiesStateBytes = block;
        EXPECT_FALSE(NetSyncStateComposer().Add(state));
    }
    EXPECT_EQ(log.TakeErrors("Unexpected error on decode LZ compressed data"), 2);
}

} // namespace
} // namespace Qel::Lumo::Shared
