#pragma once

#include "client/scene/hud_system.h"
#include "ecs_world/fwd.h"
#include "meta_model/config/game_mode.h"

namespace Qel::Lumo::Shared {
class IGameSettings;
struct GameRoomInfo;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class GuiControllerGameMessagesScreen;
class IGuiManager;
class ILocalizationManager;

/// Watches one kind of event or state of the battle, and announces it.
class IGameMessageEventTracker {
public:
    virtual ~IGameMessageEventTracker() = default;
    virtual void Execute(GuiControllerGameMessagesScreen& screen) = 0;
};

/// Opens the announcements once the game's data have arrived, and runs the trackers on them.
class GameMessagesHudSystem final : public HudSystem {
public:
    GameMessagesHudSystem(Contexts& contexts, IGuiManager& guiManager, const ILocalizationManager& localization,
                          const IGameSettings& gameSettings, GameRoomInfo& room);

private:
    void Update() override;
    void Close() override;

    Contexts& _contexts;
    IGuiManager& _guiManager;
    std::vector<std::unique_ptr<IGameMessageEventTracker>> _trackers;
    std::shared_ptr<GuiControllerGameMessagesScreen> _screen;
};

} // namespace Qel::Lumo::Client
