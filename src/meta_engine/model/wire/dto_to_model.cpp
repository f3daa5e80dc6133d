/*
 * Turns wire records into model values: bundles, blueprints, configurations, player snapshots and
 * transactions. The larger converters call the smaller ones, and a bundle may nest further
 * bundles. Texts stand either in the record itself or, in a configuration, as indexes into a
 * string table that is handed down through the calls. Refusals are exceptions, so a caller gets a
 * whole value or none.
 */
#include <bit>

#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace DtoToModelConverter {
namespace {

bool HasText(const Maybe<std::string>& text) {
    return text && !Text::IsBlank(*text);
}

// Tests only for emptiness, unlike `HasText`: a symbol of spaces counts as a key here and is then
// refused by `BundleKey` as blank.
bool HasSymbolKey(const BundleEntryDto& entry) {
    return entry.SymbolKey && !entry.SymbolKey->empty();
}

// A symbol wins over the index, and a blank one counts as absent. The text "5" gives the symbol
// "5", not the index 5.
template <class TId>
TId ReadId(std::int32_t index, const Maybe<std::string>& symbol) {
    return HasText(symbol) ? TId::ValueOf(*symbol) : TId::ValueOf(index);
}

Maybe<BlueprintId> ReadBlueprintId(const Maybe<std::string>& text) {
    return HasText(text) ? BlueprintId::ValueOf(*text) : Maybe<BlueprintId>();
}

/// Empty without a table, which every identifier refuses in its own words.
std::string Interned(StringTable table, const Maybe<std::int32_t>& index) {
    // A missing index becomes -1, which is no position in the table.
    return table ? At(*table, index.GetOrElse(-1)) : std::string();
}

std::string ReadString(const BundleEntryDto& entry, StringTable table) {
    if (entry.StringPlaceholder) {
        return *entry.StringPlaceholder;
    }
    // The table is checked here because `Interned` gives an empty string without one. For an
    // identifier that is an error, but for a plain string value it would pass as real data.
    return Interned(Ensure::NotNull(std::move(table), "String value can't be null."),
                    entry.InternedStringPlaceholderIdx);
}

// The tags written out win over the indexes, even when their list is empty. Repeated tags collapse
// into one, as the result is a set.
TagSet ReadTags(const BlueprintDto& dto, StringTable table) {
    TagSet tags;
    if (dto.Tags) {
        for (const std::string& tag : *dto.Tags) {
            tags.insert(Tag::ValueOf(tag));
        }
    } else if (dto.InternedTagsIdx) {
        for (const std::int32_t index : *dto.InternedTagsIdx) {
            tags.insert(Tag::ValueOf(Interned(table, index)));
        }
    }
    return tags;
}

// The collection and each of its elements must be present. Two items with one id are refused by
// the snapshot's constructor.
ItemsCollectionSnapshot ReadItems(const Maybe<ItemsCollectionDto>& dto) {
    std::vector<ItemSnapshot> items;
    for (const Maybe<ItemDto>& element : RequiredMember(dto, "items").Items) {
        const ItemDto& item = RequiredMember(element, "item");
        items.push_back({ReadId<ItemId>(item.ItemIntId, item.ItemStringId), item.CreatedAt,
                         ReadBlueprintId(item.BlueprintId), CreateBundleSnapshot(item.ItemData)});
    }
    return ItemsCollectionSnapshot(std::move(items));
}

// Each character's items form a collection of their own, so one item id may occur under two
// characters but not twice under one.
CharactersCollectionSnapshot ReadCharacters(const Maybe<CharactersCollectionDto>& dto) {
    std::vector<CharacterSnapshot> characters;
    for (const CharacterDto& character : RequiredMember(dto, "characters").Characters) {
        characters.push_back({ReadId<CharacterId>(character.CharacterIntId, character.CharacterStringId),
                              character.CreatedAt, CreateBundleSnapshot(character.Data), ReadItems(character.Items)});
    }
    return CharactersCollectionSnapshot(std::move(characters));
}

// The first member present decides the kind of event, in the order of the checks below; others are
// then ignored. Event records carry no creation time, so `time` supplies it.
ModelEvent ReadEvent(DateTime time, const EventDto& dto) {
    if (const auto& set = dto.BundleValueSet) {
        const BundleEntryDto& entry = RequiredMember(set->Entry, "entry");
        BundleValue value = CreateBundleValueFromEntry(entry);
        // `CreateBundleKey` would take a missing key as index 0. An event must name its key, or it
        // would overwrite that entry.
        Ensure::That(HasSymbolKey(entry) || entry.IndexKey, "Key is not specified");
        return BundleSetValueEvent{HasSymbolKey(entry) ? BundleKey(*entry.SymbolKey) : BundleKey(*entry.IndexKey),
                                   std::move(value)};
    }
    if (const auto& removed = dto.BundleValueRemoved) {
        return BundleValueRemovedEvent{CreateBundleKey(*removed)};
    }
    if (const auto& created = dto.ItemCreated) {
        return ItemCreatedEvent{ReadId<ItemId>(created->ItemIntId, created->ItemStringId), time,
                                ReadBlueprintId(created->ItemBlueprintId)};
    }
    if (const auto& removed = dto.ItemRemoved) {
        return ItemRemovedEvent{ReadId<ItemId>(removed->ItemIntId, removed->ItemStringId)};
    }
    if (const auto& created = dto.CharacterCreated) {
        return CharacterCreatedEvent{ReadId<CharacterId>(created->CharacterIntId, created->CharacterStringId), time};
    }
    throw MetaEngineException("Unexpected event was found.");
}

} // namespace

