/*
 * Pins the wire format of the two serializers and how they behave at the edges of their data.
 * Packed and ExpectPacked write values, compare the bytes and read the same values back, so a
 * change of format fails in both directions. The other bit buffer tests move the data off byte
 * bounds, reuse buffers and flip or cut bits, to catch mistakes in the word-wise code. The last
 * tests run the same checks on both serializers with lengths that promise more than has arrived.
 */
#include <gtest/gtest.h>

#include "shared/foundation/lumo_exception.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/mem_stream_serializer.h"
#include "shared/wire/wire_encodings.h"

namespace Qel::Lumo::Shared {
namespace {

using Octets = std::vector<std::uint8_t>;

// Copies the bytes out, since the serializer that holds them ends with this call.
Octets Packed(const std::function<void(IDataWriter&)>& write) {
    BitBufferSerializer bits;
    write(bits);
    const auto bytes = bits.PrepareByteBuffer();
    return {bytes.begin(), bytes.end()};
}

template <class... Values>
void ExpectPacked(const Octets& expected, const Values&... values) {
    EXPECT_EQ(Packed([&](IDataWriter& writer) { WriteValue(writer, values...); }), expected);

    BitBufferSerializer reader(expected);
    std::tuple<Values...> read;
    std::apply([&](auto&... targets) { ReadValue(reader, targets...); }, read);
    EXPECT_EQ(read, std::tuple(values...));
}

TEST(BitBufferSerializer, WritesTheAgreedBits) {
    ExpectPacked({});
    // Bits fill a byte from the lowest up, and a stream that ends inside a byte is closed by a 1
    // bit: false gives 0, then the closing 1, so 0b10. Whole bytes, as in the next line, get no
    // such bit.
    ExpectPacked({0x02}, false);
    ExpectPacked({0x41}, std::uint8_t{0x41});
    ExpectPacked({0xFF, 0x03}, true, std::uint8_t{0xFF});
    ExpectPacked({0x03, 0x02}, true, 1u);
    // Unsigned numbers go in groups of seven bits, lowest first, with the top bit set while more
    // follow: 300 is 2 * 128 + 44, so 0xAC and then 0x02.
    ExpectPacked({0xAC, 0x02, 0x7F, 0x80, 0x01}, 300u, 127u, 128u);
    // Signed numbers are folded first, so that small negative ones stay short: -1 becomes 1, 1
    // becomes 2 and INT32_MIN becomes UINT32_MAX.
    ExpectPacked({0x01, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1, 1, INT32_MIN);
    // A float is sent as the bits of its half, written like an unsigned number: 1.0 is 0x3C00, or
    // 120 * 128, which gives 0x80 and 0x78.
    ExpectPacked({0x80, 0x78, 0x00, 0x80, 0x80, 0x03}, 1.0F, 0.0F, -2.0F);
    ExpectPacked({0x03, 'a', 'b', 'c', 0x00}, std::string("abc"), std::string());
}

// Bits go in a word at a time over bytes that must read as zero: past a growth, after a clear and after a load.
TEST(BitBufferSerializer, KeepsEveryBitThroughGrowthClearsAndLoads) {
    BitBufferSerializer bits;
    const auto write = [&](std::uint32_t seed) {
        for (std::uint32_t i = 0; i < 700; ++i) {
            bits.WriteBool((i + seed) % 3 == 0);
            bits.WriteUInt(i * seed);
        }
    };
    const auto expectWritten = [](BitBufferSerializer& reader, std::uint32_t seed) {
        for (std::uint32_t i = 0; i < 700; ++i) {
            ASSERT_EQ(reader.ReadBool(), (i + seed) % 3 == 0) << i;
            ASSERT_EQ(reader.ReadUInt(), i * seed) << i;
        }
    };
    // Large numbers fill the buffer with ones before the clear, so a bit left behind would show up
    // in the small numbers written next.
    write(0xFFFFFFU);
    bits.Clear();
    write(7);
    const auto sent = bits.PrepareByteBuffer();
    BitBufferSerializer received(sent);
    expectWritten(received, 7);

    BitBufferSerializer appended;
    appended.WriteBool(false);
    // The single flag before it shifts the whole appended stream off the byte bounds.
    appended.Append(sent, bits.Bits().BitLength());
    appended.Append(sent, 9);
    BitBufferSerializer again(appended.PrepareByteBuffer());
    EXPECT_FALSE(again.ReadBool());
    expectWritten(again, 7);
    // The 700 flags end the stream inside a byte, so its closing 1 bit was appended with it and is
    // read here. The nine bits of the second copy are the first pair, false and 0, so only zeros
    // follow.
    EXPECT_EQ(again.ReadBool(), true);
    EXPECT_EQ(again.ReadUInt(), 0u);

    bits.Load(Octets{0x01});
    // Writing goes on behind the loaded bytes, and the length counts both, even after they have
    // been read.
    bits.WriteByte(0xAB);
    EXPECT_EQ(bits.ReadByte(), 0x01);
    EXPECT_EQ(bits.ReadByte(), 0xAB);
    EXPECT_EQ(bits.Length(), 2u);
}

// A reader can keep the bits that it read and tell them again, wherever they begin and over the words they span.
TEST(BitBufferSerializer, TellsTheBitsItReadBeforeAtAnyBit) {
    Octets sent(40);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        sent[i] = static_cast<std::uint8_t>(i * 151 + 37);
    }
    for (const std::size_t start : {0, 1, 5, 8, 13}) {
        for (const std::size_t count : {0, 1, 7, 55, 56, 57, 113, 200}) {
            const auto readTo = [](BitBufferSerializer& reader, std::size_t bits) {
                for (; bits >= 8; bits -= 8) {
                    reader.ReadByte();
                }
                for (; bits > 0; --bits) {
                    reader.ReadBool();
                }
            };
            BitBufferSerializer first(sent);
            readTo(first, start);
            readTo(first, count);
            // Filled with ones, so that any bit the copy fails to set or clear can be seen.
            Octets kept(count / 8 + 9, 0xFF);
            first.Bits().CopyReadSince(start, kept.data());
            if (count % 8 != 0) {
                // The unused high bits of the last byte must be zero: with a count of 57, only the
                // lowest bit of the eighth byte may be set.
                EXPECT_EQ(kept[count / 8] >> count % 8, 0) << start << " " << count;
            }

            BitBufferSerializer again(sent);
            readTo(again, start);
            EXPECT_TRUE(again.SkipIfNext(kept.data(), count)) << start << " " << count;
            EXPECT_EQ(again.Bits().ReadPosition(), start + count);

            for (const std::size_t flipped : {std::size_t{0}, count / 2, count - 1}) {
                // For a count of 0, count - 1 wraps round, so the loop has to end before that
                // position is used.
                if (count == 0) {
                    break;
                }
                Octets other = sent;
                // Flips one bit within the compared range: with start 5 and offset 3 it is bit 8,
                // the lowest of the second byte.
                other[(start + flipped) / 8] ^= static_cast<std::uint8_t>(1U << (start + flipped) % 8);
                BitBufferSerializer changed(other);
                readTo(changed, start);
                EXPECT_FALSE(changed.SkipIfNext(kept.data(), count)) << start << " " << count << " " << flipped;
                // A failed comparison must not move the reader, so that the caller can read the
                // same bits in the usual way.
                EXPECT_EQ(changed.Bits().ReadPosition(), start);
            }
            if (count >= 8) { // a stream that ends within them
                // Cuts off the last byte needed: start 5 and count 8 need two bytes and get one.
                // From a count of 8 up, the bits before the start still fit.
                BitBufferSerializer shorter(std::span(sent).first((start + count + 7) / 8 - 1));
                readTo(shorter, start);
                EXPECT_FALSE(shorter.SkipIfNext(kept.data(), count)) << start << " " << count;
            }
        }
    }
}

TEST(BitBufferSerializer, ReadsIntegersAtAnyBitUpToTheEnd) {
    // The values lie on both sides of each step in length: 127 takes one byte and 128 two, and so
    // on up to five.
    const std::vector<std::uint32_t> values{0,       1,       127,       128,       16383,     16384,
                                            2097151, 2097152, 268435455, 268435456, UINT32_MAX};
    for (int offset = 0; offset < 8; ++offset) {
        BitBufferSerializer written;
        for (int bit = 0; bit < offset; ++bit) {
            written.WriteBool(true);
        }
        for (const std::uint32_t value : values) {
            written.WriteUInt(value);
        }
        const auto bytes = written.PrepareByteBuffer();
        BitBufferSerializer received(bytes);
        for (BitBufferSerializer* reader : {&written, &received}) {
            for (int bit = 0; bit < offset; ++bit) {
                ASSERT_TRUE(reader->ReadBool());
            }
            for (const std::uint32_t value : values) {
                ASSERT_EQ(reader->ReadUInt(), value) << "at bit " << offset;
            }
        }
        // At most the closing bit and its padding are left, fewer than the eight bits that a group
        // needs.
        EXPECT_THROW(written.ReadUInt(), EndOfStreamException);
    }
    // The fifth group gives only its lowest four bits, with room to spare after it or without.
    EXPECT_EQ(BitBufferSerializer(Octets{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0}).ReadUInt(), UINT32_MAX);
    EXPECT_EQ(BitBufferSerializer(Octets{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).ReadUInt(), UINT32_MAX);
    // Five groups that all ask for another are malformed, however much data follows; two such
    // groups at the end of the data are merely cut short.
    EXPECT_THROW(BitBufferSerializer(Octets(16, 0xFF)).ReadUInt(), LumoException);
    EXPECT_THROW(BitBufferSerializer(Octets{0x80, 0x80}).ReadUInt(), EndOfStreamException);
}

TEST(BitBufferSerializer, FloatsComeBackAsFiniteHalves) {
    const auto trip = [](float value) {
        return BitBufferSerializer(Packed([&](IDataWriter& writer) { writer.WriteFloat(value); })).ReadFloat();
    };
    const float smallest = std::ldexp(1.0F, -24);
    // Halves near 2048 are 2 apart, and a tie goes to the even neighbour: 2049 falls to 2048 and
    // 2051 rises to 2052. Whatever is too large, infinity included, ends at 65536 and stays
    // finite.
    for (const auto [value, expected] : {std::pair(2049.0F, 2048.0F),
                                         {2051.0F, 2052.0F},
                                         {65504.0F, 65504.0F},
                                         {100000.0F, 65536.0F},
                                         {-INFINITY, -65536.0F},
                                         {smallest, smallest},
                                         {smallest / 2, 0.0F}}) {
        EXPECT_EQ(trip(value), expected) << value;
    }
    EXPECT_TRUE(std::isfinite(trip(NAN)));
}

TEST(MemStreamSerializer, WritesLittleEndianBytesAndRefusesAnOverlongPayload) {
    MemStreamSerializer stream;
    stream.WriteUShort(0x0102);
    WriteValue(stream, -2, true, 1.0F, std::string("ab"));
    // Here numbers have a fixed width, lowest byte first, and floats keep all 32 bits; the string
    // still starts with its length.
    EXPECT_TRUE(
        std::ranges::equal(stream.Bytes(), Octets{2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0x80, 0x3F, 2, 'a', 'b'}));

    stream.Clear();
    EXPECT_THROW(stream.WriteBytes(Octets(65536)), Exception);
    stream.WriteBytes(Octets(65535));
    stream.WriteBytes(Octets(65535));
    // The two payloads and this number make 2 * 65535 + 2 = 131072 bytes of data, after which not
    // one more byte is accepted.
    stream.WriteUShort(0);
    EXPECT_THROW(stream.WriteByte(0), Exception);
}

template <class Serializer>
void ExpectReadsToStopAtTheEnd() {
    Serializer list;
    list.WriteInt(INT32_MAX);
    // The count is valid as a number, but no elements follow, so it is refused before anyone can
    // reserve room for them.
    EXPECT_THROW(list.ReadCount(), EndOfStreamException);

    // The first five bytes are the length 2147483647, with a single character behind them.
    const Octets hugeText{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'};
    EXPECT_THROW(Serializer(hugeText).ReadString(), EndOfStreamException);

    Serializer reused(Octets(64, 0xFF));
    // The new data is shorter than the old, so a read that ran on into the old bytes would not
    // throw.
    reused.Load(Octets{0x80});
    EXPECT_THROW(reused.ReadUInt(), EndOfStreamException);
}

TEST(Serializers, RefuseToReadOrAllocateBeyondWhatArrived) {
    ExpectReadsToStopAtTheEnd<BitBufferSerializer>();
    ExpectReadsToStopAtTheEnd<MemStreamSerializer>();
}

} // namespace
} // namespace Qel::Lumo::Shared
