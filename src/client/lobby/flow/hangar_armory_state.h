#pragma once

#include <memory>

#include "client/core/settings/view_settings.h"
#include "client/lobby/flow/armory_shop_screen_state.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "client/screens/lobby_menu_tab.h"
#include "meta_model/items/descriptions.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

class CurrencyShopViewService;
class FactionViewService;
class GuiControllerArmoryShop;
class GuiControllerPurchaseConfirmationPopUp;
class HangarModel;
class IContentHighlightController;
class IHangarViewService;
class ILobbyMenuStates;
class IMetaCameraManager;
class ISceneReferencesManager;
class SubscriptionsShopViewService;
struct ViewCharacterDescription;
struct WeaponViewDescription;

/// The armory of one hangar slot: the configuration's items of the current faction that fit it, the chosen one shown
/// on the slot in 3D, bought after a confirmation or rented through the subscription, and then put in the slot. A
/// refused command leaves everything as it was, the screen usable. `TShelfItem` is the description of one item.
template <class TShelfItem>
class HangarArmoryState : public BaseLobbyState {
public:
    /// Frames waited after a purchase or a rent, for the camera, before the state is left.
    static constexpr int VirtualCamWaitingFrames = 2;

    GuiControllerArmoryShop* Screen() const { return _screenController.get(); }
    GuiControllerPurchaseConfirmationPopUp* PurchaseConfirmationScreen() const { return _purchaseConfirmation.get(); }

protected:
    HangarArmoryState(ApplicationContainer& app, DiContainer& lobby);

    virtual Task<SharedPlayer> SendPurchaseCommand() = 0;
    virtual Task<SharedPlayer> SendRentCommand() = 0;
    /// What the slot that a purchase or a rent fills holds in that state of the player.
    virtual Maybe<Engine::ItemId> ItemInSlot(const Model::LumoPlayer& player) const = 0;
    virtual void PurchaseCommandComplete() {}
    virtual void PurchaseFinish() {}
    virtual void RentCommandComplete() {}
    virtual void RentFinish() {}
    virtual ArmoryItemInfo GetCurrentItemInfo() const = 0;
    virtual void CreatePurchaseConfirmationScreen();
    virtual void UpdatePurchaseButtons() = 0;
    virtual void HandleReceiveRequestChangeTab(const std::string& tab) = 0;
    virtual void FillScreen(GuiControllerArmoryShop& screen) = 0;

    void CustomEnter() override;
    void CustomExit() override;

    /// The first locked requirement decides, in the order the configuration lists them; prices are not locks.
    std::pair<bool, std::string> GetLockedStatus(const Model::Requirements& requirements) const;
    /// The first of the item's prices, the one the armory shows and asks.
    static const Model::Price& PriceOf(const TShelfItem& item);
    void SyncPrice(const Model::Price& price);
    /// Whether the player can pay for `item`, and how many items of its kind are rented, on the screen. `ownedItems`
    /// gives the player's items of that kind.
    template <class TOwnedItems>
    void SyncPurchaseButtons(const TShelfItem& item, TOwnedItems ownedItems);

    IMetaCameraManager& CameraManager;
    ISceneReferencesManager& SceneReferencesManager;
    FactionViewService& FactionService;
    IHangarViewService& HangarViewService;
    HangarModel& ModelHangar;
    IPlayerManagerHighLevel& PlayerManager;
    const std::shared_ptr<IResourcesAggregator> ResourceAggregator;
    SubscribeAggregator Subscriber;
    IContentHighlightController& HighlightController;
    ResourceRequestHandle<CurrencyIconsSettings> CurrencySettings;

private:
    std::vector<LobbyMenuTab> MenuTabs(bool showStoreTab) const;
    void CreateScreen();
    void CloseDialog();
    void OnPurchaseClicked();
    void OnCancelPurchase();
    void OnConfirmPurchase();
    void OnGetCurrencyClicked(const Engine::Currency& currency);
    void UpdatePurchaseInfoInternal();
    void UpdatePurchaseConfirmationIsEnoughCurrency();
    void ClosePurchaseConfirmationScreen();
    void OnRentClicked();
    Routine PurchaseProcess();
    Routine RentProcess();
    void FinishRentProcess();
    /// After a refused command: nothing was bought, and the screen is the player's again.
    void RecoverFromRefusal();
    /// Whether the command put something new in the slot, which held `before`.
    bool FilledTheSlot(const Task<SharedPlayer>& command, const Maybe<Engine::ItemId>& before) const;

