#pragma once

#include <vector>

#include "meta_model/config/parsed.h"

namespace Qel::Lumo::Meta::Model {

/// The upgrade tables of a raw configuration, found by the unit that their first row names.
/// Every column beyond the predefined ones is an attribute value that the row's level sets.
class UpgradableItemProgressionParser {
public:
    explicit UpgradableItemProgressionParser(const GameConfig& source);

    /// The compiled levels of a robot or weapon, with its perks. None when it has no level rows.
    Parsed<Maybe<BundleSnapshot>> Parse(const BlueprintId& unit) const;
    /// Its perk branches alone. None when it has no perk rows.
    Parsed<Maybe<BundleSnapshot>> ParsePerks(const BlueprintId& unit) const;

private:
    using TablesByUnit = OrderedMap<BlueprintId, Blueprints>;

    static TablesByUnit Index(const Blueprints& tables);

    TablesByUnit _levelTables;
    TablesByUnit _perkTables;
};

} // namespace Qel::Lumo::Meta::Model
