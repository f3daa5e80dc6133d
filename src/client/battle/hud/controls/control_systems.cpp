/*
 * Runs three HUD systems around leaving a battle and the state of its connection. The control
 * panel opens a leave dialog on a click or unasked, marks the local player with a leave request,
 * and ends the game through the finish service at once or after a wait. The menu system copies the
 * connection's grade and ping to its screen each frame. The disconnect system compares the
 * connection with its last known state and opens a dialog once a loss has lasted long enough.
 */
#include "client/battle/hud/controls/control_systems.h"

#include "client/analytics/battle_analytics.h"
#include "client/battle/game/connection_quality_watch.h"
#include "client/battle/hud/controls/control_screens.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/disconnect_dialog.h"
#include "client/gui/dialogs/double_button_dialog.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/connection_quality.h"
#include "shared/rules/game_results.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.BattleControlPanelHudSystem");

ClientEntity* FindLocalPlayer(const Contexts& contexts) {
    ClientContext& client = contexts.client();
    return client.hasLocalPlayer() ? client.FindActor(client.localPlayer().Id) : nullptr;
}

} // namespace

bool IsLeaveGameRequestSent(const Contexts& contexts) {
    const ClientEntity* player = FindLocalPlayer(contexts);
    return player && player->isLeaveGameRequest();
}

BattleControlPanelHudSystem::BattleControlPanelHudSystem(Contexts& contexts, RukActorId playerActorId,
                                                         IGuiManager& guiManager, IFinishGameService& finishGameService,
                                                         const ITimeService& timeService, AnalyticsHelper& analytics,
                                                         const Input& input)
    : _contexts(contexts), _playerActorId(playerActorId), _guiManager(guiManager),
      _finishGameService(finishGameService), _timeService(timeService), _analytics(analytics), _input(input),
      _slots(contexts.server().GetGroup(ServerMatcher::DropTeamSlot)) {}

// Has to run before the first Update, which writes to _panel without checking it.
void BattleControlPanelHudSystem::Initialize() {
    _panel = GuiManagerCompanion::CreateScreen<GuiControllerBattleCommonControlScreen>(
        _guiManager, GuiMap::BattleCommonControlPanelScreen);
    _panelSubscriptions.ListenEvent(_panel->OnClickLeave, [this] { OpenLeaveDialog(); });
}

void BattleControlPanelHudSystem::Update() {
    if (_finishGameService.Finished()) {
        Close();
        return;
    }
    const float seconds = _timeService.TimeSinceLastFrameSeconds();
    // The unasked offer needs no dialog open, none cancelled before, and no robot left. The delay
    // is tested before it is reduced: from 3, at 0.5 seconds a frame, six frames bring it to 0 and
    // the seventh opens the dialog. It does not start over if the condition lapses in between.
    if (!_leaveDialog && !_dialogWasClosed && IsPlayerHaveNotCharactersForSpawn()) {
        if (_leaveAutoShowDelay <= 0) {
            OpenLeaveDialog();
        }
        _leaveAutoShowDelay -= seconds;
    }
    _panel->SetSpectatorMode(HudQueries::IsSpectating(_contexts));
    _panel->SetCursorFree(_input.CursorLock() == CursorLockMode::None);

    // Time adds up only while the local player carries the leave request. If the results have not
    // ended the battle after ForcedExitDelay, the player is let out without them.
    _waitGameFinishAfterLeaveSeconds += IsLeaveGameRequestSent(_contexts) ? seconds : 0;
    if (_waitGameFinishAfterLeaveSeconds >= ForcedExitDelay) {
        Log.Warn("Force exit from game. Game result not found.");
        CloseLeaveDialog();
        _finishGameService.Exit();
    }
}

// An unknown actor gives false, so nothing is offered before the player's actor exists. all_of is
// true for an empty group: an actor with no spawned character and no slots counts as having no
// robots.
bool BattleControlPanelHudSystem::IsPlayerHaveNotCharactersForSpawn() const {
    const ServerEntity* actor = _contexts.server().FindActor(_playerActorId);
    return actor && !actor->hasSpawnedCharacter() &&
           std::ranges::all_of(_slots, [](const ServerEntity& slot) { return slot.isDropTeamSlotBlocked(); });
}

int BattleControlPanelHudSystem::CountRealPlayers() const {
    int count = 0;
    for (const ServerEntity& actor : _contexts.server().GetGroup(ServerMatcher::Actor)) {
        // Bots and the system actor are left out, so a lone player among bots gives 1.
        count += !actor.hasBot() && actor.actor().ActorId != RukActorId::System ? 1 : 0;
    }
    return count;
}

