#pragma once

#include "meta_model/config/parsed.h"
#include "meta_model/liveops/events.h"
#include "meta_model/liveops/quests/quest_descriptions.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct RewardsCollection;

namespace QuestsConfigFromRaw {

/// Reads the tables tagged "quest_group" and "quest", and the activity tracks that the groups name.
Parsed<QuestsConfig> Parse(const GameConfig& rawGameConfig, RewardsIntermediateConfig& rewardsConfig,
                           const EventDescriptions& knownEvents);

} // namespace QuestsConfigFromRaw

namespace QuestsConfigToIntermediate {

Blueprints Transform(const QuestsConfig& questsConfig);

} // namespace QuestsConfigToIntermediate

namespace QuestsConfigFromIntermediate {

QuestsConfig Transform(const GameConfig& intermediateGameConfig, const RewardsCollection& rewardsCollection);

} // namespace QuestsConfigFromIntermediate

} // namespace Qel::Lumo::Meta::Model
