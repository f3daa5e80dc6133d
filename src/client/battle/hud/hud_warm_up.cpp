/*
 * Spreads the cost of loading and building the HUD over many frames. The free functions list
 * template paths, or views with the number of instances wanted, and HudWarmUpSystem works through
 * those lists. Its Update first waits for the game's data, then steps two template loaders one
 * after the other, then tops up prepared view instances, at most one a call. Which instances it
 * makes depends on whether the player has a robot now or has had one before. Close releases all
 * that was loaded or prepared.
 */
#include "client/battle/hud/hud_warm_up.h"

#include "base/text.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/scene/hud_queries.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/players/bot_systems.h"
#include "shared/simulation/game_modes.h"

namespace Qel::Lumo::Client {

std::vector<std::string> HudWarmUp::StartViews(Model::GameMode mode, const std::string& sceneName) {
    std::vector<std::string> views{
        GuiMap::BattleCommonControlPanelScreen,
        GuiMap::GameMenuScreen,
        GuiMap::GameMessagesScreen,
        GuiMap::SpawnScreen,
        "UI/Battle/SpawnScreen/RobotCard",
        "UI/Battle/SpawnScreen/SpawnPoint",
        "UI/Battle/Minimap/ContestZone",
        "UI/Battle/Minimap/" + sceneName,
    };
    // A mode with beacons ends with 12 views, team deathmatch with 11, and any other mode with the
    // 8 above.
    if (GameModeExtensions::HasBeacons(mode)) {
        views.insert(views.end(), {GuiMap::BeaconsTopPanelScreen, "UI/Battle/Hud/TopBeacon"});
    } else if (mode == Model::GameMode::TeamDeathMatch) {
        views.emplace_back(GuiMap::TdmTopPanelScreen);
    }
    if (GameModeExtensions::HasBeacons(mode) || mode == Model::GameMode::TeamDeathMatch) {
        views.insert(views.end(), {"UI/Battle/Hud/AllyRobots", "UI/Battle/Hud/EnemyRobots"});
    }
    return views;
}

std::vector<std::string> HudWarmUp::PlayViews(bool withMinimap) {
    namespace Messages = GuiMap::GameMessages;
    std::vector<std::string> views{
        GuiMap::HpBarsPanelScreen,
        "UI/Battle/Bars/StatusEffect",
        GuiMap::CommonBattleHud,
        "UI/Battle/CommonHud/PlayerMarker",
        "UI/Battle/CommonHud/HealingStationMarker",
        GuiMap::WeaponGroupHudPanel,
        "UI/Battle/WeaponGroup/WeaponButton",
        "UI/Battle/WeaponGroup/SimpleViewAbility",
        "UI/Battle/WeaponGroup/MultiChargeViewAbility",
        "UI/Battle/WeaponGroup/SwitchableViewAbility",
        "UI/Battle/WeaponGroup/TimeLastingViewAbility",
        GuiMap::Widgets::WidgetAttack,
        Messages::MessageType1,
        Messages::UnionMessageType1,
        Messages::EnemyMessageType1,
        Messages::EnemyMessageType2,
        Messages::UnionMessageType2,
        Messages::KillingMessage,
        Messages::ImportantMessageNoFormatting,
        Messages::SuperImportantMessageType1,
    };
    if (withMinimap) {
        // The minimap's views go in after the HP bars and their status effect, ahead of the common
        // HUD. The offset of 2 relies on those two entries staying first.
        views.insert(views.begin() + 2,
                     {GuiMap::MiniMapScreen, "UI/Battle/Minimap/Beacon", "UI/Battle/Minimap/BeaconPointer",
                      "UI/Battle/Minimap/Ally", "UI/Battle/Minimap/Enemy"});
    }
    return views;
}

std::vector<std::pair<ViewDescription, int>> HudWarmUp::SpawnViews(bool withMinimap) {
    // Prepare fills the list from the front, so the order is also the priority. With the minimap
    // the counts add up to 14 + 20 = 34 instances, which takes at least 34 frames at one a frame.
    std::vector<std::pair<ViewDescription, int>> views{
        {GuiMap::HpBarsPanelScreen, 1},
        {GuiMap::CommonBattleHud, 1},
        {"UI/Battle/CommonHud/PlayerMarker", 9},
        {GuiMap::WeaponGroupHudPanel, 1},
        {"UI/Battle/WeaponGroup/WeaponButton", 2},
    };
    if (withMinimap) {
        // Lands behind the two full screens and before the markers, so the minimap screen is
        // prepared ahead of its icons.
        views.insert(views.begin() + 2, {{GuiMap::MiniMapScreen, 1},
                                         {"UI/Battle/Minimap/Beacon", 5},
                                         {"UI/Battle/Minimap/BeaconPointer", 5},
                                         {"UI/Battle/Minimap/Ally", 4},
                                         {"UI/Battle/Minimap/Enemy", 5}});
    }
    return views;
}

std::vector<std::pair<ViewDescription, int>> HudWarmUp::OthersSpawnViews(bool withMinimap) {
    std::vector<std::pair<ViewDescription, int>> views{{"UI/Battle/CommonHud/PlayerMarker", 4}};
    if (withMinimap) {
        views.insert(views.end(), {{"UI/Battle/Minimap/Ally", 2}, {"UI/Battle/Minimap/Enemy", 2}});
    }
    return views;
}

std::vector<std::pair<ViewDescription, int>> HudWarmUp::RespawnViews(bool withMinimap) {
    // The markers of the robots that are still there wait with the HUD: only those dropped meanwhile are new.
    std::vector<std::pair<ViewDescription, int>> views{{GuiMap::WeaponGroupHudPanel, 1},
                                                       {"UI/Battle/WeaponGroup/WeaponButton", 2}};
    // The respawn list also holds what other robots' spawns need: 3 + 4 = 7 instances, or 3 + 8 =
    // 11 with the minimap.
    std::ranges::copy(OthersSpawnViews(withMinimap), std::back_inserter(views));
    return views;
}

std::vector<std::string> HudWarmUp::SpawnTemplates(const Model::LumoGameConfig& config) {
    std::vector<std::string> paths;
    for (const auto& [id, character] : config.Characters) {
        // The remapped asset name wins over the character's id. Lower case is applied before the
        // comparison, so names that differ only in case count as one path.
        std::string path = "Characters/" + Text::ToLower(character->AssetRemap.GetOrElse(id.Value()));
        // Characters that share an asset give one path, kept at the place where it was first seen.
        if (std::ranges::find(paths, path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    }
    for (const char* behaviour : {ServerAssignPlayerHunterBehaviourSystem::DefaultBotPredefinedBehavior,
                                  ServerAssignPlayerHunterBehaviourSystem::PlayerHunterPredefinedBehavior}) {
        paths.push_back(std::string("Ai/") + behaviour);
    }
    return paths;
}

void HudWarmUpSystem::Update() {
    // The screens of the start open in the frame in which the game's data come.
    if (!HudQueries::HasGameData(_contexts) || (_framesWithData < 2 && ++_framesWithData < 2)) {
        return;
    }
    // The order matters: the robots' and bots' templates wait until the HUD's are done. Returning
    // after a step keeps a frame from both loading a template and building a view.
    for (TemplateWarmUp* warmUp : {&_warmUp, &_spawnTemplates}) {
        if (!warmUp->IsDone()) {
            warmUp->Step();
            return;
        }
    }
    if (HudQueries::IsWatchingRobot(_contexts)) {
        // Nothing sets this back, so after the first robot the shorter respawn list is used for
        // the rest of the battle.
        _hadRobot = true;
        Prepare(_othersSpawnViews);
        return;
    }
    Prepare(_hadRobot ? _respawnViews : _spawnViews);
}

void HudWarmUpSystem::Prepare(const std::vector<std::pair<ViewDescription, int>>& views) {
    for (const auto& [view, count] : views) {
        // Compares with what is waiting now, not with what was ever made, so a view that has been
        // taken is made again on a later frame. If 3 of 9 markers are waiting, this call makes the
        // fourth and leaves the rest to later calls.
        if (_guiManager.PreparedViewsCount(view, _spawnContext) < count) {
            _guiManager.PrepareView(view, _spawnContext);
            return;
        }
    }
}

void HudWarmUpSystem::Close() {
    _warmUp.Release();
    _spawnTemplates.Release();
    // Instances that were prepared but never opened would otherwise stay behind after the HUD.
    _guiManager.DropPreparedViews();
}

} // namespace Qel::Lumo::Client