BundleKey CreateBundleKey(const BundleKeyDto& dto) {
    return ReadId<BundleKey>(dto.IndexKey, dto.SymbolKey);
}

// Tries the symbol, then the interned symbol, then the index. An entry with none of them gets
// index 0, so of several such entries in one bundle only the last remains.
BundleKey CreateBundleKey(const BundleEntryDto& entry, StringTable table) {
    if (HasSymbolKey(entry)) {
        return *entry.SymbolKey;
    }
    if (entry.InternedSymbolKeyIdx) {
        return Interned(table, entry.InternedSymbolKeyIdx);
    }
    return entry.IndexKey.GetOrElse(0);
}

// Numbers, flags, dates and time spans share one 64-bit field, which counts as 0 when missing; the
// value type tells how to read it.
BundleValue CreateBundleValueFromEntry(const BundleEntryDto& entry, StringTable table) {
    const std::int64_t number = entry.NumericPlaceholder.GetOrElse(0);
    const Maybe<std::string>& text = entry.StringPlaceholder;
    switch (entry.ValueType) {
    case BundleEntryType::Int:
        return static_cast<std::int32_t>(number);
    case BundleEntryType::Long:
        return number;
    case BundleEntryType::Double:
        // The field holds the bits of the double, not its rounded value: 4607182418800017408 reads
        // as 1.0.
        return std::bit_cast<double>(number);
    case BundleEntryType::Bool:
        // Only 1 is true; 2 reads as false.
        return number == 1;
    case BundleEntryType::String:
        return ReadString(entry, table);
    case BundleEntryType::DateTime:
        return DateTime(number);
    case BundleEntryType::TimeSpan:
        return TimeSpan(number);
    case BundleEntryType::Bundle:
        // The table goes along, since strings and keys of nested bundles may be interned too.
        return CreateBundleSnapshot(entry.BundlePlaceholder, table);
    case BundleEntryType::Tag:
        return Tag::ValueOf(text.GetOrElse(""));
    case BundleEntryType::BlueprintId:
        return BlueprintId::ValueOf(text.GetOrElse(""));
    case BundleEntryType::ItemId:
        // The mere presence of a text makes this a symbol, so a blank one is refused here, where
        // `ReadId` would fall back to the index.
        return text ? ItemId::ValueOf(*text) : ItemId::ValueOf(static_cast<std::int32_t>(number));
    }
    throw MetaEngineException(Format("Unexpected value type (value_type={0})", entry.ValueType));
}

BundleTable CreateBundleEntries(std::span<const BundleEntryDto> entries, StringTable table) {
    BundleTable result;
    for (const BundleEntryDto& entry : entries) {
        result.insert_or_assign(CreateBundleKey(entry, table), CreateBundleValueFromEntry(entry, table));
    }
    return result;
}