void BattleControlPanelHudSystem::OpenLeaveDialog() {
    // Another click on the leave button replaces the open dialog instead of stacking a second one,
    // and drops the old subscriptions with it.
    CloseLeaveDialog();
    // Above the dialog layer, where the spawn panel opens when the robot dies: a question stays over the panels.
    _leaveDialog = GuiManagerCompanion::CreateDialog<GuiControllerCommonDoubleButtonDialog>(
        _guiManager,
        IsPlayerHaveNotCharactersForSpawn() ? GuiMap::LeaveBattleNormalDialog : GuiMap::LeaveBattleWarningDialog,
        ShowDialogOptions::ModalDialog);
    const auto cancel = [this] {
        CloseLeaveDialog();
        // Set here and not in CloseLeaveDialog, which also runs on reopening and on leaving. A
        // cancel, even of a dialog the player opened, ends the unasked offers.
        _dialogWasClosed = true;
    };
    _dialogSubscriptions.ListenEvent(_leaveDialog->OnClickButton1, [this] { LeaveBattle(); });
    _dialogSubscriptions.ListenEvent(_leaveDialog->OnClickButton2, cancel);
    _dialogSubscriptions.ListenEvent(_leaveDialog->OnClickCancel, cancel);
}

void BattleControlPanelHudSystem::LeaveBattle() {
    // Taken once, before the request is made, so that the report and the choice below agree.
    const bool hasNoRobots = IsPlayerHaveNotCharactersForSpawn();
    _analytics.ReportLeave(!hasNoRobots);
    if (ClientEntity* player = FindLocalPlayer(_contexts)) {
        // The mark is what IsLeaveGameRequestSent reads, so from here on Update counts towards the
        // forced exit.
        player->isLeaveGameRequest(true);
        ReplicationUtils::AddReplication<LeaveGameRequestComponent>(*player, ReplicationKind::Public);
    }
    // The last real player with no robots left stays to wait for the results, with the dialog
    // still open. Anyone else exits at once: a lone player with a robot to spare, or one without
    // robots while another real player remains.
    if (hasNoRobots && CountRealPlayers() <= 1) {
        Log.Debug("Send leave request to server to wait silent game completion.");
        return;
    }
    CloseLeaveDialog();
    _finishGameService.Exit();
}

void BattleControlPanelHudSystem::CloseLeaveDialog() {
    _dialogSubscriptions.Unsubscribe();
    GuiHelper::CloseDialog(_leaveDialog);
}

void BattleControlPanelHudSystem::Close() {
    _panelSubscriptions.Unsubscribe();
    GuiHelper::CloseDialog(_panel);
    CloseLeaveDialog();
}

void GameMenuHudSystem::Update() {
    if (!_screen) {
        _screen = GuiManagerCompanion::CreateScreen<GuiControllerGameScreenMenu>(_guiManager, GuiMap::GameMenuScreen);
    }
    const ConnectionQualityType grade = _connectionQuality.Quality();
    const int quality = static_cast<int>(grade);
    // A battle in this process is never cut off, and a connection that has not been graded yet is not lost.
    _screen->ChangeConnection(_connectionQuality.IsConnected() || grade == ConnectionQualityType::Unknown);
    // A negative grade is raised to 0 and so shows one bar, the same as grade 0; grade 2 shows
    // three.
    _screen->SetConnectionQuality(std::max(0, quality) + 1);
    // Without a ping metric the text stays as it was.
    if (const Maybe<float> ping = _connectionQuality.FindMetric(ConnectionQualityMetric::Ping)) {
        _screen->SetPing(SaturatingCast(*ping));
    }
    _screen->SetSpectatorMode(HudQueries::IsSpectating(_contexts));
}

void GameMenuHudSystem::Close() {
    GuiHelper::CloseDialog(_screen);
}

GameDisconnectHudSystem::GameDisconnectHudSystem(const IGameConnectionQualityService& connectionQuality,
                                                 IGuiManager& guiManager, IFinishGameService& finishGameService,
                                                 Assets& assets)
    : _connectionQuality(connectionQuality), _guiManager(guiManager), _finishGameService(finishGameService),
      _config(assets.Load<DisconnectConfig>(DisconnectConfig::Path)) {}

void GameDisconnectHudSystem::Update() {
    const double now = _age.Elapsed().TotalSeconds();
    // Nothing is checked in the first seconds of this system's life, which leaves the connection
    // time to come up.
    if (now < _config->delayDisconnectSystem) {
        return;
    }
    // Each change of state restarts the wait and closes an open dialog. With a delayShowDialog of
    // 2, a loss at 40 seconds opens the dialog after 42; if the connection returns at 41, none
    // appears. _connected starts false, so a connection missing since the start is no change:
    // _timer is still 0 and the dialog opens at the first check.
    if (_connected != _connectionQuality.IsConnected()) {
        _connected = !_connected;
        _timer = now + _config->delayShowDialog;
        Close();
    }
    if (!_connected && !_dialog && now > _timer) {
        OpenDialog();
    }
}

void GameDisconnectHudSystem::OpenDialog() {
    _dialog = GuiManagerCompanion::CreateDialog<GuiControllerDisconnectDialog>(_guiManager, GuiMap::DisconnectDialog,
                                                                               ShowDialogOptions::DialogWithoutFade);
    _dialog->ToCantClickState(_config->timeActivateDisconnectButtonInGame);
    _subscriptions.ListenEvent(_dialog->OnClick, [this] {
        Close();
        _finishGameService.Exit();
    });
}

void GameDisconnectHudSystem::Close() {
    _subscriptions.Unsubscribe();
    GuiHelper::CloseDialog(_dialog);
}

} // namespace Qel::Lumo::Client
