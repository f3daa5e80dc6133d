#pragma once

#include <bit>
#include <cstring>
#include <vector>

#include "shared/wire/data_stream.h"

namespace Qel::Lumo::Shared {

/// A sequence of bits, lowest bit of each byte first. Writes append; reads start at the first bit.
class BitBuffer {
public:
    void Clear();
    /// Replaces the content with received bytes. All their bits count as data.
    void Load(std::span<const std::uint8_t> received);

    /// `count` is at most 8, and `value` has no bit above them.
    void Write(std::uint8_t value, int count) { WriteBits(value, count); }
    /// `count` is at most 56, and `bits` has no bit above the `count` lowest. The bytes after the last bit written
    /// are kept zero, so the bits go in with one word.
    void WriteBits(std::uint64_t bits, int count) {
        static_assert(std::endian::native == std::endian::little);
        const std::size_t byte = _writePosition / 8;
        if (byte + sizeof(std::uint64_t) > _bytes.size()) [[unlikely]] {
            return WriteAfterGrowing(bits, count);
        }
        std::uint64_t word;
        std::memcpy(&word, _bytes.data() + byte, sizeof(word));
        word |= bits << (_writePosition % 8);
        std::memcpy(_bytes.data() + byte, &word, sizeof(word));
        _writePosition += static_cast<std::size_t>(count);
    }
    /// The first `count` bits of what another buffer's `Bytes()` gave, which holds no other bit. Quicker when
    /// a word of zeros follows them.
    void Append(std::span<const std::uint8_t> bytes, std::size_t count);
    /// The `count` bits of another buffer from bit `from` on, which it holds.
    void AppendFrom(const BitBuffer& other, std::size_t from, std::size_t count);
    /// `count` is at most 8.
    std::uint8_t Read(int count) {
        if (static_cast<std::size_t>(count) > RemainingBits()) {
            ThrowEndOfStream();
        }
        const std::size_t byte = _readPosition / 8;
        const int skipped = static_cast<int>(_readPosition % 8);
        unsigned bits = _bytes[byte];
        if (skipped + count > 8) {
            bits |= static_cast<unsigned>(_bytes[byte + 1]) << 8;
        }
        _readPosition += count;
        return static_cast<std::uint8_t>(bits >> skipped & ((1U << count) - 1));
    }

