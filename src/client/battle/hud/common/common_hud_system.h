#pragma once

#include "client/battle/hud/bars/hp_bar_controllers.h"
#include "client/scene/hud_system.h"

namespace Qel::Lumo::Shared {
class IAimSettings;
class ITimeService;
struct HitComponent;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class GuiControllerCommonHudScreen;
class IGuiManager;

/// Feeds the common HUD screen while the player controls a robot or spectates, and hides it in between: the markers of
/// the robots that are still there, and the screen itself, wait for the next robot rather than being made again. It
/// runs after the camera has moved, so that markers keep to their robots.
class CommonHudSystem final : public HudSystem {
public:
    CommonHudSystem(Contexts& contexts, RukActorId playerId, IGuiManager& guiManager,
                    IResourceContextManager& resources, const ITimeService& timeService,
                    const IAimSettings& aimSettings);

private:
    void Update() override;
    void Close() override;
    void Open();
    void Show();
    void Hide();
    void UpdatePlayerStatistics(const ServerEntity& actor, bool animateKills);
    void UpdatePlayersInfo(const ServerEntity& actor, const ClientEntity& robot);
    void VisualizeHits(const ServerEntity& actor, const ClientEntity& robot);
    /// The enemy that dealt the hit, where it can be pointed at; else null.
    const ClientEntity* FindAttacker(const HitComponent& hit, const ServerEntity& actor) const;
    void UpdateAimFrame();

    Contexts& _contexts;
    RukActorId _playerId;
    IGuiManager& _guiManager;
    IResourceContextManager& _resources;
    const ITimeService& _timeService;
    const IAimSettings& _aimSettings;
    Group<ClientEntity>& _marked;
    Group<ClientEntity>& _hits;
    std::shared_ptr<GuiControllerCommonHudScreen> _screen;
    bool _isShown = false;
    bool _aimFramePlaysNext = false;
};

} // namespace Qel::Lumo::Client
