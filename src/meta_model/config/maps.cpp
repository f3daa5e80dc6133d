/*
 * Takes maps from raw rows to compiled blueprints, and from those to the collection used in play.
 * MapsParser checks the rows, gathers errors and writes each map as a MapDto; MapsLoader reads
 * that MapDto back and expects sound data, so it throws where the parser would report. Both ends
 * reject map names that differ only in case.
 */
#include "meta_model/config/maps.h"

#include "base/random.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/collections.h"
#include "meta_model/config/parsed_row.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using NameSet = OrderedSet<std::string, Text::IgnoreCase, Text::IgnoreCase>;

const BundleKey NameKey{"Name"};
const BundleKey GameModesKey{"GameModes"};

// An unknown code is reported but stays in the list: "br;xyz" gives two codes and one error, and
// that error makes the whole parse fail.
Maybe<std::vector<std::string>> ParseGameModes(const Blueprint& rawMap, ParsedRowColumnsSet& columns, Errors& errors) {
    const auto codes = SplitList(columns.StringOpt(GameModesKey).GetOrElse(""));
    for (const std::string& code : codes) {
        if (!GameMode::TryParse(code)) {
            errors.push_back(ValidationHelpers::ErrorAt(rawMap, GameModesKey, "Unknown game mode: " + code));
        }
    }
    // No codes are stored as an absent value, which leaves the choice of a default to Map::From.
    if (codes.empty()) {
        return {};
    }
    return codes;
}

Blueprint ParseMap(const Blueprint& rawMap, NameSet& foundMaps, Errors& errors) {
    ParsedRowColumnsSet columns(rawMap, rawMap, errors);
    const MapDto dto{
        .Name = columns.String(NameKey),
        .MinFactionLevel = columns.LevelOpt("FactionLevelFrom"),
        .MaxFactionLevel = columns.LevelOpt("FactionLevelTo"),
        .MinBattlesCount = columns.IntOpt("BattleFrom"),
        .MaxBattlesCount = columns.IntOpt("BattleTo"),
        .GameModes = ParseGameModes(rawMap, columns, errors),
    };
    // A row with failed columns doesn't claim its name, so it can't make a good row look like a
    // duplicate.
    if (!columns.Failed() && !foundMaps.insert(dto.Name).second) {
        errors.push_back(
            ValidationHelpers::ErrorAt(rawMap, NameKey, "Map with name '" + dto.Name + "' found more then once."));
    }
    // Keeping the tags lets MapsLoader find the compiled map by the same tag as the raw one.
    return {rawMap.Id(), BundleCompanion::SetDto(Bundle(), dto).CreateSnapshot(), rawMap.Tags()};
}

} // namespace

// These are the names in the compiled form, not the raw columns: `MinFactionLevel`, for one, is
// read from "FactionLevelFrom".
void MapDto::Describe(Fields& fields) {
    fields("Name", Name);
    fields("MinFactionLevel", MinFactionLevel);
    fields("MaxFactionLevel", MaxFactionLevel);
    fields("MinBattlesCount", MinBattlesCount);
    fields("MaxBattlesCount", MaxBattlesCount);
    fields("GameModes", GameModes);
}

// An absent level or battle count leaves that side of its interval unbounded. An unknown mode code
// throws.
Map Map::From(const MapDto& dto) {
    Map map{dto.Name, {dto.MinFactionLevel, dto.MaxFactionLevel}, {dto.MinBattlesCount, dto.MaxBattlesCount}, {}};
    for (const std::string& code : dto.GameModes.GetOrElse({})) {
        map.AvailableGameModes.push_back(GameMode::Parse(code));
    }
    // A map that names no mode is played as beacon rush, so each map built here has at least one
    // mode to draw from.
    if (map.AvailableGameModes.empty()) {
        map.AvailableGameModes.push_back(GameMode::BeaconRush);
    }
    return map;
}

GameMode Map::GetRandomGameMode(Random& rnd) const {
    // With 2 modes, a drawn 7 gives index 1. The list must not be empty, since its size is the
    // divisor.
    return At(AvailableGameModes, CheckedRemainder(rnd.Next(), static_cast<int>(AvailableGameModes.size())));
}

MapsCollection::MapsCollection(std::vector<Map> maps) : _maps(std::move(maps)) {
    NameSet names;
    for (const Map& map : _maps) {
        if (!names.insert(map.Name).second) {
            throw ArgumentException(Format("There are two maps named '{0}'.", map.Name));
        }
    }
}

Parsed<Blueprints> MapsParser::Parse(const GameConfig& gameConfig) {
    // One set serves all rows, so a repeated name is caught wherever it turns up.
    NameSet foundMaps;
    Errors errors;
    Blueprints maps;
    for (const Blueprint& rawMap : gameConfig.Blueprints.FindByTag(Map::Tag)) {
        maps.push_back(ParseMap(rawMap, foundMaps, errors));
    }
    return UnlessFailed(std::move(errors), std::move(maps));
}

MapsCollection MapsLoader::Load(const GameConfig& gameConfig) {
    std::vector<Map> maps;
    for (const Blueprint& blueprint : gameConfig.Blueprints.FindByTag(Map::Tag)) {
        maps.push_back(Map::From(BundleCompanion::GetDto<MapDto>(blueprint)));
    }
    return MapsCollection(std::move(maps));
}

} // namespace Qel::Lumo::Meta::Model
