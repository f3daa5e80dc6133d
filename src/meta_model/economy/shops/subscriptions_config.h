#pragma once

#include "meta_model/config/parsed.h"
#include "meta_model/economy/shops/subscriptions.h"

namespace Qel::Lumo::Meta::Model {

namespace SubscriptionsCollectionParser {

inline const Tag BlueprintTag{"subscription"};

/// One table a subscription, one row a bonus.
Parsed<SubscriptionsCollection> Parse(const GameConfig& rawGameConfig);

} // namespace SubscriptionsCollectionParser

namespace SubscriptionsCollectionSerializer {
Maybe<Blueprint> Serialize(const SubscriptionsCollection& subscriptions);
SubscriptionsCollection Deserialize(const GameConfig& internalGameConfig);
} // namespace SubscriptionsCollectionSerializer

namespace SubscriptionsShopParser {
/// The optional table "subscriptions_shop", one row a store product.
Parsed<SubscriptionsShop> Parse(const GameConfig& rawGameConfig, const SubscriptionsCollection& subscriptions);
} // namespace SubscriptionsShopParser

namespace SubscriptionsShopSerializer {
Maybe<Blueprint> Serialize(const SubscriptionsShop& shop);
SubscriptionsShop Deserialize(const GameConfig& internalGameConfig, const SubscriptionsCollection& subscriptions);
} // namespace SubscriptionsShopSerializer

} // namespace Qel::Lumo::Meta::Model
