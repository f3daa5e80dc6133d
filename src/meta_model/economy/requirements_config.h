#pragma once

#include "meta_model/config/deferred_validation.h"
#include "meta_model/config/parsed.h"
#include "meta_model/economy/requirements.h"
#include "meta_model/economy/reward_things.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct AccountProgressionDescription;

/// Reads and stores the "unlock/" columns of robots, weapons, drop-team slots and game modes.
namespace RequirementsConfig {

/// Tables count levels from 1, the model from 0. That the levels exist is checked through `deferredValidation`.
Parsed<Requirements> ExtractFromRawConfig(const BundleSnapshot& bundle, const Blueprint& blueprint,
                                          DeferredValidation& deferredValidation);

void EnrichIntermediateConfig(const Bundle& destination, const Requirements& requirements);
BundleSnapshot ConvertToIntermediateConfig(const Requirements& requirements);

/// A price that is paid is recorded as buying `target`.
Requirements ExtractFromEnrichedIntermediateConfig(const Blueprint& target, const BundleSnapshot& bundle);
Requirements ExtractFromIntermediateConfig(const Blueprint& target, const BundleSnapshot& bundle);

} // namespace RequirementsConfig

namespace UnlocksToRewardsLinker {

/// Lists the content among the rewards of each level that it requires. A level beyond the table is passed over: the
/// check of the requirement reports it.
void Link(RewardThingCategory thingCategory, const BlueprintId& unlockedThingId, const Requirements& requirements,
          RewardsIntermediateConfig& rewards, const AccountProgressionDescription& accountProgression);

} // namespace UnlocksToRewardsLinker

} // namespace Qel::Lumo::Meta::Model
