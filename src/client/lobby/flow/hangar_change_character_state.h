#pragma once

#include <memory>
#include <typeinfo>

#include "client/lobby/flow/hangar_destroy_confirmation.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "meta_model/items/character.h"

namespace Qel::Lumo::Client {

class FactionViewService;
class GuiControllerHangarChangeCharacterScreen;
class HangarModel;
class IContentHighlightController;
class IHangarViewService;
class ILobbyMenuStates;
class IMetaCameraManager;
class IRentedItemPurchaseController;
class ISceneReferencesManager;

/// The choice of the robot in one drop-team slot among the player's free robots of the faction, the chosen one
/// previewed on the slot; equip, buy out, destroy, or go to the armory's robots. The state data is the hangar state
/// that equipping and back lead to; it is kept until other data is given.
class HangarChangeCharacterState final : public BaseLobbyState, public IStateDataReceiver<const std::type_info*> {
public:
    HangarChangeCharacterState(ApplicationContainer& app, DiContainer& lobby);

    void SetStateData(const std::type_info* nextState) override { _nextState = nextState; }
    GuiControllerHangarChangeCharacterScreen* Screen() const { return _screen.get(); }

    /// Offered to the hangar, which leads them to its shops.
    GameEvent<> OnToSubscriptionShopRequest;
    GameEvent<> OnToCurrencyShopRequest;

private:
    void CustomEnter() override;
    void CustomExit() override;

    void CreateScreen();
    void CreateUiCharacters();
    Maybe<Model::Character> SelectedCharacter() const;
    void ToNextState();
    void UpdateEquipButtonHighlight();
    void UpdateUpgradeButtonHighlight();
    void UpdateBackButtonHighlight();
    void HandleSelectCharacter(const Maybe<Engine::ItemId>& id);
    void HandleSwitchCharacter();
    Routine EquipProcess(Model::SlotNumber slot, Engine::ItemId characterId);
    void HandleBuyCharacter();
    void HandleRemoveCharacter(const Maybe<Model::Character>& character);
    Routine RemoveProcess(Model::Character character);
    void HandleClickBack();
    void HandleReceiveRequestChangeTab(const std::string& tab);

    HangarModel& _hangarModel;
    FactionViewService& _factionViewService;
    IGuiManager& _guiManager;
    IHangarViewService& _hangarService;
    IMetaCameraManager& _metaCamera;
    IPlayerManagerHighLevel& _playerManager;
    ISceneReferencesManager& _sceneReferencesManager;
    IContentHighlightController& _contentHighlight;
    IRentedItemPurchaseController& _rentedItemPurchaseController;
    ILobbyMenuStates& _lobbyMenuService;
    SubscribeAggregator _subscribeAggregator;
    HangarDestroyConfirmation _destroyConfirmation;

    std::shared_ptr<GuiControllerHangarChangeCharacterScreen> _screen;
    RoutineHandle _removeProcess;
    bool _inputBlock = true;
    const std::type_info* _nextState = nullptr;
};

} // namespace Qel::Lumo::Client
