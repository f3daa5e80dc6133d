/*
 * Moves currency through the wrapped wallet and sends an analytics event for each move. The
 * Withdraw overloads for prices end in the one for a currency and amount, so tracking happens in
 * one place.
 */
#include "meta_model/economy/wallet.h"

#include <string_view>

namespace Qel::Lumo::Meta::Model {

namespace {

// A currency other than Soft and Hard is reported as a token.
std::string_view EventNameOf(const Currency& currency) {
    if (currency == Currencies::Soft) {
        return "soft_currency";
    }
    return currency == Currencies::Hard ? "hard_currency" : "token_currency";
}

} // namespace

void LumoWallet::Put(const Currency& currency, int amount, const CurrencyMoveReason& reason) {
    _wallet.Put(currency, amount);
    TrackMove(currency, amount, reason);
}

void LumoWallet::Withdraw(const Currency& currency, int amount, const CurrencyMoveReason& reason) {
    // The balance changes first, so an exception from the wallet leaves no event behind.
    _wallet.Withdraw(currency, amount);
    // The sign gives the direction: withdrawing 50 is tracked as -50.
    TrackMove(currency, -amount, reason);
}

void LumoWallet::Withdraw(const Price& price, const CurrencyMoveReason& reason) {
    Withdraw(price.Currency, price.Amount, reason);
}

// Two prices in the same currency make two withdrawals and two events; an empty list does nothing.
void LumoWallet::Withdraw(std::span<const Price> prices, const CurrencyMoveReason& reason) {
    for (const Price& price : prices) {
        Withdraw(price, reason);
    }
}

bool LumoWallet::CanAfford(std::span<const Price> prices, std::vector<Price>& difference) const {
    // Drops what the caller left in the vector, since the result below depends on it being empty.
    difference.clear();
    for (const Price& price : prices) {
        if (!CanAfford(price)) {
            // A price of 100 against a balance of 30 adds 70.
            difference.push_back({price.Currency, price.Amount - Get(price.Currency)});
        }
    }
    return difference.empty();
}

void LumoWallet::TrackMove(const Currency& currency, int signedAmount, const CurrencyMoveReason& reason) {
    const Bundle attributes;
    attributes.Set("value", signedAmount);
    reason.FillAnalyticsEventAttrs(attributes);
    _analytics.Track(EventNameOf(currency), attributes);
}

} // namespace Qel::Lumo::Meta::Model
