#pragma once

#include <string>
#include <vector>

#include "client/battle/hud/hud_system.h"
#include "client/core/resources/template_warm_up.h"
#include "meta_model/config/game_mode.h"

namespace Qel::Lumo::Client {

/// The HUD's templates, for loading them before the frames that open them.
namespace HudWarmUp {

/// What the first frames of a battle open: the screens of the start and the views that they list.
std::vector<std::string> StartViews(Model::GameMode mode, const std::string& sceneName);
/// What opens once the player is in play: the screens around a robot and the views that they list.
std::vector<std::string> PlayViews(bool withMinimap);

} // namespace HudWarmUp

/// Loads the views of play while the player is still choosing a robot, one a frame from the second frame after the
/// game's data have come, when the screens of the start are open. Keeps them until the HUD closes.
class HudWarmUpSystem final : public HudSystem {
public:
    HudWarmUpSystem(const Contexts& contexts, IResourceContextManager& resources, bool withMinimap)
        : _contexts(contexts), _warmUp(resources, ResourcesContextsMap::CommonUi, HudWarmUp::PlayViews(withMinimap)) {}

private:
    void Update() override;
    void Close() override { _warmUp.Release(); }

    const Contexts& _contexts;
    TemplateWarmUp _warmUp;
    int _framesWithData = 0;
};

} // namespace Qel::Lumo::Client
