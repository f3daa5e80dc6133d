#include "base/files.h"
#include "client/app/game_content.h"
#include "client/app/states/fight_templates.h"
#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"
#include "meta_model/support/shipped_config.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/resource_paths.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

// The battle's loading reads these, and a fault here shows only as a first shot or spawn that is slow again, a
// warning in every battle, or a seeded match that no longer repeats.
TEST(FightTemplates, AreTheShippedTemplatesOfEveryRobotAndWeaponAndOfNoZone) {
    Testing::LogGuard log;
    SceneWorld world;
    Assets& assets = Assets::Install(world, Files::ContentFolder(), GameContent());
    const auto config = Testing::ShippedConfig();
    const std::vector<std::string> paths = FightTemplates(*config, assets);

    const auto listed = [&](const std::string& path) { return std::ranges::count(paths, path) == 1; };
    for (const auto& [id, character] : config->Characters) {
        EXPECT_TRUE(listed(ResourcesPathUtils::MakeCharacterPath(character->AssetRemap.GetOrElse(id.Value()))))
            << id.Value();
    }
    for (const auto& [id, weapon] : config->Weapons) {
        EXPECT_TRUE(listed(ResourcesPathUtils::MakeWeaponsPath(weapon->AssetRemap.GetOrElse(id.Value()))))
            << id.Value();
    }
    for (const char* path : {"Ai/AiDefaultController", "Effects/Weapons/GunFlash", "Projectiles/Shell",
                             "DropItems/Turret", "DamageZones/Tiles/AcidTile", "Explosions/Robot"}) {
        EXPECT_TRUE(listed(path)) << path;
    }
    EXPECT_FALSE(listed("Projectiles/RocketBurst")) << "a settings file, not a template";

    for (const std::string& path : paths) {
        const std::shared_ptr<SceneObject> read = assets.Load<SceneObject>(path);
        ASSERT_NE(read, nullptr) << path;
        // A zone draws its seed from the process's sequence as it is made.
        EXPECT_TRUE(read->FindAllInChildren<HexDamageZoneGenerator>(Inactive::Include).empty()) << path;
    }
}

} // namespace
} // namespace Qel::Lumo::Client
