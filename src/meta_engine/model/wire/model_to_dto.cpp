/*
 * Converts configurations, player snapshots and transactions of the model into the records that
 * travel and are stored. The public functions at the end are thin entries to the writers above
 * them, which descend from blueprints, items and characters to bundles and single values. A
 * pointer to a string table runs through the blueprint and bundle writers: when it is null, texts
 * are written in place, otherwise many of them become indexes into the table. Only the
 * configuration functions can supply a table, since player and event records carry no list to
 * resolve such indexes.
 */
#include <bit>
#include <unordered_map>

#include "base/overloaded.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine::ModelToDtoConverter {
namespace {

/// Numbers texts in the order of their first use.
class InternedStrings {
public:
    // A text seen before returns its first index and adds nothing: "a", "b", "a" give 0, 1, 0.
    std::int32_t Intern(const std::string& text) {
        // The size is read before the push below, so a new index is exactly the position the text
        // is about to take.
        const auto [entry, added] = _indexes.try_emplace(text, static_cast<std::int32_t>(_strings.size()));
        if (added) {
            _strings.push_back(text);
        }
        return entry->second;
    }

    const std::vector<std::string>& ToArray() const { return _strings; }

private:
    std::unordered_map<std::string, std::int32_t> _indexes;
    std::vector<std::string> _strings;
};

// Absent for an index key. Readers go by the symbol first, so callers can write IndexKey() beside
// it without checking the kind of the id.
Maybe<std::string> SymbolOf(const IndexOrSymbol& id) {
    return id.IsIndexKey() ? Maybe<std::string>() : id.SymbolKey();
}

Maybe<std::string> TextOf(const Maybe<BlueprintId>& id) {
    return id.Map(&BlueprintId::Value);
}

// Declared early because values and bundles call each other: a bundle may hold another bundle.
Maybe<BundleDto> WriteBundle(const BundleSnapshot& snapshot, InternedStrings* table);

// The caller adds the key, if there is one. A null table keeps strings in place.
BundleEntryDto WriteValue(const BundleValue& value, InternedStrings* table) {
    using Type = BundleEntryType;
    const auto number = [](Type type, std::int64_t payload) {
        return BundleEntryDto{.ValueType = type, .NumericPlaceholder = payload};
    };
    const auto text = [](Type type, const std::string& payload) {
        return BundleEntryDto{.ValueType = type, .StringPlaceholder = payload};
    };
    const auto nested = [](Maybe<BundleDto> payload) {
        return BundleEntryDto{.ValueType = Type::Bundle, .BundlePlaceholder = std::move(payload)};
    };
    // A double travels as its raw bits, so no precision is lost: 1.0 becomes 4607182418800017408.
    // False leaves the number absent and is told from a missing value by its type alone. Tags,
    // blueprint ids and symbol item ids stay plain text even with a table; only strings and the
    // contents of nested snapshots use it.
    return value.Accept(Overloaded{
        [&](std::int32_t held) { return number(Type::Int, held); },
        [&](std::int64_t held) { return number(Type::Long, held); },
        [&](double held) { return number(Type::Double, std::bit_cast<std::int64_t>(held)); },
        [&](bool held) { return held ? number(Type::Bool, 1) : BundleEntryDto{.ValueType = Type::Bool}; },
        [&](const std::string& held) {
            return table
                       ? BundleEntryDto{.ValueType = Type::String, .InternedStringPlaceholderIdx = table->Intern(held)}
                       : text(Type::String, held);
        },
        [&](DateTime held) { return number(Type::DateTime, held.Ticks()); },
        [&](TimeSpan held) { return number(Type::TimeSpan, held.Ticks()); },
        [&](const Bundle& held) { return nested(WriteBundle(held.CreateSnapshot(), nullptr)); },
        [&](const BundleSnapshot& held) { return nested(WriteBundle(held, table)); },
        [&](const Tag& held) { return text(Type::Tag, held.Value()); },
        [&](const BlueprintId& held) { return text(Type::BlueprintId, held.Value()); },
        [&](const ItemId& held) {
            return held.IsIndexKey() ? number(Type::ItemId, held.IndexKey()) : text(Type::ItemId, held.SymbolKey());
        },
    });
}

// Sets one of the three key fields, whichever fits the key and the table. The value is written
// first, so its strings are numbered before the key: key "name" with value "Bob" in an empty table
// gives "Bob" 0 and "name" 1.
BundleEntryDto WriteEntry(const BundleKey& key, const BundleValue& value, InternedStrings* table) {
    BundleEntryDto entry = WriteValue(value, table);
    if (key.IsIndexKey()) {
        entry.IndexKey = key.IndexKey();
    } else if (table) {
        entry.InternedSymbolKeyIdx = table->Intern(key.SymbolKey());
    } else {
        entry.SymbolKey = key.SymbolKey();
    }
    return entry;
}

std::vector<BundleEntryDto> WriteEntries(const BundleTable& entries, InternedStrings* table) {
    std::vector<BundleEntryDto> written;
    written.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        written.push_back(WriteEntry(key, value, table));
    }
    return written;
}

