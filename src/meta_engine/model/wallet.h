#pragma once

#include <cstdint>

#include "meta_engine/model/bundle.h"

namespace Qel::Meta::Engine {

/// The reading side of a wallet.
class IWallet {
public:
    /// 0 for a currency that was never credited.
    virtual std::int32_t Get(const Currency& currency) const = 0;
    virtual OrderedMap<Currency, std::int32_t> GetAll() const = 0;

protected:
    ~IWallet() = default;
};

/// A view of the balances kept in a player's internals. Any use, reading too, makes the wallet's bundle if it is
/// missing.
class Wallet final : public IWallet {
public:
    explicit Wallet(const Bundle& internals) : _internals(internals) {}

    void Touch() const { Data(); }
    std::int32_t Get(const Currency& currency) const override;
    OrderedMap<Currency, std::int32_t> GetAll() const override;

    /// Both take a positive amount and return the new balance. They refuse an overflow and a lack of funds.
    std::int32_t Put(const Currency& currency, std::int32_t amount) const;
    std::int32_t Withdraw(const Currency& currency, std::int32_t amount) const;

private:
    Bundle Data() const;
    std::int32_t Change(const Currency& currency, std::int64_t delta) const;

    Bundle _internals;
};

} // namespace Qel::Meta::Engine
