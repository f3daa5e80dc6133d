#pragma once

#include "meta_model/config/parsed.h"
#include "meta_model/economy/price.h"
#include "meta_model/economy/rewards_container.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct RewardsCollection;

/// What both kinds of pack show.
struct CurrencyShopPackEntry {
    std::string Id;
    Maybe<std::string> AppealLocalizationKey;
    bool HasHighlight = false;
};

/// A pack bought with game currency.
struct CurrencyShopSoftPackEntry : CurrencyShopPackEntry {
    Model::RewardsContainer RewardsContainer;
    Model::Price Price;
};

/// A pack that the platform's store sells. These all share one id.
struct CurrencyShopHardPackEntry : CurrencyShopPackEntry {
    std::string IapProductId;
};

struct CurrencyShopDescription {
    std::vector<CurrencyShopSoftPackEntry> SoftEntries;
    std::vector<CurrencyShopHardPackEntry> HardEntries;
};

namespace CurrencyShopParser {
/// Both raw tables are required.
Parsed<Blueprint> Parse(const GameConfig& source, RewardsIntermediateConfig& rewards,
                        SpentBlueprintIds& blueprintsToRemoveFromSource);
} // namespace CurrencyShopParser

namespace CurrencyShopLoader {
CurrencyShopDescription LoadShopDescription(const GameConfig& source, const RewardsCollection& rewards);
}

} // namespace Qel::Lumo::Meta::Model
