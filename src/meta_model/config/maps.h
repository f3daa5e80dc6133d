#pragma once

#include <string>
#include <vector>

#include "meta_model/config/game_mode.h"
#include "meta_model/config/interval.h"
#include "meta_model/config/parsed.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Lumo::Meta::Model {

/// A map as the compiled configuration stores it. Faction levels count from 0.
struct MapDto {
    std::string Name;
    Maybe<int> MinFactionLevel;
    Maybe<int> MaxFactionLevel;
    Maybe<int> MinBattlesCount;
    Maybe<int> MaxBattlesCount;
    Maybe<std::vector<std::string>> GameModes;

    void Describe(Fields& fields);
};

/// A battle scene, with the players it is meant for and the modes it can host.
struct Map {
    static inline const Engine::Tag Tag{"map"};

    static Map From(const MapDto& dto);
    GameMode GetRandomGameMode(Random& rnd) const;

    std::string Name;
    Interval<int> FactionCondition;
    Interval<int> BattlesCondition;
    /// Never empty.
    std::vector<GameMode> AvailableGameModes;
};

/// The maps in the order of their tables. No two names differ only in case.
class MapsCollection {
public:
    MapsCollection() = default;
    explicit MapsCollection(std::vector<Map> maps);

    auto begin() const { return _maps.begin(); }
    auto end() const { return _maps.end(); }
    std::size_t size() const { return _maps.size(); }

private:
    std::vector<Map> _maps;
};

namespace MapsParser {
Parsed<Blueprints> Parse(const GameConfig& gameConfig);
}

namespace MapsLoader {
MapsCollection Load(const GameConfig& gameConfig);
}

} // namespace Qel::Lumo::Meta::Model
