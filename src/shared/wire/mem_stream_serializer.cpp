/*
 * Keeps a datagram in one byte vector that grows at its end and is read from a separate position.
 * Typed reads and writes copy a value's bytes through ReadRaw and WriteRaw, which end in ReadBytes
 * and Append, so the bounds are checked in those two. Writing does not move the read position, so
 * written values can be read back from the same object.
 */
#include "shared/wire/mem_stream_serializer.h"

#include <algorithm>
#include <array>
#include <bit>

#include "base/exceptions.h"
#include "base/format.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {

static_assert(std::endian::native == std::endian::little, "values are copied to the wire as they lie in memory");

MemStreamSerializer& MemStreamSerializer::GetMemStreamSerializer() {
    // There is one object per thread, so a second call on a thread empties the content that an
    // earlier caller may still refer to.
    thread_local MemStreamSerializer serializer;
    serializer.Clear();
    return serializer;
}

void MemStreamSerializer::Clear() {
    _bytes.clear();
    // The position has to go back together with the bytes, or RemainingBytes would subtract a
    // larger number from a smaller one.
    _readPosition = 0;
}

void MemStreamSerializer::Load(std::span<const std::uint8_t> received) {
    Clear();
    Append(received);
}

template <class T>
T MemStreamSerializer::ReadRaw() {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    ReadBytes(bytes);
    return std::bit_cast<T>(bytes);
}

template <class T>
void MemStreamSerializer::WriteRaw(T value) {
    // On a little-endian machine the int 0x01020304 is appended as 04 03 02 01.
    Append(std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value));
}

std::int32_t MemStreamSerializer::ReadInt() {
    return ReadRaw<std::int32_t>();
}

std::uint32_t MemStreamSerializer::ReadUInt() {
    return ReadRaw<std::uint32_t>();
}

std::uint16_t MemStreamSerializer::ReadUShort() {
    return ReadRaw<std::uint16_t>();
}

std::uint8_t MemStreamSerializer::ReadByte() {
    return ReadRaw<std::uint8_t>();
}

bool MemStreamSerializer::ReadBool() {
    return ReadByte() != 0;
}

float MemStreamSerializer::ReadFloat() {
    return ReadRaw<float>();
}

void MemStreamSerializer::ReadBytes(std::span<std::uint8_t> bytes) {
    // The check comes before the copy, so a failed read leaves the target and the position as they
    // were.
    if (bytes.size() > RemainingBytes()) {
        throw EndOfStreamException("Unable to read beyond the end of the stream.");
    }
    std::copy_n(_bytes.data() + _readPosition, bytes.size(), bytes.data());
    _readPosition += bytes.size();
}

void MemStreamSerializer::WriteInt(std::int32_t value) {
    WriteRaw(value);
}

void MemStreamSerializer::WriteUInt(std::uint32_t value) {
    WriteRaw(value);
}

void MemStreamSerializer::WriteUShort(std::uint16_t value) {
    WriteRaw(value);
}

void MemStreamSerializer::WriteByte(std::uint8_t value) {
    WriteRaw(value);
}

void MemStreamSerializer::WriteBool(bool value) {
    WriteByte(value ? 1 : 0);
}

void MemStreamSerializer::WriteFloat(float value) {
    WriteRaw(value);
}

void MemStreamSerializer::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxPayload) {
        throw LumoException(Format("Payload is too long (length={0},max_length={1})", bytes.size(), MaxPayload));
    }
    Append(bytes);
}

void MemStreamSerializer::Append(std::span<const std::uint8_t> bytes) {
    // The subtraction cannot wrap, because the content grows only here and so never exceeds
    // Capacity.
    if (bytes.size() > Capacity - _bytes.size()) {
        throw LumoException(Format("Datagram is too long (max_length={0})", Capacity));
    }
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

} // namespace Qel::Lumo::Shared
