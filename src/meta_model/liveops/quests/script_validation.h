#pragma once

#include <vector>

#include "meta_model/config/parsed.h"
#include "meta_model/economy/shops/loot_box_description.h"
#include "meta_model/economy/shops/offers.h"
#include "meta_model/liveops/leagues_config.h"
#include "meta_model/liveops/quests/quest_descriptions.h"

namespace Qel::Lumo::Meta::Model {

/// Everything that an expression may name.
struct ScriptVocabulary {
    const std::vector<QuestDescription>& Quests;
    const std::vector<OfferDescription>& Offers;
    const Blueprints& Weapons;
    const Blueprints& Characters;
    const LootBoxShopDescription& LootBoxShop;
    const Maybe<LeaguesConfigDto>& Leagues;
};

// Each expression is evaluated once against a context that gives fixed answers and checks the names that it is asked
// about. Only the operations that this evaluation reaches are checked.

namespace QuestScriptsValidation {

Errors Validate(const ScriptVocabulary& known, IScriptEngine& scriptEngine);

} // namespace QuestScriptsValidation

namespace OfferScriptValidation {

/// Tries the activation conditions.
Errors Validate(const ScriptVocabulary& known, IScriptEngine& scriptEngine);

} // namespace OfferScriptValidation

} // namespace Qel::Lumo::Meta::Model
