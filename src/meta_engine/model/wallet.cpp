/*
 * Keeps currency balances as integers in one bundle inside the player's internals, keyed by
 * currency name. `Put` and `Withdraw` turn their amount into a signed delta, and `Change` checks
 * the new balance before it writes it.
 */
#include "meta_engine/model/wallet.h"

#include "base/format.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::string_view WalletPath = "__wallet";

// Widens to 64 bits, so that neither the negation in `Withdraw` nor the sum in `Change` can
// overflow.
std::int64_t Positive(std::int32_t amount) {
    Ensure::That(amount > 0, "Currency amount should be greater then zero");
    return amount;
}

} // namespace

std::int32_t Wallet::Get(const Currency& currency) const {
    return Data().GetAsInt(currency.Name(), 0);
}

OrderedMap<Currency, std::int32_t> Wallet::GetAll() const {
    OrderedMap<Currency, std::int32_t> balances;
    for (const auto& [key, balance] : Data()) {
        balances.insert_or_assign(Currency::ValueOf(key.AsString()), balance.AsInt());
    }
    return balances;
}

std::int32_t Wallet::Put(const Currency& currency, std::int32_t amount) const {
    return Change(currency, Positive(amount));
}

std::int32_t Wallet::Withdraw(const Currency& currency, std::int32_t amount) const {
    return Change(currency, -Positive(amount));
}

Bundle Wallet::Data() const {
    return _internals / WalletPath;
}

std::int32_t Wallet::Change(const Currency& currency, std::int64_t delta) const {
    const std::int64_t balance = Get(currency) + delta;
    if (delta < 0 && balance < 0) {
        throw MetaEngineException("Not enough funds");
    }
    // 2147483647 plus 1 is 2147483648 in 64 bits, which does not fit and is refused. Both checks
    // precede `Set`, so a refused change leaves the old balance.
    if (!std::in_range<std::int32_t>(balance)) {
        throw MetaEngineException(Format("Currency balance overflow (currency={0})", currency));
    }
    Data().Set(currency.Name(), static_cast<std::int32_t>(balance));
    return static_cast<std::int32_t>(balance);
}

} // namespace Qel::Meta::Engine
