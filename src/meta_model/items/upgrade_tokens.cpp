/*
 * Builds two fixed tables of currencies and answers lookups in them: one of the tokens that
 * upgrade items, one of the obsolete tokens. Each table is made at its first use and then kept
 * until the program ends, so the references that `All` and `CurrencyOf` return stay valid.
 */
#include "meta_model/items/upgrade_tokens.h"

#include "base/ordered_map.h"
#include "base/text.h"

namespace Qel::Lumo::Meta::Model {
namespace {

constexpr std::string_view WellKnownCharacterProgressionKinds[] = {"Assault", "Tank",    "Scout",
                                                                   "Brawler", "Support", "Specialist"};
constexpr std::string_view WellKnownWeaponProgressionKinds[] = {"Gun",   "Homing",    "Sniper",
                                                                "Laser", "Explosive", "Special"};

std::vector<UpgradeTokenDescription> MakeTokens() {
    std::vector<UpgradeTokenDescription> tokens;
    for (const Faction faction : Faction::All) {
        // The names start with the faction's tag, as in `hermit_weapon_token`.
        tokens.push_back({Currency(faction.Name() + "_character_token"), faction, ProgressionType::Character});
        tokens.push_back({Currency(faction.Name() + "_weapon_token"), faction, ProgressionType::Weapon});
    }
    return tokens;
}

// Joins each class name to the name of each upgrade kind, as in `TankPerk`: 2 types with 6 classes
// and 3 kinds make 36. No class name stands in both lists, so a currency leads to a single type
// and kind.
auto MakeObsoleteTokens() {
    OrderedMap<Currency, std::pair<ProgressionType, UpgradeKind>> tokens;
    const auto add = [&tokens](ProgressionType type, std::span<const std::string_view> itemClasses) {
        for (const std::string_view itemClass : itemClasses) {
            for (const auto& [kind, kindName] : EnumEntries<UpgradeKind>()) {
                tokens.Add(Currency(std::string(itemClass).append(kindName)), {type, kind});
            }
        }
    };
    add(ProgressionType::Character, WellKnownCharacterProgressionKinds);
    add(ProgressionType::Weapon, WellKnownWeaponProgressionKinds);
    return tokens;
}

} // namespace

namespace UpgradeTokens {

const std::vector<UpgradeTokenDescription>& All() {
    static const auto tokens = MakeTokens();
    return tokens;
}

std::vector<Currency> AllCurrencies() {
    std::vector<Currency> currencies;
    for (const auto& token : All()) {
        currencies.push_back(token.Currency);
    }
    return currencies;
}

Maybe<UpgradeTokenDescription> IsUpgradeToken(std::string_view currencyName) {
    for (const auto& token : All()) {
        if (Text::EqualsIgnoreCase(token.Currency.Name(), currencyName)) {
            return token;
        }
    }
    return {};
}

Maybe<UpgradeTokenDescription> IsUpgradeToken(const Currency& currency) {
    return IsUpgradeToken(currency.Name());
}

const Currency& CurrencyOf(Faction faction, ProgressionType progressionType) {
    for (const auto& token : All()) {
        if (token.Faction == faction && token.Type == progressionType) {
            return token.Currency;
        }
    }
    // `All` covers each faction with both types, so only a `progressionType` outside its
    // enumerators gets here.
    throw KeyNotFoundException(Format("No token upgrades a {0} item of type {1}.", faction, progressionType));
}

} // namespace UpgradeTokens

Maybe<std::pair<ProgressionType, UpgradeKind>> TokensProvider::TryDeconstruct(const Currency& currency) {
    // Holds the obsolete names alone, so a token from `UpgradeTokens::All` gives an empty result.
    static const auto tokens = MakeObsoleteTokens();
    return FindBy(tokens, currency);
}

} // namespace Qel::Lumo::Meta::Model
