#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {

/// What an item level brings. Only a `Perk` level takes a choice of branch.
enum class UpgradeKind : std::uint8_t { StatUp = 1, Perk = 2, Ultimate = 3 };
QEL_ENUM_NAMES(UpgradeKind, StatUp, Perk, Ultimate);

/// The kind of an upgradable item.
enum class ProgressionType : std::uint8_t { Character = 1, Weapon = 2 };
QEL_ENUM_NAMES(ProgressionType, Character, Weapon);

/// The currency that upgrades one kind of item of one faction.
struct UpgradeTokenDescription {
    Engine::Currency Currency;
    Model::Faction Faction;
    ProgressionType Type = ProgressionType::Character;
};

namespace UpgradeTokens {

/// The six tokens, faction by faction, the robots' before the weapons'.
const std::vector<UpgradeTokenDescription>& All();
std::vector<Currency> AllCurrencies();

/// The token of that name, ignoring case.
Maybe<UpgradeTokenDescription> IsUpgradeToken(std::string_view currencyName);
Maybe<UpgradeTokenDescription> IsUpgradeToken(const Currency& currency);
const Currency& CurrencyOf(Faction faction, ProgressionType progressionType);

} // namespace UpgradeTokens

/// The 36 obsolete tokens, one for each item class and upgrade kind. Tables may still name them.
namespace TokensProvider {

Maybe<std::pair<ProgressionType, UpgradeKind>> TryDeconstruct(const Currency& currency);

}

} // namespace Qel::Lumo::Meta::Model