    /// Reads a variable-length integer, seven bits a byte with the high bit for another, from one load when all five
    /// bytes that it may take remain. Else, or should it be longer, reads nothing and returns false.
    [[gnu::always_inline]] bool TryReadVarUInt(std::uint32_t& value) {
        const std::size_t byte = _readPosition / 8;
        if (byte + sizeof(std::uint64_t) > _bytes.size() || RemainingBits() < 40) {
            return false;
        }
        std::uint64_t word;
        std::memcpy(&word, _bytes.data() + byte, sizeof(word));
        if constexpr (std::endian::native == std::endian::big) {
            word = __builtin_bswap64(word);
        }
        word >>= _readPosition % 8;
        const auto take = [&](int groups, std::uint64_t result) {
            _readPosition += static_cast<std::size_t>(8 * groups);
            value = static_cast<std::uint32_t>(result);
            return true;
        };
        std::uint64_t result = word & 0x7F;
        if ((word & 0x80) == 0) {
            return take(1, result);
        }
        result |= word >> 1 & 0x3F80;
        if ((word & 0x8000) == 0) {
            return take(2, result);
        }
        result |= word >> 2 & 0x1F'C000;
        if ((word & 0x80'0000) == 0) {
            return take(3, result);
        }
        result |= word >> 3 & 0xFE0'0000;
        if ((word & 0x8000'0000) == 0) {
            return take(4, result);
        }
        result |= word >> 4 & 0xF000'0000; // the fifth group gives its lowest four bits
        if ((word & 0x80'0000'0000) == 0) {
            return take(5, result);
        }
        return false;
    }

    std::size_t RemainingBits() const { return _writePosition - _readPosition; }
    std::size_t BitLength() const { return _writePosition; }
    /// How many bits have been read.
    std::size_t ReadPosition() const { return _readPosition; }
    /// Copies the bits from `from` up to the read position into `out`, lowest bit first, with zeros up to the end of
    /// their last byte. `out` has room for a word more than they take.
    void CopyReadSince(std::size_t from, std::uint8_t* out) const;
    /// Whether the next `count` bits are those of another buffer from bit `from` on, which it holds; if so, they are
    /// passed over.
    bool SkipIfNextOf(const BitBuffer& other, std::size_t from, std::size_t count);
    /// Whether the next `count` bits are the first of `bits`, which has room for a word more than they take; if so,
    /// they are passed over.
    bool SkipIfNext(const std::uint8_t* bits, std::size_t count) {
        // Most records take less than a word, told by one load of each.
        if (count > ShortBits || count > RemainingBits()) [[unlikely]] {
            return SkipLongIfNext(bits, count);
        }
        const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
        std::uint64_t next;
        std::uint64_t kept;
        std::memcpy(&next, _bytes.data() + _readPosition / 8, sizeof(next));
        std::memcpy(&kept, bits, sizeof(kept));
        if (((next >> (_readPosition % 8) ^ kept) & mask) != 0) {
            return false;
        }
        _readPosition += count;
        return true;
    }
    /// The bits written, with zeros up to the end of the last byte.
    std::span<const std::uint8_t> Bytes() const { return std::span(_bytes).first((_writePosition + 7) / 8); }
    /// How many bits of the last byte are in use; 0 when all are.
    int BitsInLastByte() const { return static_cast<int>(_writePosition % 8); }

private:
    static constexpr std::size_t ShortBits = 56;

    [[noreturn]] static void ThrowEndOfStream();
    void WriteAfterGrowing(std::uint64_t bits, int count);
    bool SkipLongIfNext(const std::uint8_t* bits, std::size_t count);

    std::vector<std::uint8_t> _bytes; // a word longer than the bits need, at least
    std::size_t _writePosition = 0;
    std::size_t _readPosition = 0;
};

/// The compact encoding of snapshots and uploads: a bool is one bit, an integer as few bytes as its value needs, and
/// a float is half precision (three digits, at most 65,504). It has no form for a `ushort` or for raw bytes.
class BitBufferSerializer final : public IDataReader, public IDataWriter {
public:
    static constexpr std::size_t MaxLength = 65536;

    BitBufferSerializer() = default;
    explicit BitBufferSerializer(std::span<const std::uint8_t> received) { Load(received); }

    void Clear() { _bits.Clear(); }
    void Load(std::span<const std::uint8_t> received) { _bits.Load(received); }
    /// In bytes.
    std::size_t Length() const { return _bits.Bytes().size(); }
    /// What has been written, for `Append`, and what has been read.
    const BitBuffer& Bits() const { return _bits; }
    /// See `BitBuffer::SkipIfNext`.
    bool SkipIfNext(const std::uint8_t* bits, std::size_t count) { return _bits.SkipIfNext(bits, count); }
    bool SkipIfNextOf(const BitBufferSerializer& other, std::size_t from, std::size_t count) {
        return _bits.SkipIfNextOf(other._bits, from, count);
    }
    /// Writes again the first `count` bits that another serializer wrote.
    void Append(std::span<const std::uint8_t> bytes, std::size_t count) { _bits.Append(bytes, count); }
    /// See `BitBuffer::AppendFrom`.
    void AppendFrom(const BitBuffer& other, std::size_t from, std::size_t count) {
        _bits.AppendFrom(other, from, count);
    }
    /// The bytes to send: the data, then a 1 bit if the last byte has room. Valid until the next call.
    /// Throws above `MaxLength`.
    std::span<const std::uint8_t> PrepareByteBuffer();

    // In line where the serializer itself is read from, as the slots and ids of every state and upload are.
    [[gnu::always_inline]] std::int32_t ReadInt() override {
        const std::uint32_t zigzag = ReadVarUInt();
        return static_cast<std::int32_t>((zigzag >> 1) ^ (0U - (zigzag & 1)));
    }
    [[gnu::always_inline]] std::uint32_t ReadUInt() override { return ReadVarUInt(); }
    std::uint16_t ReadUShort() override;
    std::uint8_t ReadByte() override { return _bits.Read(8); }
    bool ReadBool() override { return _bits.Read(1) != 0; }
    float ReadFloat() override;
    void ReadBytes(std::span<std::uint8_t> bytes) override;
    std::size_t RemainingBytes() const override { return _bits.RemainingBits() / 8; }

    // In line where the serializer itself is written to, as the slots and ids of every state and upload are.
    [[gnu::always_inline]] void WriteInt(std::int32_t value) override {
        WriteVarUInt((static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31));
    }
    [[gnu::always_inline]] void WriteUInt(std::uint32_t value) override { WriteVarUInt(value); }
    void WriteUShort(std::uint16_t value) override;
    void WriteByte(std::uint8_t value) override { _bits.Write(value, 8); }
    void WriteBool(bool value) override { _bits.Write(value ? 1 : 0, 1); }
    void WriteFloat(float value) override;
    void WriteBytes(std::span<const std::uint8_t> bytes) override;

private:
    // The same groups as those of every reader and writer, taken without a call for each byte. In line, since the
    // slots and ids of every state are read so, some 600 a frame.
    [[gnu::always_inline]] std::uint32_t ReadVarUInt() {
        std::uint32_t value = 0;
        return _bits.TryReadVarUInt(value) ? value : ReadGroupByGroup();
    }
    /// Near the end of the data, or for a number that is too long.
    [[gnu::noinline]] std::uint32_t ReadGroupByGroup();
    /// Seven bits a byte, the high bit for another, all of them in with one word.
    [[gnu::always_inline]] void WriteVarUInt(std::uint32_t value) {
        std::uint64_t groups = 0;
        int count = 0;
        for (; value > 0x7F; value >>= 7, count += 8) {
            groups |= static_cast<std::uint64_t>((value & 0x7F) | 0x80) << count;
        }
        _bits.WriteBits(groups | static_cast<std::uint64_t>(value) << count, count + 8);
    }

    BitBuffer _bits;
    std::vector<std::uint8_t> _byteBuffer;
};

namespace BitBufferPool {

/// The calling thread's own serializer, emptied.
BitBufferSerializer& GetBitBuffer();

} // namespace BitBufferPool

} // namespace Qel::Lumo::Shared
