#pragma once

#include "client/core/settings/game_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "client/gui/registry/gui_map.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// The build information of a world's content.
class WorldBuildInfo final : public IBuildInfo {
public:
    explicit WorldBuildInfo(SceneWorld& world) : _world(world) {}

    std::string VersionBuildCommitInfo() const override { return InGameBuildInfo::Describe(_world); }

private:
    SceneWorld& _world;
};

/// Shows the version line for as long as it lives.
class DebugInfoManager {
public:
    explicit DebugInfoManager(IGuiManager& guiManager)
        : _controller(guiManager.CreateDialog<GuiControllerVersionScreen>(
              GuiMap::VersionScreen, ShowDialogOptions(UILayers::System, false, false),
              ResourcesContextsMap::EmbeddedUi)) {}
    ~DebugInfoManager() { _controller->Close(); }

    void SetPlayerId(const std::string& playerId) { _controller->SetPlayerId(playerId); }

private:
    std::shared_ptr<GuiControllerVersionScreen> _controller;
};

} // namespace Qel::Lumo::Client
