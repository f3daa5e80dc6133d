/*
 * Holds the plain records for configurations, players, transactions and notifications, from single
 * bundle entries up to whole snapshots. Every record hands its members to a Fields visitor in
 * Describe, by name and in the order of declaration, so the serializer needs no knowledge of the
 * type. Maybe marks what can be absent, and where several members could hold the same thing, the
 * one that is present tells how it was written. Bundles recur at nearly every level, and entries
 * can hold further bundles.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/fields.h"
#include "meta_engine/commons/serialization.h"

// The model as it travels and is stored. In MessagePack a record is the array of its fields, so their order is fixed.
// An id is its `...StringId` unless that is blank, and else its `...IntId`. An empty bundle is an absent record.
namespace Qel::Meta::Engine {

// Starts at 1, so the zero of a default ValueType{} names no type. The rest count up from there to
// 11 for ItemId; a name inserted in the middle would shift the numbers after it, so new ones
// belong at the end.
enum class BundleEntryType : std::uint8_t {
    Int = 1,
    Long,
    Double,
    Bool,
    String,
    DateTime,
    TimeSpan,
    Bundle,
    Tag,
    BlueprintId,
    ItemId
};

// Entries and bundles contain each other. A vector may be declared with an incomplete element
// type, so this declaration is enough for BundleDto.
struct BundleEntryDto;

struct BundleDto {
    std::vector<BundleEntryDto> Entries;

    void Describe(Fields& fields);
};

/// One key with its value. The interned indexes point into the strings of the enclosing configuration.
struct BundleEntryDto {
    // A keyed entry uses one of IndexKey, SymbolKey and InternedSymbolKeyIdx. All three are absent
    // when a value is written without a key.
    Maybe<std::int32_t> IndexKey;
    Maybe<std::string> SymbolKey;
    BundleEntryType ValueType{};
    /// An integer, the bits of a double, 1 for true, ticks or an item index.
    Maybe<std::int64_t> NumericPlaceholder;
    // Shared by strings, tags, blueprint ids and item ids with a symbol; ValueType tells them
    // apart.
    Maybe<std::string> StringPlaceholder;
    // Absent for an empty nested bundle too, so ValueType has to be read first.
    Maybe<BundleDto> BundlePlaceholder;
    Maybe<std::int32_t> InternedSymbolKeyIdx;
    // Replaces StringPlaceholder for values of type String only.
    Maybe<std::int32_t> InternedStringPlaceholderIdx;

    void Describe(Fields& fields) {
        fields("IndexKey", IndexKey);
        fields("SymbolKey", SymbolKey);
        fields("ValueType", ValueType);
        fields("NumericPlaceholder", NumericPlaceholder);
        fields("StringPlaceholder", StringPlaceholder);
        fields("BundlePlaceholder", BundlePlaceholder);
        fields("InternedSymbolKeyIdx", InternedSymbolKeyIdx);
        fields("InternedStringPlaceholderIdx", InternedStringPlaceholderIdx);
    }
};

// Defined here and not in the struct, because visiting the list needs the complete BundleEntryDto.
inline void BundleDto::Describe(Fields& fields) {
    fields("Entries", Entries);
}

// Index 0 is also the default, so the number alone does not show the kind of key. SymbolKey has to
// be looked at first.
struct BundleKeyDto {
    std::int32_t IndexKey = 0;
    Maybe<std::string> SymbolKey;

    void Describe(Fields& fields) {
        fields("IndexKey", IndexKey);
        fields("SymbolKey", SymbolKey);
    }
};

// Comes in two forms: plain, with Id and Tags, or interned, with InternedIdIdx and
// InternedTagsIdx. The bundles use the same members in both, but their entries follow the chosen
// form.
struct BlueprintDto {
    Maybe<std::string> Id;
    // The first bundle, absent when that is empty.
    Maybe<BundleDto> Data;
    Maybe<std::vector<std::string>> Tags;
    /// The bundles after the first.
    Maybe<std::vector<Maybe<BundleDto>>> DataList;
    Maybe<std::int32_t> InternedIdIdx;
    // In the order of the blueprint's tags, as Tags would be.
    Maybe<std::vector<std::int32_t>> InternedTagsIdx;

    void Describe(Fields& fields) {
        fields("Id", Id);
        fields("Data", Data);
        fields("Tags", Tags);
        fields("DataList", DataList);
        fields("InternedIdIdx", InternedIdIdx);
        fields("InternedTagsIdx", InternedTagsIdx);
    }
};

struct GameConfigDto {
    Maybe<std::vector<BlueprintDto>> Blueprints;
    // A text's position is its index, so this list must not be sorted or have entries removed.
    // Absent when the blueprints hold their texts themselves.
    Maybe<std::vector<std::string>> InternedStrings;

    void Describe(Fields& fields) {
        fields("Blueprints", Blueprints);
        fields("InternedStrings", InternedStrings);
    }
};

/// A part's name travels outside the record.
using GameConfigPartDto = GameConfigDto;

struct ItemDto {
    std::int32_t ItemIntId = 0;
    Maybe<std::string> ItemStringId;
    Maybe<BundleDto> ItemData;
    DateTime CreatedAt;
    // Absent for an item that has no blueprint.
    Maybe<std::string> BlueprintId;

    void Describe(Fields& fields) {
        fields("ItemIntId", ItemIntId);
        fields("ItemStringId", ItemStringId);
        fields("ItemData", ItemData);
        fields("CreatedAt", CreatedAt);
        fields("BlueprintId", BlueprintId);
    }
};

struct ItemsCollectionDto {
    std::vector<Maybe<ItemDto>> Items;

    void Describe(Fields& fields) { fields("Items", Items); }
};

// Repeats the shape of an item, but has its own items in place of a blueprint id.
struct CharacterDto {
    std::int32_t CharacterIntId = 0;
    Maybe<std::string> CharacterStringId;
    Maybe<BundleDto> Data;
    DateTime CreatedAt;
    Maybe<ItemsCollectionDto> Items;

    void Describe(Fields& fields) {
        fields("CharacterIntId", CharacterIntId);
        fields("CharacterStringId", CharacterStringId);
        fields("Data", Data);
        fields("CreatedAt", CreatedAt);
        fields("Items", Items);
    }
};

struct CharactersCollectionDto {
    std::vector<CharacterDto> Characters;

    void Describe(Fields& fields) { fields("Characters", Characters); }
};

// The state of a player without its versions, which PlayerSnapshotDto adds around it.
struct PlayerBodyDto {
    std::string PlayerId;
    Maybe<BundleDto> Internals;
    Maybe<CharactersCollectionDto> Characters;
    Maybe<ItemsCollectionDto> Items;

    void Describe(Fields& fields) {
        fields("PlayerId", PlayerId);
        fields("Internals", Internals);
        fields("Characters", Characters);
        fields("Items", Items);
    }
};

struct PlayerSnapshotDto {
    std::int32_t GameConfigVersion = 0;
    std::int32_t PlayerVersion = 0;
    Maybe<PlayerBodyDto> PlayerBody;

    void Describe(Fields& fields) {
        fields("GameConfigVersion", GameConfigVersion);
        fields("PlayerVersion", PlayerVersion);
        fields("PlayerBody", PlayerBody);
    }
};

struct BundleValueSetEventDto {
    // The key and its new value in one entry, with the key and string written in place.
    Maybe<BundleEntryDto> Entry;

    void Describe(Fields& fields) { fields("Entry", Entry); }
};

using BundleValueRemovedEventDto = BundleKeyDto;

// Carries no item data, only the id and the blueprint.
struct ItemCreatedEventDto {
    std::int32_t ItemIntId = 0;
    Maybe<std::string> ItemStringId;
    Maybe<std::string> ItemBlueprintId;

    void Describe(Fields& fields) {
        fields("ItemIntId", ItemIntId);
        fields("ItemStringId", ItemStringId);
        fields("ItemBlueprintId", ItemBlueprintId);
    }
};

struct ItemRemovedEventDto {
    std::int32_t ItemIntId = 0;
    Maybe<std::string> ItemStringId;

    void Describe(Fields& fields) {
        fields("ItemIntId", ItemIntId);
        fields("ItemStringId", ItemStringId);
    }
};

struct CharacterCreatedEventDto {
    std::int32_t CharacterIntId = 0;
    Maybe<std::string> CharacterStringId;

    void Describe(Fields& fields) {
        fields("CharacterIntId", CharacterIntId);
        fields("CharacterStringId", CharacterStringId);
    }
};

/// Exactly one member is set. Creation times do not travel: they are the time of the transaction.
struct EventDto {
    // The member that is present is the only sign of the event's kind; there is no separate type
    // field.
    Maybe<BundleValueSetEventDto> BundleValueSet;
    Maybe<BundleValueRemovedEventDto> BundleValueRemoved;
    Maybe<ItemCreatedEventDto> ItemCreated;
    Maybe<CharacterCreatedEventDto> CharacterCreated;
    Maybe<ItemRemovedEventDto> ItemRemoved;

    void Describe(Fields& fields) {
        fields("BundleValueSet", BundleValueSet);
        fields("BundleValueRemoved", BundleValueRemoved);
        fields("ItemCreated", ItemCreated);
        fields("CharacterCreated", CharacterCreated);
        fields("ItemRemoved", ItemRemoved);
    }
};

struct EventEnvelopeDto {
    // The path of the event, in text form.
    std::string Path;
    Maybe<EventDto> Event;

    void Describe(Fields& fields) {
        fields("Path", Path);
        fields("Event", Event);
    }
};

struct TransactionBodyDto {
    std::vector<EventEnvelopeDto> Events;

    void Describe(Fields& fields) { fields("Events", Events); }
};

struct TransactionDto {
    DateTime CreatedAt;
    std::int32_t GameConfigVersion = 0;
    std::string Id;
    std::string Name;
    std::int32_t PlayerVersion = 0;
    Maybe<TransactionBodyDto> Body;

    void Describe(Fields& fields) {
        fields("CreatedAt", CreatedAt);
        fields("GameConfigVersion", GameConfigVersion);
        fields("Id", Id);
        fields("Name", Name);
        fields("PlayerVersion", PlayerVersion);
        fields("Body", Body);
    }
};

/// An encoded record with the dotted name of its type.
struct CustomObjectDto {
    // Tells how Bytes was encoded, so it is needed before they can be read.
    SerializationFormat Format{};
    std::string Type;
    // The type is qualified because the member has the same name, and a plain Bytes would change
    // its meaning within the struct.
    Maybe<Base::Bytes> Bytes;

    void Describe(Fields& fields) {
        fields("Format", Format);
        fields("Type", Type);
        fields("Bytes", Bytes);
    }
};

struct NotificationDto {
    Maybe<CustomObjectDto> Message;
    /// UTC ticks.
    std::int64_t SendTime = 0;

    void Describe(Fields& fields) {
        fields("Message", Message);
        fields("SendTime", SendTime);
    }
};

} // namespace Qel::Meta::Engine
