#pragma once

#include "client/screens/currencies.h"

namespace Qel::Lumo::Client {

/// Offers something, such as a drop-team slot, at a price. Its opener decides what a click does, and closes it.
class GuiControllerBuyAuxiliaryItemDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// May be called again while it is open.
    void Sync(bool canBuy, const Engine::Currency& currency, int amount, std::string_view titleKey,
              std::string_view messageKey);

    GameEvent<> OnClickCancel;
    GameEvent<> OnClickPurchase;
    CurrencyEvent OnClickGetCurrency;

private:
    void Inject(DiContainer& container) override { container.Fill(_currenciesViewService); }
    void CustomInit() override;

    CurrenciesViewService* _currenciesViewService = nullptr;
    ResourceRequestHandle<CurrencyIconsSettings> _icons;
    Engine::Currency _currency;
};

} // namespace Qel::Lumo::Client
