/*
 * Tests raw deflate compression by round trip, empty input and damaged streams, then tests that
 * the push, attribution and social services record their calls in the one log that a
 * MobileServices object exposes.
 */
#include <gmock/gmock.h>

#include "base/exceptions.h"
#include "platform/services/deflate.h"
#include "platform/services/mobile_services.h"

namespace Qel::Platform {
namespace {

using testing::ElementsAre;

TEST(RawDeflate, ComesBackWholeAndRefusesADamagedStream) {
    Bytes data;
    // The product is taken as unsigned so that it wraps: from i = 46341 on, a square no longer
    // fits a signed int.
    for (int i = 0; i < 100000; ++i) {
        data.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(i) * i % 251));
    }
    const Bytes packed = RawDeflate::Compress(data);
    EXPECT_EQ(RawDeflate::Decompress(packed), data);
    // No zlib header: the first block's header bits begin the stream.
    EXPECT_NE(packed.at(0), 0x78);
    EXPECT_EQ(RawDeflate::Decompress(RawDeflate::Compress({})), Bytes());
    EXPECT_THROW(RawDeflate::Decompress(ByteSpan(packed).first(packed.size() / 2)), SerializationException);
    // The low three bits of 0xFF announce a final block of type 3, which deflate reserves, so
    // decoding must fail at the first block.
    EXPECT_THROW(RawDeflate::Decompress(Bytes{0xFF, 0xFF, 0xFF}), SerializationException);
}

TEST(LocalSdks, KeepTheLatestCallsInOrder) {
    MobileServices services;
    services.push->PostEvent("account_level_up", {{"new_level", std::int32_t{2}}});
    services.attribution->SetUserId("player-1");
    EXPECT_THAT(services.calls->NamesOf("push.PostEvent"), ElementsAre("account_level_up"));
    EXPECT_EQ(std::get<std::int32_t>(*services.calls->Of("push.PostEvent").at(0).Find("new_level")), 2);
    EXPECT_EQ(services.calls->Of("push.PostEvent").at(0).Find("platform"), nullptr);

    // Capacity further calls push out the earlier ones, the push event among them.
    for (std::size_t i = 0; i < SdkCallLog::Capacity; ++i) {
        services.social->ActivateApp();
    }
    EXPECT_EQ(services.calls->All().size(), SdkCallLog::Capacity);
    EXPECT_TRUE(services.calls->Of("push.PostEvent").empty());
    EXPECT_FALSE(services.device.operatingSystem.empty());
    EXPECT_GT(services.device.systemMemorySize, 0);
}

} // namespace
} // namespace Qel::Platform
