#pragma once

#include <memory>

#include "client/lobby/flow/hangar_destroy_confirmation.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "meta_model/items/weapon.h"

namespace Qel::Lumo::Client {

class GuiControllerHangarChangeWeaponScreen;
class HangarModel;
class IContentHighlightController;
class IHangarViewService;
class ILobbyMenuStates;
class IMetaCameraManager;
class IRentedItemPurchaseController;

/// The order in which the hangar lists a player's free robots or weapons: with a subscription the highest level first,
/// rented before owned at one level; without one, owned before rented, each by level, highest first. Stable.
template <class TItem>
void SortFreeItems(std::vector<TItem>& items, bool hasSubscription);

/// The choice of the weapon in one slot of the selected robot: the weapon there and the player's free weapons that
/// fit it, the chosen one previewed on the robot under the slot's camera, outlined; equip, upgrade, buy out, destroy,
/// or go to the armory's weapons.
class HangarChangeWeaponState final : public BaseLobbyState {
public:
    HangarChangeWeaponState(ApplicationContainer& app, DiContainer& lobby);

    GuiControllerHangarChangeWeaponScreen* Screen() const { return _screen.get(); }

    /// Offered to the hangar, which leads them to its shops.
    GameEvent<> OnToSubscriptionShopRequest;
    GameEvent<> OnToCurrencyShopRequest;

private:
    void CustomEnter() override;
    void CustomExit() override;

    void CreateScreen();
    void FillWeapons(Model::WeaponWeight weight);
    void ChangeSelectWeapon(bool selected);
    bool IsCharacterValid() const;
    bool IsWeaponSlotValid() const;
    Maybe<std::string> SelectedWeaponDescriptionId() const;
    void UpdateEquipButtonHighlight();
    void UpdateUpgradeButtonHighlight();
    void UpdateBackButtonHighlight();
    void HandleSelectWeapon(const Engine::ItemId& id);
    void HandleClickChangeWeapon();
    Routine EquipProcess(Engine::ItemId characterId, Engine::ItemId weaponId, Model::SlotNumber weaponSlot);
    void HandleClickUpgrade();
    void HandleBuyWeapon();
    void HandleRemoveWeapon(const Maybe<Model::Weapon>& weapon);
    Routine RemoveWeaponProcess(Model::Weapon weapon);
    void HandleClickBack();
    void HandleReceiveRequestChangeTab(const std::string& tab);

    IMetaCameraManager& _metaCamera;
    IPlayerManagerHighLevel& _playerManager;
    IContentHighlightController& _contentHighlight;
    IHangarViewService& _hangarService;
    HangarModel& _hangarModel;
    IGuiManager& _guiManager;
    IRentedItemPurchaseController& _rentedItemPurchaseController;
    ILobbyMenuStates& _menuStates;
    SubscribeAggregator _subscribeAggregator;
    HangarDestroyConfirmation _destroyConfirmation;

    bool _inputBlock = false;
    std::shared_ptr<GuiControllerHangarChangeWeaponScreen> _screen;
    RoutineHandle _removeWeaponProcess;
};

} // namespace Qel::Lumo::Client
