/*
 * Puts a version line on the system UI layer and takes it down again. The manager creates the
 * dialog in its constructor, passes a player's id on to it while it holds one, and closes it on
 * disposal. A separate small type answers a request for version text from the world it was given.
 */
#pragma once

#include "client/core/settings/game_settings.h"
#include "client/core/utils/lifetime_hooks.h"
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
    // Held by reference, so the world must outlive this object.
    SceneWorld& _world;
};

/// The version line, which names the player once one has signed in.
class IDebugInfoManager {
public:
    virtual ~IDebugInfoManager() = default;
    virtual void SetPlayerId(const std::string& playerId) = 0;
};

/// Shows the version line until it is disposed.
class DebugInfoManager final : public IDebugInfoManager, public IDisposable {
public:
    explicit DebugInfoManager(IGuiManager& guiManager)
        : _controller(guiManager.CreateDialog<GuiControllerVersionScreen>(
              GuiMap::VersionScreen, ShowDialogOptions(UILayers::System, false, false),
              ResourcesContextsMap::EmbeddedUi)) {}
    ~DebugInfoManager() override { Dispose(); }

    void SetPlayerId(const std::string& playerId) override {
        if (_controller) {
            _controller->SetPlayerId(playerId);
        }
    }

    // The pointer is cleared before Close is called, so a second call, such as the destructor's
    // after an explicit Dispose, finds null and does nothing. From then on SetPlayerId is ignored
    // too.
    void Dispose() override {
        if (auto controller = std::exchange(_controller, nullptr)) {
            controller->Close();
        }
    }

private:
    std::shared_ptr<GuiControllerVersionScreen> _controller;
};

} // namespace Qel::Lumo::Client
