#pragma once

#include <string>

#include "meta_model/config/game_mode.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Client {

/// Where an in-process battle is fought: on a map meant for such a player, or on any if there is none.
namespace SimulationMaps {
std::string GetMap(const Model::LumoGameConfig& gameConfig, int factionLevel, int battlesCount);
/// Throws for a map that the configuration lacks.
Model::GameMode GetGameMode(const Model::LumoGameConfig& gameConfig, const std::string& gameMap, int factionLevel,
                            int battlesCount);
} // namespace SimulationMaps

} // namespace Qel::Lumo::Client