    ILobbyMenuStates& _lobbyMenuService;
    IGuiManager& _guiManager;
    CurrencyShopViewService& _currencyShopViewService;
    SubscriptionsShopViewService& _subscriptionsViewService;
    SubscribeAggregator _popUpSubscriptions;
    std::shared_ptr<GuiControllerArmoryShop> _screenController;
    std::shared_ptr<GuiControllerPurchaseConfirmationPopUp> _purchaseConfirmation;
    RoutineHandle _purchaseProcess;
    RoutineHandle _rentProcess;
};

/// The robots that can be bought or rented into one drop-team slot.
class HangarCharactersArmoryState final : public HangarArmoryState<Model::CharacterDescription> {
public:
    HangarCharactersArmoryState(ApplicationContainer& app, DiContainer& lobby) : HangarArmoryState(app, lobby) {}

private:
    void CustomEnter() override;
    void CustomExit() override;

    Task<SharedPlayer> SendPurchaseCommand() override;
    Task<SharedPlayer> SendRentCommand() override;
    Maybe<Engine::ItemId> ItemInSlot(const Model::LumoPlayer& player) const override;
    void PurchaseCommandComplete() override { UpdateSelectedCharacter(); }
    void PurchaseFinish() override;
    void RentCommandComplete() override { UpdateSelectedCharacter(); }
    void RentFinish() override { PurchaseFinish(); }
    ArmoryItemInfo GetCurrentItemInfo() const override;
    void UpdatePurchaseButtons() override;
    void HandleReceiveRequestChangeTab(const std::string& tab) override;
    void FillScreen(GuiControllerArmoryShop& screen) override;

    void SelectCurrentItem(const std::shared_ptr<const Model::CharacterDescription>& description);
    void ReleaseCurrentItemHolders();
    void UpdateSelectedCharacter();
    void HandleSelectCharacter(const Model::BlueprintId& id);
    void HandleClickBack();

    std::vector<std::shared_ptr<const Model::CharacterDescription>> _availableCharacters;
    std::shared_ptr<const Model::CharacterDescription> _characterDescription;
    ResourceRequestHandle<CharacterClassIconSettings> _classIcons;
    ResourceRequestHandle<SceneObject> _viewDescriptionHolder;
    const ViewCharacterDescription* _description = nullptr;
};

/// The weapons that can be bought or rented into one weapon slot of the selected robot.
class HangarWeaponArmoryState final : public HangarArmoryState<Model::WeaponDescription> {
public:
    HangarWeaponArmoryState(ApplicationContainer& app, DiContainer& lobby) : HangarArmoryState(app, lobby) {}

private:
    void CustomEnter() override;

    Task<SharedPlayer> SendPurchaseCommand() override;
    Task<SharedPlayer> SendRentCommand() override;
    Maybe<Engine::ItemId> ItemInSlot(const Model::LumoPlayer& player) const override;
    void PurchaseCommandComplete() override { UpdateViewWeapon(); }
    void PurchaseFinish() override;
    void RentCommandComplete() override { UpdateViewWeapon(); }
    void RentFinish() override { PurchaseFinish(); }
    ArmoryItemInfo GetCurrentItemInfo() const override;
    void CreatePurchaseConfirmationScreen() override;
    void UpdatePurchaseButtons() override;
    void HandleReceiveRequestChangeTab(const std::string& tab) override;
    void FillScreen(GuiControllerArmoryShop& screen) override;

    void SelectCurrentItem(const std::shared_ptr<const Model::WeaponDescription>& description);
    void ReleaseCurrentItemHolders();
    void ActivateCameraState();
    void UpdateViewWeapon();
    void HandleSelectWeapon(const Model::BlueprintId& id);

    std::vector<std::shared_ptr<const Model::WeaponDescription>> _availableWeapons;
    std::shared_ptr<const Model::WeaponDescription> _weaponDescription;
    ResourceRequestHandle<WeaponClassIconSettings> _classIcons;
    ResourceRequestHandle<SceneObject> _viewDescriptionHolder;
    const WeaponViewDescription* _description = nullptr;
    Model::WeaponWeight _weight = Model::WeaponWeight::Light;
};

} // namespace Qel::Lumo::Client
