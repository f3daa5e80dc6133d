#pragma once

#include <span>
#include <string>
#include <vector>

#include "meta_engine/model/events.h"
#include "meta_engine/model/game_config.h"
#include "meta_engine/model/snapshots.h"
#include "meta_engine/model/wire/records.h"

namespace Qel::Meta::Engine {

namespace ModelToDtoConverter {

/// None for an empty bundle.
Maybe<BundleDto> CreateBundleSnapshotDto(const BundleSnapshot& snapshot);
BundleKeyDto CreateBundleKeyDto(const BundleKey& key);
BundleEntryDto CreateBundleEntryDto(const BundleKey& key, const BundleValue& value);
/// An entry without a key.
BundleEntryDto CreateBundleEntryDto(const BundleValue& value);
std::vector<BundleEntryDto> CreateBundleEntriesDto(const BundleTable& entries);

BlueprintDto CreateBlueprintDto(const Blueprint& blueprint);
/// With `internStrings`, each id, tag, key and text is written once, into a table.
GameConfigDto CreateGameConfigDto(const GameConfig& config, bool internStrings);
GameConfigPartDto CreateGameConfigPartDto(const GameConfigPart& part, bool internStrings);

PlayerBodyDto CreatePlayerBodyDto(const PlayerSnapshot& snapshot);
PlayerSnapshotDto CreatePlayerSnapshotDto(const Versioned<PlayerSnapshot>& snapshot);

std::vector<EventEnvelopeDto> CreateEventsDto(std::span<const EventEnvelope> events);
TransactionBodyDto CreateTransactionBodyDto(const Transaction& transaction);
TransactionDto CreateTransactionDto(const Transaction& transaction);

} // namespace ModelToDtoConverter

/// Records come from peers and files, so every function here throws on one that makes no sense.
namespace DtoToModelConverter {

/// The interned strings of a configuration; null elsewhere.
using StringTable = const std::vector<std::string>*;

BundleKey CreateBundleKey(const BundleKeyDto& dto);
BundleKey CreateBundleKey(const BundleEntryDto& entry, StringTable table = nullptr);
BundleValue CreateBundleValueFromEntry(const BundleEntryDto& entry, StringTable table = nullptr);
/// Of two entries with one key, the later stays.
BundleTable CreateBundleEntries(std::span<const BundleEntryDto> entries, StringTable table = nullptr);
BundleSnapshot CreateBundleSnapshot(const Maybe<BundleDto>& dto, StringTable table = nullptr);

Blueprint CreateBlueprint(const BlueprintDto& dto, StringTable table = nullptr);
GameConfig CreateGameConfig(const GameConfigDto& dto);
GameConfigPart CreateGameConfigPart(std::string name, const GameConfigPartDto& dto);

PlayerSnapshot CreatePlayerSnapshotFromDto(Version gameConfigVersion, const PlayerBodyDto& body);
Versioned<PlayerSnapshot> CreateVersionedPlayerSnapshot(const PlayerSnapshotDto& dto);

/// Items and characters that the events create get `transactionTime` as their creation time.
std::vector<EventEnvelope> GetEventsFromDto(DateTime transactionTime, std::span<const EventEnvelopeDto> events);
std::vector<EventEnvelope> GetEventsFromTransactionBodyDto(DateTime transactionTime, const TransactionBodyDto& body);
Transaction CreateTransaction(const TransactionDto& dto);

} // namespace DtoToModelConverter

/// A member that a received record must have.
template <class T>
const T& RequiredMember(const Maybe<T>& member, std::string_view name) {
    if (!member) {
        throw NullReferenceException(Format("The record has no {0}", name));
    }
    return *member;
}

/// These let a record hold model values in place of their wire forms.
void DescribeValue(Fields& fields, BundleSnapshot& snapshot);

inline void DescribeValue(Fields& fields, Version& version) {
    fields.Value(version.Value);
}

template <class T>
void DescribeValue(Fields& fields, TextId<T>& id) {
    std::string text = id.Value();
    fields.Value(text);
    if (fields.IsReading()) {
        id = T(text);
    }
}

} // namespace Qel::Meta::Engine
