/*
 * Declares a hangar screen state that owns its screen, its event subscriptions and a removal
 * routine, and holds the lobby's services by reference. CustomEnter and CustomExit bracket a
 * visit. HangarState registers the class in its own nested machine, so it is reached there by type
 * and not by a lobby id.
 */
#pragma once

#include <memory>

#include "client/lobby/flow/hangar_destroy_confirmation.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/lobby/hangar/hangar_item_cards.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

class GuiControllerHangarOverviewCharacterScreen;
class HangarModel;
class IContentHighlightController;
class IHangarViewService;
class IMetaCameraManager;
class IRentedItemPurchaseController;
class ISceneReferencesManager;

/// One robot of the drop team close up: the camera moves to its slot, and its screen shows it with its weapon slots.
/// From here a slot's weapon is changed, the robot switched, upgraded, bought out or destroyed.
class HangarOverviewSelectedCharacterState final : public BaseLobbyState {
public:
    HangarOverviewSelectedCharacterState(ApplicationContainer& app, DiContainer& lobby);

    // Borrowed from _screen: null while no screen is held, and not to be kept once the state lets
    // the screen go.
    GuiControllerHangarOverviewCharacterScreen* Screen() const { return _screen.get(); }

private:
    using SlotWeapons = GuiControllerHangarWeaponsDashboardItemIdentifier::SlotWeapons;

    void CustomEnter() override;
    void CustomExit() override;

    void CreateScreen();
    void FillWeapons();
    Model::Character SelectedCharacter() const;
    bool IsSelectedCharacterValid() const;
    void UpdateBackButtonHighlight();
    void UpdateUpgradeButtonHighlight();
    void HandleClickSlot(Model::SlotNumber slotNumber);
    void HandleClickBack();
    void HandleClickUpgrade();
    void HandleClickUnlock();
    void HandleCharacterRemove(const Maybe<Model::Character>& character);
    // Taken by value, so a coroutine keeps its own copy in its frame and does not depend on the
    // caller's Maybe while suspended.
    Routine RemoveProcess(Model::Character character);

    // The services are not owned. They have to outlive this state, and the constructor must bind
    // each reference.
    HangarModel& _hangarModel;
    IContentHighlightController& _highlightController;
    IGuiManager& _guiManager;
    IMetaCameraManager& _metaCamera;
    IPlayerManagerHighLevel& _playerManager;
    ISceneReferencesManager& _sceneReferencesManager;
    IHangarViewService& _hangarService;
    IRentedItemPurchaseController& _rentedItemPurchaseController;
    SubscribeAggregator _subscribeAggregator;
    HangarDestroyConfirmation _destroyConfirmation;

    std::shared_ptr<GuiControllerHangarOverviewCharacterScreen> _screen;
    RoutineHandle _removeProcess;
    Maybe<Engine::ItemId> _lastCharacterId;
    SlotWeapons _lastWeaponSlots;
};

} // namespace Qel::Lumo::Client
