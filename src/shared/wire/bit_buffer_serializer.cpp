/*
 * Packs values into a growing sequence of bits and reads them back, with bulk operations that copy
 * or compare whole runs of bits. The serializer turns typed values into bits in its buffer,
 * PrepareByteBuffer gives the bytes to send, and Load takes received ones. The bulk operations
 * rely on the buffer keeping a spare word at its end, and writing relies on the bytes past the
 * last written bit being zero.
 */
#include "shared/wire/bit_buffer_serializer.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/format.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/wire/quantization.h"

namespace Qel::Lumo::Shared {
namespace {

// Being marked as never returning, it lets callers with a return type end without a return
// statement.
[[noreturn]] void ThrowUnsupported(const char* kind) {
    throw NotImplementedException(Format("The bit-packed encoding has no form for {0}.", kind));
}

} // namespace

void BitBuffer::Clear() {
    // Writes only OR bits in, so old bytes must be zeroed, and those past the written ones already
    // are. This has to come before the write position is reset, since Bytes() takes its length
    // from it.
    std::fill_n(_bytes.begin(), Bytes().size(), 0);
    _writePosition = 0;
    _readPosition = 0;
}

void BitBuffer::Load(std::span<const std::uint8_t> received) {
    // Room for the word after them first, so that a new buffer takes its bytes in one allocation and one copy.
    _bytes.clear();
    _bytes.reserve(received.size() + sizeof(std::uint64_t));
    _bytes.assign(received.begin(), received.end());
    // The added word is zero, which lets later writes OR into it and lets a whole word be loaded
    // at the last received byte.
    _bytes.resize(received.size() + sizeof(std::uint64_t));
    _writePosition = received.size() * 8;
    _readPosition = 0;
}

// An empty buffer starts at 256 bytes and a larger one doubles. The new bytes are zero, and one
// growth always makes enough room for the repeated write.
void BitBuffer::WriteAfterGrowing(std::uint64_t bits, int count) {
    _bytes.resize(std::max<std::size_t>(_bytes.size() * 2, 256));
    WriteBits(bits, count);
}

void BitBuffer::Append(std::span<const std::uint8_t> bytes, std::size_t count) {
    // Seven bytes at a time, so that each piece starts on a byte.
    constexpr std::size_t Piece = 56;
    std::size_t done = 0;
    // For a count of 130 this writes two pieces of 56 bits and leaves 18, which start at byte 14.
    for (; done + Piece <= count; done += Piece) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, bytes.data() + done / 8, Piece / 8);
        WriteBits(bits, static_cast<int>(Piece));
    }
    if (const std::size_t rest = count - done; rest != 0) {
        std::uint64_t bits = 0;
        if (bytes.size() - done / 8 >= sizeof(bits)) {
            std::memcpy(&bits, bytes.data() + done / 8, sizeof(bits));
            // WriteBits needs zeros above the count, so whatever the loaded word holds past the
            // rest is masked off.
            bits &= (std::uint64_t{1} << rest) - 1;
        } else {
            // Too few bytes remain for a whole word, so only those needed are copied: 3 for a rest
            // of 18 bits.
            std::memcpy(&bits, bytes.data() + done / 8, (rest + 7) / 8);
        }
        WriteBits(bits, static_cast<int>(rest));
    }
}

namespace {

/// The `count` bits (at most 56) of `bytes` from bit `position` on, when a word can be loaded there.
std::uint64_t BitsAt(const std::uint8_t* bytes, std::size_t position, std::size_t count) {
    std::uint64_t word;
    std::memcpy(&word, bytes + position / 8, sizeof(word));
    // The shift drops at most 7 of the 64 bits, so 57 remain and a piece of 56 always fits.
    // Position 13 loads from byte 1 and shifts by 5.
    return word >> (position % 8) & ((std::uint64_t{1} << count) - 1);
}

} // namespace

// Both go seven bytes at a time, so that each piece of `bits` starts on a byte. The buffer keeps a word after its last
// byte, so a word can be loaded wherever a bit that was written lies.
void BitBuffer::CopyReadSince(std::size_t from, std::uint8_t* out) const {
    constexpr std::size_t Piece = 56;
    for (std::size_t done = 0; from + done < _readPosition; done += Piece) {
        const std::uint64_t bits = BitsAt(_bytes.data(), from + done, std::min(Piece, _readPosition - from - done));
        // A whole word is stored for 7 bytes of data. The eighth byte is zero and the next piece
        // overwrites it, but after the last piece it explains the extra room that `out` needs.
        std::memcpy(out + done / 8, &bits, sizeof(bits));
    }
}

