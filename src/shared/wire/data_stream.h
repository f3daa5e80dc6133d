#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/math/vector.h"

namespace Qel::Lumo::Shared {

/// Reads values in the order and with the kinds in which they were written. Throws `EndOfStreamException` at the end
/// of the data.
class IDataReader {
public:
    virtual ~IDataReader() = default;

    virtual std::int32_t ReadInt() = 0;
    virtual std::uint32_t ReadUInt() = 0;
    virtual std::uint16_t ReadUShort() = 0;
    virtual std::uint8_t ReadByte() = 0;
    virtual bool ReadBool() = 0;
    virtual float ReadFloat() = 0;
    /// Fills all of `bytes`.
    virtual void ReadBytes(std::span<std::uint8_t> bytes) = 0;
    virtual std::string ReadString();
    Platform::Vector2 ReadVector2();
    Platform::Vector3 ReadVector3();

    /// Whole bytes that have not been read yet.
    virtual std::size_t RemainingBytes() const = 0;
    /// Reads the length of a list as an int. A negative one counts as 0.
    std::size_t ReadCount();
    /// The same, but a negative length is refused as well.
    std::size_t ReadStrictCount();
    /// Returns a length from the wire if the remaining data can hold that many entries of a byte each, else throws.
    std::size_t CheckCount(std::size_t count) const;

protected:
    /// Seven bits a byte, lowest first; the high bit says that another byte follows.
    std::uint32_t ReadVarUInt();
};

/// Writes values with no tags or lengths of its own; the encoding of each kind is the implementation's.
class IDataWriter {
public:
    virtual ~IDataWriter() = default;

    virtual void WriteInt(std::int32_t value) = 0;
    virtual void WriteUInt(std::uint32_t value) = 0;
    virtual void WriteUShort(std::uint16_t value) = 0;
    virtual void WriteByte(std::uint8_t value) = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteFloat(float value) = 0;
    /// The bytes alone, without their number.
    virtual void WriteBytes(std::span<const std::uint8_t> bytes) = 0;
    void WriteString(std::string_view value);
    void WriteVector2(Platform::Vector2 value);
    void WriteVector3(Platform::Vector3 value);

    /// Writes the length of a list as an int.
    void WriteCount(std::size_t count);
    /// Writes the length of a list as one byte; throws above 255.
    void WriteByteCount(std::size_t count);

protected:
    void WriteVarUInt(std::uint32_t value);
};

} // namespace Qel::Lumo::Shared
