/*
 * Composes strings, vectors, list lengths and variable-length integers from the single-value reads
 * and writes that an implementation supplies. A read takes the same pieces in the same order as
 * its matching write. A length that is about to size a string or list goes through CheckCount
 * first, which holds it against the bytes still unread.
 */
#include "shared/wire/data_stream.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr int GroupBits = 7;
constexpr std::uint32_t GroupMask = 0x7F;
constexpr std::uint32_t MoreGroups = 0x80;

} // namespace

std::string IDataReader::ReadString() {
    // The length is checked before the string is allocated, so an oversized one throws without
    // reserving memory for it.
    std::string text(CheckCount(ReadVarUInt()), '\0');
    for (char& byte : text) {
        byte = static_cast<char>(ReadByte());
    }
    return text;
}

Platform::Vector2 IDataReader::ReadVector2() {
    // A braced list is evaluated from left to right, so x is read before y; function call
    // arguments would have no fixed order.
    return {ReadFloat(), ReadFloat()};
}

Platform::Vector3 IDataReader::ReadVector3() {
    return {ReadFloat(), ReadFloat(), ReadFloat()};
}

std::size_t IDataReader::ReadCount() {
    const std::int32_t count = ReadInt();
    return count > 0 ? CheckCount(static_cast<std::size_t>(count)) : 0;
}

std::size_t IDataReader::ReadStrictCount() {
    const std::int32_t count = ReadInt();
    if (count < 0) {
        throw EndOfStreamException(Format("Negative count (count={0})", count));
    }
    return CheckCount(static_cast<std::size_t>(count));
}

std::size_t IDataReader::CheckCount(std::size_t count) const {
    if (count > RemainingBytes()) {
        throw EndOfStreamException(
            Format("Count exceeds the remaining data (count={0},remaining_bytes={1})", count, RemainingBytes()));
    }
    return count;
}

std::uint32_t IDataReader::ReadVarUInt() {
    std::uint32_t value = 0;
    // The shifts are 0, 7, 14, 21 and 28, so a fifth byte with its high bit set leads to the
    // exception. The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
    for (int shift = 0; shift < 32; shift += GroupBits) {
        const std::uint32_t group = ReadByte();
        value |= (group & GroupMask) << shift;
        if ((group & MoreGroups) == 0) {
            return value;
        }
    }
    throw LumoException("Variable-length integer is longer than five bytes.");
}

void IDataWriter::WriteString(std::string_view value) {
    WriteVarUInt(static_cast<std::uint32_t>(value.size()));
    for (const char byte : value) {
        WriteByte(static_cast<std::uint8_t>(byte));
    }
}

void IDataWriter::WriteVector2(Platform::Vector2 value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
}

void IDataWriter::WriteVector3(Platform::Vector3 value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
}

void IDataWriter::WriteCount(std::size_t count) {
    WriteInt(static_cast<std::int32_t>(count));
}

void IDataWriter::WriteByteCount(std::size_t count) {
    if (count > UINT8_MAX) {
        throw LumoException(Format("List is too long for a count of one byte (count={0})", count));
    }
    WriteByte(static_cast<std::uint8_t>(count));
}

void IDataWriter::WriteVarUInt(std::uint32_t value) {
    for (; value > GroupMask; value >>= GroupBits) {
        // The cast keeps the low eight bits, of which the top one is the marker: 300 goes out as
        // 0xAC, then 300 >> 7 = 2.
        WriteByte(static_cast<std::uint8_t>(value | MoreGroups));
    }
    WriteByte(static_cast<std::uint8_t>(value));
}

} // namespace Qel::Lumo::Shared
