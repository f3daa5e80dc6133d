#pragma once

#include <memory>

#include "client/core/state_machine.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/price.h"

namespace Qel::Lumo::Client {

class FactionViewService;
class GoToBattleSequenceExecutor;
class IGoToMatchController;
class GuiControllerBuyAuxiliaryItemDialog;
class GuiControllerHangarScreen;
class GuiControllerLockedFactionInfoPopUp;
class HangarModel;
class IContentHighlightController;
class ILobbyMenuStates;
class ILobbyPlayerPanel;
class IMetaCameraManager;
class ISceneReferencesManager;
class IViewClientSquadService;
class HangarDropTeamOverviewState;

/// A slot and what unlocking it costs.
struct HangarSlotPurchase {
    Model::SlotNumber Slot;
    Model::Price Price;
};

/// Turns clicks into the hangar's scene into actions: a robot opens its overview, an empty slot is filled, the first
/// locked slot is offered for sale when its price is what keeps it locked. It also writes the titles over the slots.
class HangarSlotHandler final {
public:
    HangarSlotHandler(DiContainer& container, HangarDropTeamOverviewState& state, InteractableGroup& interactableGroup);
    ~HangarSlotHandler();

    void Dispose();

    void HandleCreateHangarEntity(Model::SlotNumber slot, MetaViewEntity& viewEntity);
    void HandleRemoveEntity(Model::SlotNumber slot);
    void RemoveAllEntities();
    /// A click on the open floor picks what lies under the pointer; one on a robot's title picks that robot.
    void TryHandleInput(bool clickInput, Maybe<Model::SlotNumber> clickedTitle);

    /// Only the faction's first locked slot, in list order, shows what unlocks it and can be bought.
    static bool ShowSlotUnlockCondition(const std::vector<Model::PlayerDropTeamSlot>& slots,
                                        const Model::PlayerDropTeamSlot& slot, const Model::IUnlocker& unlocker);
    /// The first locked requirement of an account level, else of a faction level, else a price.
    static Maybe<Model::Requirement> GetRequirementPriority(const Model::Requirements& requirements,
                                                            const Model::IUnlocker& unlocker);
    static bool IsCharacterCanBeUsedForAutoEquip(const Model::Character& character, bool isSubscriptionFinished);

    GameEvent<GameEventSimpleArg<HangarSlotPurchase>> OnBuySlotRequest;
    GameEvent<GameEventSimpleArg<Model::SlotNumber>> OnNotAvailableCharactersRequest;

private:
    class OverviewDropTeam;
    class SlotPurchase;

    void OpenCharacter(MetaViewEntity& character);
    Routine AutoEquipCharacterAndGoToSelection(Model::SlotNumber slotNumber);
    Maybe<Model::Requirement> LockRequirementOf(const Model::PlayerDropTeamSlot& slot) const;

    DiContainer& _container;
    HangarDropTeamOverviewState& _state;
    InteractableGroup& _interactableGroup;
    IPlayerManagerHighLevel& _playerManager;
    std::unique_ptr<Fsm> _fsm;
};

/// The hangar's default screen: the drop team of the current faction in 3D under the hangar screen, with the faction
/// tabs, the slot titles and the battle button, which runs the go-to-battle checks.
class HangarDropTeamOverviewState final : public BaseLobbyState {
public:
    HangarDropTeamOverviewState(ApplicationContainer& app, DiContainer& lobby);

    /// Raised for the hangar state.
    GameEvent<GameEventSimpleArg<LobbyStateId>> OnToStateRequest;
    GameEvent<GameEventSimpleArg<Model::SlotNumber>> OnToHangarArmoryRequest;
    GameEvent<GameEventSimpleArg<Model::Faction>> OnChangeFactionRequest;

    bool BlockInput() const { return _blockInput; }
    void SetBlockInput(bool blockInput) { _blockInput = blockInput; }
    bool& ClickScreen() { return _clickScreen; }
    Maybe<Model::SlotNumber>& ClickedTitle() { return _clickedTitle; }
    IProcessAggregator& StateProcesses() const { return Processes(); }
    Fsm& HangarMachine() const { return Machine(); }
    GuiControllerHangarScreen* HangarScreen() const { return _hangarScreen.get(); }
    void UpdateSlots();

private:
    void CustomEnter() override;
    void CustomExit() override;

    void CreateHangarScreen();
    void ShowLobbyMenu();
    void HandleReceiveChangeStateRequest(const std::string& id);
    void UpdatePremiumContent();
    void UpdateBattleButtonAttention();
    void UpdateSlotHighlights();
    void HandleChangeFaction(Model::Faction faction);
    void CloseLockedFactionInfoPopUp();
    void HandleRemoveRentedContent();
    Routine RemoveRentedContentProcess();
    void HandleClickBattle();
    void GoToBattle();
    Routine ToBattleProcess();

    HangarModel& _hangarModel;
    FactionViewService& _factionService;
    IGoToMatchController& _goToMatchController;
    IGuiManager& _guiManager;
    IHangarViewService& _hangarService;
    IContentHighlightController& _highlightController;
    IMetaCameraManager& _lobbyCameraManager;
    IPlayerManagerHighLevel& _playerStateManager;
    ISceneReferencesManager& _sceneReferencesManager;
    /// Null until the environment's squads have a service.
    IViewClientSquadService* _viewClientSquadService;
    GoToBattleSequenceExecutor& _goToBattleSequenceExecutor;
    ILobbyMenuStates& _lobbyMenuStates;
    ILobbyPlayerPanel& _lobbyPlayerPanel;
    SubscribeAggregator _subscribeAggregator;

    std::shared_ptr<GuiControllerHangarScreen> _hangarScreen;
    std::unique_ptr<InteractableGroup> _charactersInteractableGroup;
    std::unique_ptr<HangarSlotHandler> _slotHandler;
    std::shared_ptr<GuiControllerLockedFactionInfoPopUp> _lockedFactionInfoPopUp;
    SubscribeAggregator _lockedFactionInfoPopUpSubscriptions;
    RoutineHandle _removeContentProcess;
    RoutineHandle _toBattleProcess;
    bool _blockInput = false;
    bool _clickScreen = false;
    Maybe<Model::SlotNumber> _clickedTitle;
};

} // namespace Qel::Lumo::Client
