#pragma once

#include "meta_model/config/deferred_validation.h"
#include "meta_model/liveops/progression.h"

namespace Qel::Lumo::Meta::Model {

struct RewardsCollection;

/// The level tables of the account and the three factions. A table's first row is level 1.
namespace AccountProgressionConfig {

/// A level that names no container gets a generated one, which the content unlocked at that level must then fill.
Parsed<AccountProgressionDescription> ExtractFromRawConfig(const GameConfig& config,
                                                           RewardsIntermediateConfig& rewardsConfig,
                                                           DeferredValidation& deferredValidation);
Blueprints ConvertToIntermediateConfig(const AccountProgressionDescription& accountProgressionDescription);
AccountProgressionDescription ExtractFromIntermediateConfig(const GameConfig& config, const RewardsCollection& rewards);

} // namespace AccountProgressionConfig

} // namespace Qel::Lumo::Meta::Model
