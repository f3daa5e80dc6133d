#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/settings/view_settings.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_queries.h"
#include "meta_model/items/descriptions.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

class ArmorySelectionService;
class CurrenciesViewService;
class FactionViewService;
class GuiControllerArmoryShop;
class GuiControllerPurchaseConfirmationPopUp;
class ILocalizationManager;
class IContentHighlightController;
class IShopSceneController;
class ShopSceneReferences;
struct ViewCharacterDescription;
struct WeaponViewDescription;

/// What the purchase confirmation shows of the item on the shelf.
struct ArmoryItemInfo {
    std::string Id;
    Sprite Icon;
    std::string Name;
    Model::Price Price;
};

/// Whether `requirements` still lock an item for a player of `progression`, and the instruction that tells how to
/// unlock it. A price locks nothing: it is paid at the purchase.
std::pair<bool, std::string> GetArmoryLockedStatus(const Model::Requirements& requirements,
                                                   const Model::AccountProgression& progression,
                                                   const ILocalizationManager& texts);

/// How many robots or weapons of description `id` the player has bought; rented ones are the rent's to count.
int CountBoughtArmoryItems(const Model::LumoPlayer& player, const std::string& id);

/// Whether the player may rent an item, and how many of its items of that kind are rented.
struct ArmoryRent {
    bool isAvailable = false;
    int rented = 0;
    int limit = 0;
};

/// The rent of item `id`, of the player's items that `ownedItems` gives.
template <class TOwnedItems>
ArmoryRent FindArmoryRent(const IPlayerManagerHighLevel& manager, TOwnedItems ownedItems, const std::string& id) {
    ArmoryRent rent;
    rent.isAvailable = PlayerManagerRentExtensions::IsRentAvailable(
        manager, ownedItems, [&id](const auto& owned) { return owned.Description().Id.Value() == id; }, rent.rented,
        rent.limit);
    return rent;
}

/// The armory's shop of one faction's goods, one item at a time turning in the showcase, bought for game currency
/// or rented through a subscription. Its kinds give the shelf, how an item is shown, and the commands.
class BaseArmoryShopScreenState : public BaseLobbyState {
protected:
    BaseArmoryShopScreenState(ApplicationContainer& app, DiContainer& lobby);

    using ShelfItem = std::shared_ptr<const Model::ItemDescription>;

    virtual std::string ScreenNameLocalizationKey() const = 0;
    /// The goods of `Faction`, in shelf order.
    virtual std::vector<ShelfItem> GetShelf() const = 0;
    /// Shows `Item()` on the screen and in the showcase.
    virtual void SyncItem() = 0;
    virtual ArmoryItemInfo GetCurrentItemInfo() const = 0;
    virtual Task<SharedPlayer> SendPurchaseCommand() = 0;
    virtual Task<SharedPlayer> SendRentCommand() = 0;

    void CustomEnter() override;
    void CustomExit() override;

    const Model::ItemDescription& Item() const { return *Shelf.at(_itemIndex); }
    /// The first of the item's prices; the shop shows and checks only that one.
    static const Model::Price& PriceOf(const Model::ItemDescription& item);
    /// -1 for an id that is not on the shelf.
    int GetIndexOfItem(const std::string& id) const;
    /// The first locked requirement decides, in the order the configuration lists them; prices are shown, not locks.
    std::pair<bool, std::string> GetLockedStatus(const Model::Requirements& requirements) const;
    /// The price, whether the wallet holds it, the lock and the buy highlight of the item on the shelf.
    void SyncCommerce(const std::string& id);

