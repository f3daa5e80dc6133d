#pragma once

#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "meta_model/items/faction.h"
#include "meta_model/liveops/quests/player_quest.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/scene/scene_component.h"

namespace Qel::Lumo::Client {

class FactionViewService;
class GuiControllerDropTeamSelectionDialog;
class GuiControllerLockedFactionInfoPopUp;
class GuiControllerMainScreen;
class ILobbyMenuStates;
class ILobbyPlayerPanel;
class IMetaCameraManager;

/// Placed in the main screen's scene: the camera that frames the robots beside the main screen.
class MainScreenSceneReferences final : public SceneComponent {
public:
    Ref<VirtualCamera> virtualCamera;

    void Describe(Fields& fields) override { fields("virtualCamera", virtualCamera); }
};

/// Puts the lobby's camera at once where the main screen frames the robots from. The states that lead to the main
/// screen or back to it show the hall from there too: without it the camera stands at the world's origin, on the
/// hall's floor, where the lobby's sky shows under it and its clouds change the picture in every frame.
void ShowMainScreenView(SceneWorld& world, IMetaCameraManager& cameras);

/// The lobby's home: the main screen with the drop team, progression and currencies, the lobby menu and the player
/// panel. Each entry runs the queue of pop-ups from its start, and then tells the meta tutorial that the screen is
/// open.
class MainScreenState final : public BaseLobbyState {
public:
    MainScreenState(ApplicationContainer& app, DiContainer& lobby);

private:
    void CustomEnter() override;
    void CustomExit() override;

    void CreateMainScreen();
    void FillDropTeamWidget();
    void UpdateCurrencies();
    void FillQuestsWidget();
    void HandleMainQuestClick();
    void HandleReceiveChangeStateRequest(const std::string& id);
    void ChangeStateIfRegistered(LobbyStateId id);
    void OpenDropTeamSelection();
    void HandleChangeDropTeam(Model::Faction faction);
    void CloseDropTeamSelection();
    void OpenLockedFactionInfo(Model::Faction faction);
    void CloseLockedFactionInfo();
    void UpdateAvailability();
    Routine PopUpsShowProcess();
    Routine WalletStepsAsideForRewards();
    bool IsCalendarAvailable();
    void StartCalendarUpdate();
    Routine CalendarUpdateProcess();

    IPlayerManagerHighLevel& _playerManager;
    ILobbyMenuStates& _viewLobbyMenuStates;
    ILobbyPlayerPanel& _lobbyPlayerPanel;
    FactionViewService& _factionService;
    SubscribeAggregator _subscriptions;
    SubscribeAggregator _dropTeamSelectionSubscriptions;
    SubscribeAggregator _lockedFactionInfoSubscriptions;
    SubscribeAggregator _offersPopUpSubscriptions;
    GuiControllerMainScreen* _mainScreen = nullptr;
    std::shared_ptr<GuiControllerDropTeamSelectionDialog> _dropteamSelectionDialog;
    std::shared_ptr<GuiControllerLockedFactionInfoPopUp> _lockedFactionInfoPopUp;
    RoutineHandle _popUpsShowProcess;
    RoutineHandle _calendarUpdateProcess;
    Maybe<Model::PlayerQuest> _mainQuest;
    /// The screen's balances are hidden for reward screens, which bring their own.
    bool _walletAside = false;
};

} // namespace Qel::Lumo::Client
