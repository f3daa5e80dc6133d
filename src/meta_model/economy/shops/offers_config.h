#pragma once

#include "meta_model/config/parsed.h"
#include "meta_model/economy/shops/offers.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct RewardsCollection;

namespace OffersParser {
/// The tables tagged "offer", one row a product.
Parsed<OfferDescriptions> Parse(const GameConfig& rawGameConfig, RewardsIntermediateConfig& rewards,
                                const EventDescriptions& events);
} // namespace OffersParser

namespace OffersSerializer {
Blueprints Serialize(const OfferDescriptions& offers);
OfferDescriptions Deserialize(const GameConfig& internalGameConfig, const RewardsCollection& rewards);
} // namespace OffersSerializer

} // namespace Qel::Lumo::Meta::Model
