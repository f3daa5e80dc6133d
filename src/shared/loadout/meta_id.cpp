/*
 * Puts both identifiers on the wire field by field, each writer in the same order as its reader,
 * since the stream is read back by position.
 */
#include "shared/loadout/meta_id.h"

#include "base/text.h"
#include "shared/wire/wire_encodings.h"

namespace Qel::Lumo::Shared {

void MetaId::ReadFrom(IDataReader& reader) {
    ReadValue(reader, InternalId);
}

void MetaId::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, InternalId);
}

MetaSourceLink::MetaSourceLink(MetaSourceType sourceType, std::string_view assetName)
    : SourceType(sourceType), AssetName(Text::ToLower(assetName)) {}

void MetaSourceLink::ReadFrom(IDataReader& reader) {
    ReadValue(reader, SourceType, AssetName);
    // Lowers the name again, because a writer's public field may hold capitals, and equality and
    // hash take it as stored.
    AssetName = Text::ToLower(AssetName);
}

void MetaSourceLink::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, SourceType, AssetName);
}

} // namespace Qel::Lumo::Shared
