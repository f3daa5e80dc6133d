/*
 * Moves a drop-team slot's robot and weapons over the wire. Each ReadFrom takes the fields in the
 * order in which its WriteTo puts them, so the two must change together.
 */
#include "shared/players/drop_team_components.h"

#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {

void DropTeamMemberCharacter::ReadFrom(IDataReader& reader) {
    ReadValue(reader, id);
    // The bool tells which key follows: true for an int index, false for a string symbol.
    itemId =
        reader.ReadBool() ? Engine::ItemId::ValueOf(reader.ReadInt()) : Engine::ItemId::ValueOf(reader.ReadString());
    level = reader.ReadByte();
    PerksLevelsWire::Read(reader, perksLevels);
}

void DropTeamMemberCharacter::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, id);
    writer.WriteBool(itemId.IsIndexKey());
    if (itemId.IsIndexKey()) {
        writer.WriteInt(itemId.IndexKey());
    } else {
        writer.WriteString(itemId.SymbolKey());
    }
    // The level is an int in memory but travels as one byte, so only 0 to 255 can come back
    // unchanged.
    OneByte::Write(writer, level);
    PerksLevelsWire::Write(writer, perksLevels);
}

void DropTeamMemberWeapon::ReadFrom(IDataReader& reader) {
    ReadValue(reader, id);
    slot = Model::SlotNumber::FromIndex(reader.ReadByte());
    level = reader.ReadByte();
    PerksLevelsWire::Read(reader, perksLevels);
}

void DropTeamMemberWeapon::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, id);
    OneByte::Write(writer, slot.Index());
    OneByte::Write(writer, level);
    PerksLevelsWire::Write(writer, perksLevels);
}

void DropTeamMemberComponent::DescribeWire(WireLayout& wire) {
    wire("character", character).TypeNamed("DropTeamMemberCharacter");
    wire.As<ShortList>("weapons", weapons);
}

} // namespace Qel::Lumo::Shared