    /// The assets of the shown item and of the shop, given back at the exit.
    const std::shared_ptr<IResourcesAggregator> Resources;
    IPlayerManagerHighLevel& PlayerManager;
    IShopSceneController& SceneController;
    IContentHighlightController& ContentHighlight;
    Model::Faction Faction;
    GuiControllerArmoryShop* Screen = nullptr;
    ResourceRequestHandle<CurrencyIconsSettings> CurrencySettings;
    std::vector<ShelfItem> Shelf;
    /// Null when the showcase scene is missing: the shop works on without a picture.
    ShopSceneReferences* ShowcaseReferences = nullptr;

private:
    int ItemIndex() const { return _itemIndex; }
    /// A change refreshes the item.
    void SetItemIndex(int index);
    void SelectCurrentItemInternal();
    void SelectCurrentItem();

    void OnNextClicked();
    void OnPreviousClicked();
    void OnChangeFaction(Model::Faction faction);
    void OnRentClicked();
    void OnBackClick();
    /// To the currency shop at that currency, when the lobby has one.
    void HandleAddCurrency(const Engine::Currency& currency);

    void CreatePurchaseConfirmationScreen();
    void UpdatePurchaseConfirmationIsEnoughCurrency();
    void ClosePurchaseConfirmationScreen();
    void OnConfirmPurchase();
    Routine PurchaseProcess();
    Routine RentProcess();

    void UpdateBackButtonHighlight();
    void UpdateFactionHighlight();
    void UpdateBuyButtonHighlight();

    FactionViewService& _factionViewService;
    CurrenciesViewService& _currenciesView;
    ArmorySelectionService& _selectionService;
    SubscribeAggregator _subscribeAggregator;
    SubscribeAggregator _popUpSubscriptions;
    int _itemIndex = 0;
    std::shared_ptr<GuiControllerPurchaseConfirmationPopUp> _purchaseConfirmationScreen;
    RoutineHandle _purchaseProcess;
    RoutineHandle _rentProcess;
};

/// The armory's robots.
class CharactersArmoryShopScreenState final : public BaseArmoryShopScreenState {
public:
    CharactersArmoryShopScreenState(ApplicationContainer& app, DiContainer& lobby)
        : BaseArmoryShopScreenState(app, lobby) {}

private:
    void CustomEnter() override;
    void CustomExit() override;

    std::string ScreenNameLocalizationKey() const override { return "armory_hub_characters"; }
    std::vector<ShelfItem> GetShelf() const override;
    void SyncItem() override;
    ArmoryItemInfo GetCurrentItemInfo() const override;
    Task<SharedPlayer> SendPurchaseCommand() override;
    Task<SharedPlayer> SendRentCommand() override;

    ResourceRequestHandle<CharacterClassIconSettings> _classIcons;
    ResourceRequestHandle<SceneObject> _viewDescriptionHolder;
    ResourceRequestHandle<SceneObject> _modelHolder;
    const ViewCharacterDescription* _description = nullptr;
};

/// The armory's weapons of one weight, medium unless the state data names another.
class WeaponArmoryShopScreenState final : public BaseArmoryShopScreenState,
                                          public IStateDataReceiver<Model::WeaponWeight> {
public:
    WeaponArmoryShopScreenState(ApplicationContainer& app, DiContainer& lobby)
        : BaseArmoryShopScreenState(app, lobby) {}

    void SetStateData(Model::WeaponWeight weight) override { _openData = weight; }

private:
    void CustomEnter() override;
    void CustomExit() override;

    std::string ScreenNameLocalizationKey() const override;
    std::vector<ShelfItem> GetShelf() const override;
    void SyncItem() override;
    ArmoryItemInfo GetCurrentItemInfo() const override;
    Task<SharedPlayer> SendPurchaseCommand() override;
    Task<SharedPlayer> SendRentCommand() override;

    ResourceRequestHandle<WeaponClassIconSettings> _classIcons;
    ResourceRequestHandle<SceneObject> _currentItemHolder;
    ResourceRequestHandle<SceneObject> _weaponViewHolder;
    Maybe<Model::WeaponWeight> _openData;
    Model::WeaponWeight _weight = Model::WeaponWeight::Medium;
    const WeaponViewDescription* _description = nullptr;
};

} // namespace Qel::Lumo::Client
