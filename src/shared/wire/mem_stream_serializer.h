#pragma once

#include <vector>

#include "shared/wire/data_stream.h"

namespace Qel::Lumo::Shared {

/// The byte-aligned, little-endian encoding of battle messages. Writes append; reads start at the first byte.
class MemStreamSerializer final : public IDataReader, public IDataWriter {
public:
    /// Writing more than this many bytes throws.
    static constexpr std::size_t Capacity = 128 * 1024;
    /// The most that one `WriteBytes` takes, since such a payload's length travels in 16 bits.
    static constexpr std::size_t MaxPayload = 65535;

    MemStreamSerializer() = default;
    explicit MemStreamSerializer(std::span<const std::uint8_t> received) { Load(received); }

    /// The calling thread's own serializer, emptied. Finish one datagram before asking again.
    static MemStreamSerializer& GetMemStreamSerializer();

    void Clear();
    /// Replaces the content with a received datagram.
    void Load(std::span<const std::uint8_t> received);
    /// Everything written; valid until the next change.
    std::span<const std::uint8_t> Bytes() const { return _bytes; }

    std::int32_t ReadInt() override;
    std::uint32_t ReadUInt() override;
    std::uint16_t ReadUShort() override;
    std::uint8_t ReadByte() override;
    bool ReadBool() override;
    float ReadFloat() override;
    void ReadBytes(std::span<std::uint8_t> bytes) override;
    std::size_t RemainingBytes() const override { return _bytes.size() - _readPosition; }

    void WriteInt(std::int32_t value) override;
    void WriteUInt(std::uint32_t value) override;
    void WriteUShort(std::uint16_t value) override;
    void WriteByte(std::uint8_t value) override;
    void WriteBool(bool value) override;
    void WriteFloat(float value) override;
    void WriteBytes(std::span<const std::uint8_t> bytes) override;

private:
    template <class T>
    T ReadRaw();
    template <class T>
    void WriteRaw(T value);
    void Append(std::span<const std::uint8_t> bytes);

    std::vector<std::uint8_t> _bytes;
    std::size_t _readPosition = 0;
};

} // namespace Qel::Lumo::Shared
