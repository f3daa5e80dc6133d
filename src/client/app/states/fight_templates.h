#pragma once

#include <string>
#include <vector>

#include "shared/namespaces.h"

namespace Qel::Platform {
class Assets;
}

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Client {

/// The templates that a fight makes instances of, for the battle's loading to read, so that the frame of a robot's
/// first spawn or a weapon's first shot only copies them: every robot of the configuration, its view's description
/// and its weapons, the bots' behaviours, and all that the fight names by path, the effects, projectiles, damage
/// zones' tiles, drop items, explosions and abilities. The files of settings and of zones in those folders are only
/// read and kept, not built.
std::vector<std::string> FightTemplates(const Model::LumoGameConfig& config, Assets& assets);

} // namespace Qel::Lumo::Client
