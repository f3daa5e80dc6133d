#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/core/resources/template_warm_up.h"
#include "client/gui/core/dialog_options.h"
#include "client/scene/hud_system.h"
#include "meta_model/config/game_mode.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Client {

class IGuiManager;

/// The HUD's templates, for loading them before the frames that open them.
namespace HudWarmUp {

/// What the first frames of a battle open: the screens of the start and the views that they list.
std::vector<std::string> StartViews(Model::GameMode mode, const std::string& sceneName);
/// What opens once the player is in play: the screens around a robot and the views that they list.
std::vector<std::string> PlayViews(bool withMinimap);
/// What the frame of the first spawn opens, with how many of each.
std::vector<std::pair<ViewDescription, int>> SpawnViews(bool withMinimap);
/// What a later spawn opens: the screens that wait, hidden, for the next robot are left out.
std::vector<std::pair<ViewDescription, int>> RespawnViews(bool withMinimap);
/// What another robot's spawn opens while the player has one, enough for the drops of a few at once.
std::vector<std::pair<ViewDescription, int>> OthersSpawnViews(bool withMinimap);
/// What the first spawns load besides the HUD: every robot's view, and the bots' behaviours.
std::vector<std::string> SpawnTemplates(const Model::LumoGameConfig& config);

} // namespace HudWarmUp

/// Loads the templates of play while the player is still choosing a robot, one a frame from the second frame after
/// the game's data have come, when the screens of the start are open, then the robots' views and the bots' behaviours
/// in the same way, and keeps them until the HUD closes. Then,
/// whenever the player has no robot in play, it makes instances of the screens and markers that the next robot opens,
/// one a frame, so that the frame of a spawn only binds them; after the first robot, only of what is not kept. While
/// the player has a robot it keeps a few instances of what the spawn of another robot opens, its marker above all.
class HudWarmUpSystem final : public HudSystem {
public:
    HudWarmUpSystem(const Contexts& contexts, IResourceContextManager& resources, IGuiManager& guiManager,
                    const Model::LumoGameConfig& config, bool withMinimap)
        : _contexts(contexts), _guiManager(guiManager),
          _warmUp(resources, ResourcesContextsMap::CommonUi, HudWarmUp::PlayViews(withMinimap)),
          _spawnTemplates(resources, ResourcesContextsMap::Battle, HudWarmUp::SpawnTemplates(config)),
          _spawnViews(HudWarmUp::SpawnViews(withMinimap)), _respawnViews(HudWarmUp::RespawnViews(withMinimap)),
          _othersSpawnViews(HudWarmUp::OthersSpawnViews(withMinimap)) {}

private:
    void Update() override;
    void Close() override;
    /// Makes one instance of the first view that has fewer than its count waiting, if any has.
    void Prepare(const std::vector<std::pair<ViewDescription, int>>& views);

    const Contexts& _contexts;
    IGuiManager& _guiManager;
    TemplateWarmUp _warmUp;
    TemplateWarmUp _spawnTemplates;
    /// Asked after every frame without a robot, so made once.
    std::vector<std::pair<ViewDescription, int>> _spawnViews;
    std::vector<std::pair<ViewDescription, int>> _respawnViews;
    std::vector<std::pair<ViewDescription, int>> _othersSpawnViews;
    bool _hadRobot = false;
    const std::string _spawnContext = ResourcesContextsMap::CommonUi;
    int _framesWithData = 0;
};

} // namespace Qel::Lumo::Client
