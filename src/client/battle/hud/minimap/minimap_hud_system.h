#pragma once

#include "client/battle/hud/minimap/minimap_processors.h"
#include "client/core/events/subscribe_aggregator.h"
#include "ecs_world/systems.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Platform {
class Input;
}

namespace Qel::Lumo::Client {

class IGuiManager;

/// Shows the minimap in the corner while the player has a robot or watches one, and keeps it hidden in between. A click
/// on it, or M, swaps it for the large map and back.
class MinimapHudSystem final : public IExecuteSystem, public ITearDownSystem, public IMatchCompleteSystem {
public:
    MinimapHudSystem(Contexts& contexts, RukActorId playerId, IGuiManager& guiManager, MinimapManager& minimapManager,
                     const HierarchyLocator& hierarchyLocator, const Input& input);

    void Execute() override;
    void TearDown() override { CloseScreens(); }
    void MatchComplete(const EndGameResult&) override { CloseScreens(); }

private:
    /// One of the two, while it is open.
    struct Minimap {
        std::shared_ptr<GuiControllerMinimapScreen> screen;
        MinimapProcessors processors;
        SubscribeAggregator subscriptions;

        void Close();
    };

    MinimapProcessors::Scope Open(Minimap& minimap, const char* view);
    void ShowCornerMinimap();
    void CreateCornerMinimapScreen();
    void CreateFullScreenMinimap();
    void ToFullScreenState();
    void ToMinimapState();
    /// The large map closes, the corner's waits.
    void HideScreens();
    void CloseScreens();

    Contexts& _contexts;
    RukActorId _playerId;
    IGuiManager& _guiManager;
    MinimapManager& _minimapManager;
    const HierarchyLocator& _hierarchyLocator;
    const Input& _input;
    Minimap _corner;
    Minimap _fullScreen;
    bool _isActive = false;
    bool _isCornerMode = true;
};

} // namespace Qel::Lumo::Client
