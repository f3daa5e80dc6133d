/*
 * Picks a map, and then a mode on it, for a battle in this process. Both steps narrow the
 * configured maps and leave the draw to Choose, which prefers maps whose conditions fit the
 * player's faction level and battle count.
 */
#include "client/battle/game/simulation_maps.h"

#include "base/random.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {
namespace {

// Needs at least one map. At faction level 5, a map for levels 1 to 3 is dropped if another one
// fits; if none fits, all stay in the draw, so a player outside every range still gets a battle.
Model::Map Choose(std::vector<Model::Map> maps, int factionLevel, int battlesCount, Random& random) {
    const auto isUnsuited = [=](const Model::Map& map) {
        return !map.FactionCondition.Intersects({factionLevel, factionLevel}) ||
               !map.BattlesCondition.Intersects({battlesCount, battlesCount});
    };
    if (!std::ranges::all_of(maps, isUnsuited)) {
        std::erase_if(maps, isUnsuited);
    }
    return At(maps, random.Next(static_cast<int>(maps.size())));
}

} // namespace

std::string SimulationMaps::GetMap(const Model::LumoGameConfig& gameConfig, int factionLevel, int battlesCount) {
    // The tutorial's map is for the tutorial alone: a battle from the lobby never lands there.
    std::vector<Model::Map> maps;
    std::ranges::copy_if(gameConfig.Maps, std::back_inserter(maps), [](const Model::Map& map) {
        // A map without modes is left out too, since all_of is true for an empty list. One that
        // has the tutorial among other modes stays.
        return !std::ranges::all_of(map.AvailableGameModes,
                                    [](const Model::GameMode& mode) { return mode == Model::GameMode::Tutorial; });
    });
    Random random;
    return Choose(std::move(maps), factionLevel, battlesCount, random).Name;
}

Model::GameMode SimulationMaps::GetGameMode(const Model::LumoGameConfig& gameConfig, const std::string& gameMap,
                                            int factionLevel, int battlesCount) {
    std::vector<Model::Map> named;
    // Several entries may share a name, ignoring case, so the player's conditions decide between
    // them as well.
    std::ranges::copy_if(gameConfig.Maps, std::back_inserter(named),
                         [&gameMap](const Model::Map& map) { return Text::EqualsIgnoreCase(map.Name, gameMap); });
    if (named.empty()) {
        throw LumoException(Format("There is no map '{0}'", gameMap));
    }
    Random random;
    return Choose(std::move(named), factionLevel, battlesCount, random).GetRandomGameMode(random);
}

} // namespace Qel::Lumo::Client