// An empty bundle becomes an absent record, also when nested; the entry around it then still has
// the type Bundle.
Maybe<BundleDto> WriteBundle(const BundleSnapshot& snapshot, InternedStrings* table) {
    if (snapshot.Size() == 0) {
        return {};
    }
    return BundleDto{WriteEntries(snapshot.Entries(), table)};
}

/// Optional lists are absent until they have an element.
template <class T>
void Append(Maybe<std::vector<T>>& list, std::type_identity_t<T> element) {
    // The list is created with its first element, so a blueprint without tags has no tag list
    // rather than an empty one. T is deduced from the list alone, which lets the element convert
    // to it.
    if (!list) {
        list = std::vector<T>();
    }
    list->push_back(std::move(element));
}

// With a table, the id is numbered first, then the tags, then the bundle contents. Either the
// plain or the interned fields are filled, not both.
BlueprintDto WriteBlueprint(const Blueprint& blueprint, InternedStrings* table) {
    BlueprintDto dto;
    if (table) {
        dto.InternedIdIdx = table->Intern(blueprint.Id().Value());
    } else {
        dto.Id = blueprint.Id().Value();
    }
    for (const Tag& tag : blueprint.Tags()) {
        if (table) {
            Append(dto.InternedTagsIdx, table->Intern(tag.Value()));
        } else {
            Append(dto.Tags, tag.Value());
        }
    }
    for (const BundleSnapshot& data : blueprint.DataList()) {
        // Compared by address, not by content, so a later bundle equal to the first still goes to
        // DataList. This needs Data() to refer to an element of DataList(); with copies no address
        // would match and Data would stay absent.
        if (&data == &blueprint.Data()) {
            dto.Data = WriteBundle(data, table);
        } else {
            // An empty bundle is appended as an absent element, which keeps the positions: of
            // three bundles with an empty second one, DataList gets an absent element and then the
            // third.
            Append(dto.DataList, WriteBundle(data, table));
        }
    }
    return dto;
}

ItemsCollectionDto WriteItems(const ItemsCollectionSnapshot& items) {
    ItemsCollectionDto dto;
    for (const ItemSnapshot& item : items) {
        // The values are matched to the members of ItemDto by position, so reordering that record
        // means reordering these too.
        dto.Items.push_back(ItemDto{item.Id.IndexKey(), SymbolOf(item.Id), CreateBundleSnapshotDto(item.Data),
                                    item.CreatedAt, TextOf(item.BlueprintId)});
    }
    return dto;
}

CharactersCollectionDto WriteCharacters(const CharactersCollectionSnapshot& characters) {
    CharactersCollectionDto dto;
    for (const CharacterSnapshot& character : characters) {
        // The collection of a character's items is written even when it is empty, unlike an empty
        // bundle.
        dto.Characters.push_back({character.Id.IndexKey(), SymbolOf(character.Id),
                                  CreateBundleSnapshotDto(character.Data), character.CreatedAt,
                                  WriteItems(character.Items)});
    }
    return dto;
}

