/*
 * Implements the encodings that need more than one stream call or a conversion: rotations go
 * through QuantizedRotation, seconds through a scaled integer, and perk levels through a counted
 * run of byte pairs.
 */
#include "shared/wire/wire_encodings.h"

#include "base/numbers.h"
#include "shared/wire/quantization.h"

namespace Qel::Lumo::Shared {

namespace {

constexpr float TicksPerSecond = 10000;

} // namespace

void Wire<Quaternion>::Read(IDataReader& reader, Quaternion& rotation) {
    QuantizedRotation packed;
    ReadValue(reader, packed.largest, packed.others[0], packed.others[1], packed.others[2]);
    rotation = packed.ToQuaternion();
}

void Wire<Quaternion>::Write(IDataWriter& writer, Quaternion rotation) {
    const QuantizedRotation packed = QuantizedRotation::Of(rotation);
    WriteValue(writer, packed.largest, packed.others[0], packed.others[1], packed.others[2]);
}

void TenThousandths::Read(IDataReader& reader, float& seconds) {
    seconds = static_cast<float>(reader.ReadUInt()) / TicksPerSecond;
}

void TenThousandths::Write(IDataWriter& writer, float seconds) {
    // 1.5 seconds travel as 15000. An unsigned int reaches about 429,496 seconds, or 119 hours.
    writer.WriteUInt(SaturatingCast<std::uint32_t>(seconds * TicksPerSecond));
}

void PerksLevelsWire::Read(IDataReader& reader, Model::PerkLevels& levels) {
    levels.clear();
    for (std::size_t left = reader.CheckCount(reader.ReadByte()); left > 0; --left) {
        // The perk needs a statement of its own, since an assignment evaluates its right side
        // first and would read the level before it.
        const int perk = reader.ReadByte();
        levels[perk] = reader.ReadByte();
    }
}

void PerksLevelsWire::Write(IDataWriter& writer, const Model::PerkLevels& levels) {
    // Throws above 255 perks, before any pair is written.
    writer.WriteByteCount(levels.size());
    for (const auto& [perk, level] : levels) {
        OneByte::Write(writer, perk);
        OneByte::Write(writer, level);
    }
}

} // namespace Qel::Lumo::Shared
