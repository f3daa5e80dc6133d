#pragma once

#include <span>
#include <vector>

#include "meta_model/economy/currency_move_reason.h"
#include "meta_model/economy/price.h"

namespace Qel::Lumo::Meta::Model {

/// The player's balances. Every move is recorded for analytics with its reason.
class LumoWallet {
public:
    LumoWallet(const Wallet& wallet, IMetaAnalytics& analytics) : _wallet(wallet), _analytics(analytics) {}

    int Get(const Currency& currency) const { return _wallet.Get(currency); }
    void Put(const Currency& currency, int amount, const CurrencyMoveReason& reason);
    void Withdraw(const Currency& currency, int amount, const CurrencyMoveReason& reason);
    void Withdraw(const Price& price, const CurrencyMoveReason& reason);
    void Withdraw(std::span<const Price> prices, const CurrencyMoveReason& reason);

    bool CanAfford(const Currency& currency, int amount) const { return Get(currency) >= amount; }
    bool CanAfford(const Price& price) const { return CanAfford(price.Currency, price.Amount); }
    /// Compares each price alone with the balance. `difference` receives what is lacking.
    bool CanAfford(std::span<const Price> prices, std::vector<Price>& difference) const;

private:
    void TrackMove(const Currency& currency, int signedAmount, const CurrencyMoveReason& reason);

    Wallet _wallet;
    IMetaAnalytics& _analytics;
};

} // namespace Qel::Lumo::Meta::Model
