#pragma once

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/economy/price.h"

namespace Qel::Lumo::Client {

class GuiControllerCurrencies;
class ILocalizationManager;

/// Asks before currency is spent on an item: the item, its price, whether the wallet covers it, and the ways to buy,
/// cancel or get more of the price's currency. The callers decide what a purchase they cannot pay for does.
class GuiControllerPurchaseConfirmationPopUp final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetItem(const std::string& itemId, const Model::Price& price, const std::string& name, const Sprite& icon,
                 const CurrencyIconsSettings::CurrencyDescription& description);
    void SetBuyButtonKey(const std::string& localizationKey);
    /// Shown as given: the caller translates it.
    void SetNotEnoughCurrencyText(const std::string& text) { _notEnoughCurrencyText->Text.Set(text); }
    void SetIsEnoughCurrency(bool isEnough) { _hasEnoughCurrency->Value.Set(isEnough); }
    void SetHighlightBuyButton(bool highlight) { _buyButtonHighlight->Value.Set(highlight); }
    /// How many of the item the player has bought already, so that buying one more is a choice; none shows nothing.
    void SetOwnedCount(int owned);

    GuiControllerCurrencies& CurrenciesWidget() const { return *_controllerCurrencies; }

    GameEvent<> OnCancelClicked;
    GameEvent<> OnPurchaseClicked;
    /// The currency of the last price set; none before the first.
    GameEvent<GameEventSimpleArg<Engine::Currency>> OnGetCurrencyClicked;

private:
    void Inject(DiContainer& container) override { container.Fill(_localizationManager); }
    void CustomInit() override;

    ILocalizationManager* _localizationManager = nullptr;
    std::shared_ptr<GuiControllerCurrencies> _controllerCurrencies;
    Engine::Currency _currency;
    ModelComponentBool* _buyButtonHighlight = nullptr;
    ModelComponentText* _itemId = nullptr;
    ModelComponentText* _itemName = nullptr;
    ModelComponentImage* _itemIcon = nullptr;
    ModelComponentText* _price = nullptr;
    ModelComponentImage* _currencyIcon = nullptr;
    ModelComponentImage* _currencyIconWithoutColor = nullptr;
    ModelComponentColor* _currencyColor = nullptr;
    ModelComponentBool* _hasEnoughCurrency = nullptr;
    ModelComponentText* _notEnoughCurrencyText = nullptr;
    ModelComponentText* _buyButtonText = nullptr;
    ModelComponentBool* _isOwned = nullptr;
    ModelComponentText* _ownedCount = nullptr;
};

} // namespace Qel::Lumo::Client
