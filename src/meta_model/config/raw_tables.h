#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "meta_engine/model/game_config_builder.h"
#include "meta_model/config/parsed.h"

namespace Qel::Lumo::Meta::Model {

/// Reads raw tables from YAML, one table a document:
///
///     id: scout_shield
///     tags: [ActiveShield]
///     columns: [level, hp]
///     rows:
///       - [1, 9000]            # by columns; ~ is an empty cell
///       - {level: 2, hp: 9500} # or by name
///
/// A cell that is a list or a map becomes a nested bundle. Keys made of digits are index keys.
class RawTablesParser final : public IBlueprintsParser {
public:
    Parsed<BlueprintsCollection> Parse(const std::string& sourceName, std::istream& source) override;
};

namespace RawTables {

/// The tables of one text, as the only part of a configuration.
Parsed<GameConfigSources> Parse(const std::string& name, std::string_view text);

/// Every ".yaml" file at or below `folder`, one part each, in the order of their paths. Table ids must be unique.
Parsed<GameConfigSources> Load(const std::filesystem::path& folder);

/// The game's own tables.
std::filesystem::path ShippedFolder();

/// One line for each error. An error about one of the tables in `sources` begins with that table's file.
std::string Report(const Errors& errors, const GameConfigSources& sources = {});

} // namespace RawTables

} // namespace Qel::Lumo::Meta::Model
