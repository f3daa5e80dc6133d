#pragma once

#include "meta_model/config/parsed.h"
#include "meta_model/economy/shops/loot_box_description.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct RewardsCollection;

/// The table "loot_box_shop", one row a slot. Without it the shop is closed.
namespace LootBoxShopConfig {

inline const BlueprintId DescriptionBlueprintId{"loot_box_shop"};

Parsed<LootBoxShopDescription> RawToModel(const GameConfig& rawGameConfig, RewardsIntermediateConfig& rewards);
Maybe<Blueprint> ModelToInternal(const LootBoxShopDescription& description);
LootBoxShopDescription InternalToModel(const GameConfig& internalGameConfig, const RewardsCollection& rewards);

} // namespace LootBoxShopConfig

} // namespace Qel::Lumo::Meta::Model