// A missing record means an empty bundle, matching the writing side, which writes none for an
// empty one.
BundleSnapshot CreateBundleSnapshot(const Maybe<BundleDto>& dto, StringTable table) {
    return dto ? BundleSnapshot(CreateBundleEntries(dto->Entries, table)) : BundleSnapshot::Empty();
}

Blueprint CreateBlueprint(const BlueprintDto& dto, StringTable table) {
    auto id = BlueprintId::ValueOf(dto.Id ? *dto.Id : Interned(table, dto.InternedIdIdx));
    // `Data` always takes the first place, as an empty snapshot if it is missing, and `DataList`
    // follows in order. With two entries in `DataList` the blueprint has three snapshots.
    std::vector<BundleSnapshot> dataList(1, CreateBundleSnapshot(dto.Data, table));
    if (dto.DataList) {
        for (const Maybe<BundleDto>& data : *dto.DataList) {
            dataList.push_back(CreateBundleSnapshot(data, table));
        }
    }
    return {std::move(id), std::move(dataList), ReadTags(dto, table)};
}

GameConfig CreateGameConfig(const GameConfigDto& dto) {
    std::vector<Blueprint> blueprints;
    for (const BlueprintDto& blueprint : RequiredMember(dto.Blueprints, "blueprints")) {
        // The table is only borrowed from `dto` for the call. `Interned` returns copies, so the
        // blueprints don't depend on the record afterwards.
        blueprints.push_back(CreateBlueprint(blueprint, dto.InternedStrings ? &*dto.InternedStrings : nullptr));
    }
    return {BlueprintsCollection(std::move(blueprints))};
}

GameConfigPart CreateGameConfigPart(std::string name, const GameConfigPartDto& dto) {
    return {std::move(name), CreateGameConfig(dto).Blueprints};
}

// The configuration version is a separate argument because it stands in the enclosing record, not
// in the body.
PlayerSnapshot CreatePlayerSnapshotFromDto(Version gameConfigVersion, const PlayerBodyDto& body) {
    return {PlayerId(body.PlayerId), gameConfigVersion, CreateBundleSnapshot(body.Internals),
            ReadCharacters(body.Characters), ReadItems(body.Items)};
}

Versioned<PlayerSnapshot> CreateVersionedPlayerSnapshot(const PlayerSnapshotDto& dto) {
    return {CreatePlayerSnapshotFromDto(Version(dto.GameConfigVersion), RequiredMember(dto.PlayerBody, "player body")),
            Version(dto.PlayerVersion)};
}

// Keeps the order of the events, which a replay depends on. One bad path or event makes the whole
// list fail.
std::vector<EventEnvelope> GetEventsFromDto(DateTime transactionTime, std::span<const EventEnvelopeDto> events) {
    std::vector<EventEnvelope> envelopes;
    envelopes.reserve(events.size());
    for (const auto& [path, event] : events) {
        envelopes.push_back({EventPath::Parse(path), ReadEvent(transactionTime, RequiredMember(event, "event"))});
    }
    return envelopes;
}

std::vector<EventEnvelope> GetEventsFromTransactionBodyDto(DateTime transactionTime, const TransactionBodyDto& body) {
    return GetEventsFromDto(transactionTime, body.Events);
}

// `CreatedAt` serves twice: as the transaction's own time and as the creation time of the items
// and characters its events create.
Transaction CreateTransaction(const TransactionDto& dto) {
    return {.Id = TransactionId(dto.Id),
            .Name = dto.Name,
            .CreatedAt = dto.CreatedAt,
            .GameConfigVersion = Version(dto.GameConfigVersion),
            .PlayerVersion = Version(dto.PlayerVersion),
            .Events = GetEventsFromTransactionBodyDto(dto.CreatedAt, RequiredMember(dto.Body, "body"))};
}

} // namespace DtoToModelConverter

// One function serves both directions. Writing fills the record from the snapshot first; reading
// starts with none, lets `fields` fill it and then replaces the snapshot.
void DescribeValue(Fields& fields, BundleSnapshot& snapshot) {
    Maybe<BundleDto> dto =
        fields.IsWriting() ? ModelToDtoConverter::CreateBundleSnapshotDto(snapshot) : Maybe<BundleDto>();
    fields.Value(dto);
    if (fields.IsReading()) {
        snapshot = DtoToModelConverter::CreateBundleSnapshot(dto);
    }
}

} // namespace Qel::Meta::Engine
