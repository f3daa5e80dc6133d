#include "client/app/states/fight_templates.h"

#include <algorithm>

#include "meta_model/config/lumo_game_config.h"
#include "platform/assets/assets.h"
#include "shared/foundation/resource_paths.h"
#include "shared/players/bot_systems.h"

namespace Qel::Lumo::Client {
namespace {

/// What the views of a fight make by path, each below one of these: projectiles, hits, flashes, zones and their tiles,
/// the drop items' robots, deaths and the boss's end.
constexpr const char* FolderOfFight[] = {"Effects",   "Projectiles", "DamageZones",
                                         "DropItems", "Explosions",  "Abilities"};

/// A zone (a template directly below "DamageZones") draws the seed of its chances from the process's sequence as it is
/// made, template or instance, so building one earlier would change the chances of all that is made after it: its
/// file is read here, and its template built at its first use, as before.
bool IsZone(const std::string& path) {
    return path.starts_with("DamageZones/") && path.find('/', std::string_view("DamageZones/").size()) == path.npos;
}

} // namespace

std::vector<std::string> FightTemplates(const Model::LumoGameConfig& config, Assets& assets) {
    std::vector<std::string> paths;
    const auto add = [&](std::string path) {
        if (std::ranges::find(paths, path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    };
    for (const auto& [id, character] : config.Characters) {
        add(ResourcesPathUtils::MakeCharacterPath(character->AssetRemap.GetOrElse(id.Value())));
        add(ResourcesPathUtils::MakeCharacterViewDescriptionPath(id.Value()));
    }
    for (const auto& [id, weapon] : config.Weapons) {
        add(ResourcesPathUtils::MakeWeaponsPath(weapon->AssetRemap.GetOrElse(id.Value())));
    }
    for (const char* behaviour : {ServerAssignPlayerHunterBehaviourSystem::DefaultBotPredefinedBehavior,
                                  ServerAssignPlayerHunterBehaviourSystem::PlayerHunterPredefinedBehavior}) {
        add(std::string("Ai/") + behaviour);
    }
    for (const char* folder : FolderOfFight) {
        for (std::string& path : assets.List(folder)) {
            const Document& file = assets.ReadDocument(path);
            if ((!file.IsMap() || file.Find("type") == nullptr) && !IsZone(path)) {
                add(std::move(path));
            }
        }
    }
    // Those that this content lacks are no fault of the battle's.
    std::erase_if(paths, [&](const std::string& path) { return !assets.Exists(path); });
    return paths;
}

} // namespace Qel::Lumo::Client
