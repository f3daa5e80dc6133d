#pragma once

#include "base/clock.h"
#include "client/core/events/subscribe_aggregator.h"
#include "client/scene/hud_system.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"

namespace Qel::Platform {
class Assets;
class Input;
} // namespace Qel::Platform
namespace Qel::Lumo::Shared {
class IFinishGameService;
class IGameConnectionQualityService;
class ITimeService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class AnalyticsHelper;
class GuiControllerBattleCommonControlScreen;
class GuiControllerCommonDoubleButtonDialog;
class GuiControllerDisconnectDialog;
class GuiControllerGameScreenMenu;
class IGuiManager;
struct DisconnectConfig;

/// Whether the local player has asked the room to let them go.
bool IsLeaveGameRequestSent(const Contexts& contexts);

/// The way out of a running battle: its button, its dialogs and its request to the room. A player who has lost every
/// robot is offered it once, unasked.
class BattleControlPanelHudSystem final : public HudSystem, public IInitializeSystem {
public:
    BattleControlPanelHudSystem(Contexts& contexts, RukActorId playerActorId, IGuiManager& guiManager,
                                IFinishGameService& finishGameService, const ITimeService& timeService,
                                AnalyticsHelper& analytics, const Input& input);

    void Initialize() override;

private:
    /// Seconds that the room has to answer a request with the results.
    static constexpr float ForcedExitDelay = 10;

    void Update() override;
    void Close() override;
    bool IsPlayerHaveNotCharactersForSpawn() const;
    int CountRealPlayers() const;
    void OpenLeaveDialog();
    void CloseLeaveDialog();
    void LeaveBattle();

    Contexts& _contexts;
    RukActorId _playerActorId;
    IGuiManager& _guiManager;
    IFinishGameService& _finishGameService;
    const ITimeService& _timeService;
    AnalyticsHelper& _analytics;
    const Input& _input;
    Group<ServerEntity>& _slots;
    std::shared_ptr<GuiControllerBattleCommonControlScreen> _panel;
    std::shared_ptr<GuiControllerCommonDoubleButtonDialog> _leaveDialog;
    SubscribeAggregator _panelSubscriptions;
    SubscribeAggregator _dialogSubscriptions;
    float _leaveAutoShowDelay = 3;
    float _waitGameFinishAfterLeaveSeconds = 0;
    bool _dialogWasClosed = false;
};

/// Shows the connection's grade and the ping.
class GameMenuHudSystem final : public HudSystem {
public:
    GameMenuHudSystem(Contexts& contexts, IGuiManager& guiManager,
                      const IGameConnectionQualityService& connectionQuality)
        : _contexts(contexts), _guiManager(guiManager), _connectionQuality(connectionQuality) {}

private:
    void Update() override;
    void Close() override;

    Contexts& _contexts;
    IGuiManager& _guiManager;
    const IGameConnectionQualityService& _connectionQuality;
    std::shared_ptr<GuiControllerGameScreenMenu> _screen;
};

/// Shows a dialog for as long as the connection is lost. Its button ends the battle.
class GameDisconnectHudSystem final : public HudSystem {
public:
    GameDisconnectHudSystem(const IGameConnectionQualityService& connectionQuality, IGuiManager& guiManager,
                            IFinishGameService& finishGameService, Assets& assets);

private:
    void Update() override;
    void Close() override;
    void OpenDialog();

    const IGameConnectionQualityService& _connectionQuality;
    IGuiManager& _guiManager;
    IFinishGameService& _finishGameService;
    std::shared_ptr<const DisconnectConfig> _config;
    Stopwatch _age = Stopwatch::StartNew();
    bool _connected = false;
    /// The age, in seconds, from which the dialog may open.
    double _timer = 0;
    std::shared_ptr<GuiControllerDisconnectDialog> _dialog;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