void BitBuffer::AppendFrom(const BitBuffer& other, std::size_t from, std::size_t count) {
    constexpr std::size_t Piece = 56;
    // Subtracting instead of adding from and count avoids overflow. With 100 bits written, from 90
    // and count 20 throws, before anything is appended.
    if (from > other._writePosition || count > other._writePosition - from) [[unlikely]] {
        ThrowEndOfStream();
    }
    for (std::size_t done = 0; done < count; done += Piece) {
        const std::size_t length = std::min(Piece, count - done);
        WriteBits(BitsAt(other._bytes.data(), from + done, length), static_cast<int>(length));
    }
}

bool BitBuffer::SkipIfNextOf(const BitBuffer& other, std::size_t from, std::size_t count) {
    constexpr std::size_t Piece = 56;
    if (count > RemainingBits() || from > other._writePosition || count > other._writePosition - from) {
        return false;
    }
    for (std::size_t done = 0; done < count; done += Piece) {
        const std::size_t length = std::min(Piece, count - done);
        if (BitsAt(_bytes.data(), _readPosition + done, length) != BitsAt(other._bytes.data(), from + done, length)) {
            return false;
        }
    }
    // The position moves only after every piece has matched, so after a false the caller can read
    // the same bits in the usual way.
    _readPosition += count;
    return true;
}

bool BitBuffer::SkipLongIfNext(const std::uint8_t* bits, std::size_t count) {
    constexpr std::size_t Piece = 56;
    // SkipIfNext also comes here when too few bits remain, so that case is settled before any
    // comparison.
    if (count > RemainingBits()) {
        return false;
    }
    for (std::size_t done = 0; done < count; done += Piece) {
        const std::size_t length = std::min(Piece, count - done);
        if (BitsAt(_bytes.data(), _readPosition + done, length) != BitsAt(bits, done, length)) {
            return false;
        }
    }
    _readPosition += count;
    return true;
}

void BitBuffer::ThrowEndOfStream() {
    throw EndOfStreamException("Unable to read beyond the end of the bit buffer.");
}

std::span<const std::uint8_t> BitBufferSerializer::PrepareByteBuffer() {
    if (Length() > MaxLength) {
        throw LumoException(Format("Packed data is too long (length={0},max_length={1})", Length(), MaxLength));
    }
    _byteBuffer.assign(_bits.Bytes().begin(), _bits.Bytes().end());
    // After 11 bits, 3 bits of the last byte are used and the mark is bit 3, value 8. It goes into
    // the copy only, so writing can continue in the buffer itself.
    if (const int used = _bits.BitsInLastByte(); used != 0) {
        _byteBuffer.back() |= static_cast<std::uint8_t>(1U << used);
    }
    return _byteBuffer;
}

// The fast path consumes nothing when it gives up, so this starts at the first group. Bytes 0xAC
// 0x02 give 44 + (2 << 7) = 300. Of a fifth group only the lowest four bits fit; a fifth byte that
// announces another one throws.
std::uint32_t BitBufferSerializer::ReadGroupByGroup() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 7) {
        const std::uint32_t group = _bits.Read(8);
        value |= (group & 0x7F) << shift;
        if ((group & 0x80) == 0) {
            return value;
        }
    }
    throw LumoException("Variable-length integer is longer than five bytes.");
}

std::uint16_t BitBufferSerializer::ReadUShort() {
    ThrowUnsupported("a ushort");
}

float BitBufferSerializer::ReadFloat() {
    return FromHalf(static_cast<std::uint16_t>(ReadVarUInt()));
}

void BitBufferSerializer::ReadBytes(std::span<std::uint8_t> /*bytes*/) {
    ThrowUnsupported("raw bytes");
}

void BitBufferSerializer::WriteUShort(std::uint16_t /*value*/) {
    ThrowUnsupported("a ushort");
}

// The half's 16 bits travel as a variable-length integer: 0 takes one byte, 1.0 (0x3C00) two, and
// a negative value three because its sign is the top bit.
void BitBufferSerializer::WriteFloat(float value) {
    WriteVarUInt(ToHalf(value));
}

void BitBufferSerializer::WriteBytes(std::span<const std::uint8_t> /*bytes*/) {
    ThrowUnsupported("raw bytes");
}

// Each call on a thread returns the same object, so a second call wipes what an earlier caller on
// that thread was still writing or reading.
BitBufferSerializer& BitBufferPool::GetBitBuffer() {
    thread_local BitBufferSerializer serializer;
    serializer.Clear();
    return serializer;
}

} // namespace Qel::Lumo::Shared
