#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/controller_with_analytics.h"
#include "client/lobby/flow/rented_item_purchase.h"
#include "client/lobby/hangar/hangar_item_cards.h"
#include "client/meta/player_facade.h"
#include "client/screens/lobby_state_ids.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/character.h"
#include "meta_model/items/weapon.h"

namespace Qel::Lumo::Client {

class IGuiManager;
class LobbyFsm;
struct CurrencyIconsSettings;
struct ShopOpenerInfo;

/// A rented robot or weapon.
using RentedItem = Engine::Either<Model::Character, Model::Weapon>;

/// Offers a rented robot or weapon for good, at its unlock price, or a subscription instead.
class GuiControllerBuyRentedItemConfirmationPopUp final : public GuiControllerWithAnalytics {
public:
    void InitCharacter(const Model::Character& character);
    void InitWeapon(const Model::Weapon& weapon);
    void SetPrice(const Model::Price& price, bool hasEnoughCurrency);
    void SetHasSubscription(bool hasSubscription) { _hasSubscription->Value.Set(hasSubscription); }

    GameEvent<> OnBackClick;
    GameEvent<> OnBuyItemClick;
    GameEvent<> OnBuySubscriptionClick;

private:
    void CustomInit() override;

    ModelComponentBool* _hasSubscription = nullptr;
    ModelComponentText* _price = nullptr;
    ModelComponentImage* _currencyIcon = nullptr;
    ModelComponentBool* _hasEnoughCurrency = nullptr;
    ModelComponentBool* _isCharacter = nullptr;
    GuiControllerHangarWeaponItem<Model::ItemId>* _weapon = nullptr;
    GuiControllerHangarCharacter<Model::ItemId>* _character = nullptr;
    const CurrencyIconsSettings* _currencyIcons = nullptr;
};

/// Buys a rented robot or weapon for game currency at its normal unlock price, for the hangar's screens. A wallet
/// that falls short leads to the currency shop instead; which of the two a click does is fixed when the pop-up
/// opens. The pop-up closes after the command has ended, whatever its outcome, once the caller's action has run.
class RentedItemPurchaseController final : public IRentedItemPurchaseController, public IDisposable {
public:
    RentedItemPurchaseController(IPlayerManagerHighLevel& playerManager,
                                 std::unique_ptr<IProcessAggregator> processAggregator, IGuiManager& guiManager,
                                 LobbyFsm& lobbyFsm);

    /// Ignored while the pop-up is open. An item without a price is logged and offered nowhere.
    void ShowPurchaseConfirmation(RentedItem item, std::function<void()> onPurchaseCompleted) override;
    void CloseDialog();
    void Dispose() override { CloseDialog(); }

    GuiControllerBuyRentedItemConfirmationPopUp* Dialog() const { return _dialog.get(); }

    /// The first price among the item's unlock requirements.
    static Maybe<Model::Price> GetPrice(const RentedItem& item);
    static Model::BuyRentedItemCommand CreateCommand(const RentedItem& item);

private:
    void ToState(LobbyStateId id, std::shared_ptr<const ShopOpenerInfo> info);
    void BuyRentedCharacter();
    Routine BuyRentedCharacterProcess();

    IPlayerManagerHighLevel& _playerManager;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    IGuiManager& _guiManager;
    LobbyFsm& _lobbyFsm;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<GuiControllerBuyRentedItemConfirmationPopUp> _dialog;
    RoutineHandle _buyProcess;
    std::function<void()> _onPurchaseCompleted;
    Maybe<RentedItem> _item;
};

} // namespace Qel::Lumo::Client
