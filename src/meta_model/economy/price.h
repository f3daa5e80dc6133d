#pragma once

#include <array>
#include <cstdint>

#include "meta_engine/model/keys.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// An amount of one currency.
struct Price {
    Engine::Currency Currency;
    int Amount = 0;

    std::size_t GetHashCode() const {
        return static_cast<std::uint32_t>(Currency.GetHashCode()) * 397U ^ static_cast<std::uint32_t>(Amount);
    }

    bool operator==(const Price&) const = default;
};

/// The two kinds of money.
namespace Currencies {

inline const Currency Soft{"soft"};
inline const Currency Hard{"hard"};
inline const std::array All{Soft, Hard};

inline bool IsCurrency(const Currency& currency) {
    return currency == Soft || currency == Hard;
}

} // namespace Currencies

/// What the wallet keeps besides money and upgrade tokens.
namespace AuxiliaryCurrencies {

inline const Currency FactionUnlockToken{"factionUnlockToken"};

} // namespace AuxiliaryCurrencies

} // namespace Qel::Lumo::Meta::Model