EventDto WriteEvent(const ModelEvent& event) {
    // Each lambda sets a single member of EventDto. A new kind of event must get its own lambda
    // here, or the visit does not compile.
    return std::visit(
        Overloaded{
            [](const BundleSetValueEvent& set) {
                return EventDto{.BundleValueSet = BundleValueSetEventDto{CreateBundleEntryDto(set.Key, set.Value)}};
            },
            [](const BundleValueRemovedEvent& removed) {
                return EventDto{.BundleValueRemoved = CreateBundleKeyDto(removed.Key)};
            },
            [](const ItemCreatedEvent& created) {
                return EventDto{.ItemCreated = ItemCreatedEventDto{created.Id.IndexKey(), SymbolOf(created.Id),
                                                                   TextOf(created.BlueprintId)}};
            },
            [](const CharacterCreatedEvent& created) {
                return EventDto{.CharacterCreated =
                                    CharacterCreatedEventDto{created.Id.IndexKey(), SymbolOf(created.Id)}};
            },
            [](const ItemRemovedEvent& removed) {
                return EventDto{.ItemRemoved = ItemRemovedEventDto{removed.Id.IndexKey(), SymbolOf(removed.Id)}};
            },
        },
        event);
}

} // namespace

Maybe<BundleDto> CreateBundleSnapshotDto(const BundleSnapshot& snapshot) {
    return WriteBundle(snapshot, nullptr);
}

BundleKeyDto CreateBundleKeyDto(const BundleKey& key) {
    return {key.IndexKey(), SymbolOf(key)};
}

BundleEntryDto CreateBundleEntryDto(const BundleKey& key, const BundleValue& value) {
    return WriteEntry(key, value, nullptr);
}

BundleEntryDto CreateBundleEntryDto(const BundleValue& value) {
    return WriteValue(value, nullptr);
}

std::vector<BundleEntryDto> CreateBundleEntriesDto(const BundleTable& entries) {
    return WriteEntries(entries, nullptr);
}

BlueprintDto CreateBlueprintDto(const Blueprint& blueprint) {
    return WriteBlueprint(blueprint, nullptr);
}

// One table serves all blueprints, so a text repeated across them is stored once: two blueprints
// with the tag "x" hold the same index.
GameConfigDto CreateGameConfigDto(const GameConfig& config, bool internStrings) {
    InternedStrings table;
    // Starts as an empty list, so a configuration without blueprints is not mistaken for one whose
    // list is absent.
    GameConfigDto dto{.Blueprints = std::vector<BlueprintDto>()};
    for (const Blueprint& blueprint : config.Blueprints) {
        dto.Blueprints->push_back(WriteBlueprint(blueprint, internStrings ? &table : nullptr));
    }
    // Must follow the loop, which fills the table. The list is present whenever interning was
    // asked for, even with no strings in it.
    if (internStrings) {
        dto.InternedStrings = table.ToArray();
    }
    return dto;
}

// Wraps the blueprints in a configuration of their own. The part therefore gets its own table, and
// its indexes mean nothing in another part.
GameConfigPartDto CreateGameConfigPartDto(const GameConfigPart& part, bool internStrings) {
    return CreateGameConfigDto({part.Blueprints}, internStrings);
}

PlayerBodyDto CreatePlayerBodyDto(const PlayerSnapshot& snapshot) {
    return {snapshot.Id.Value(), CreateBundleSnapshotDto(snapshot.Internals), WriteCharacters(snapshot.Characters),
            WriteItems(snapshot.Items)};
}

// The two versions come from different places: that of the configuration from the snapshot itself,
// that of the player from the wrapper around it.
PlayerSnapshotDto CreatePlayerSnapshotDto(const Versioned<PlayerSnapshot>& snapshot) {
    return {snapshot.Value.GameConfigVersion.Value, snapshot.Version.Value, CreatePlayerBodyDto(snapshot.Value)};
}

// Keeps the order of the events.
std::vector<EventEnvelopeDto> CreateEventsDto(std::span<const EventEnvelope> events) {
    std::vector<EventEnvelopeDto> written;
    written.reserve(events.size());
    for (const auto& [path, event] : events) {
        written.push_back({path.ToString(), WriteEvent(event)});
    }
    return written;
}

TransactionBodyDto CreateTransactionBodyDto(const Transaction& transaction) {
    return {CreateEventsDto(transaction.Events)};
}

TransactionDto CreateTransactionDto(const Transaction& transaction) {
    return {.CreatedAt = transaction.CreatedAt,
            .GameConfigVersion = transaction.GameConfigVersion.Value,
            .Id = transaction.Id.Value(),
            .Name = transaction.Name,
            .PlayerVersion = transaction.PlayerVersion.Value,
            .Body = CreateTransactionBodyDto(transaction)};
}

} // namespace Qel::Meta::Engine::ModelToDtoConverter
