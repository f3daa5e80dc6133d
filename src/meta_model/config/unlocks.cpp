#include "meta_model/config/unlocks.h"

#include "meta_model/config/meta_setup.h"
#include "meta_model/config/validation_helpers.h"
#include "meta_model/economy/requirements_config.h"

namespace Qel::Lumo::Meta::Model {

void LinkUnlockLater(DeferredValidation& deferredValidation, RewardThingCategory category, const BlueprintId& id,
                     const Requirements& requirements) {
    if (requirements.IsEmpty()) {
        return;
    }
    deferredValidation.Register([=](const DeferredValidationContext& context) {
        UnlocksToRewardsLinker::Link(category, id, requirements, context.Rewards, context.AccountProgression);
        return Errors();
    });
}

Parsed<GameModeDescription::ByMode> GameModeDescription::FromRawConfig(const GameConfig& config,
                                                                       DeferredValidation& deferredValidation) {
    Errors errors;
    ByMode gameModes;
    for (const GameMode& mode : GameMode::All) {
        if (const Blueprint* raw = config.Blueprints.TryGetById(BlueprintId(mode.Code()))) {
            const auto requirements = ValidationHelpers::StripErrorsOrDefault(
                RequirementsConfig::ExtractFromRawConfig(raw->Data(), *raw, deferredValidation), errors);
            LinkUnlockLater(deferredValidation, RewardThingCategory::GameModeUnlock, raw->Id(), requirements);
            gameModes.try_emplace(mode, requirements);
        }
    }
    return UnlessFailed(std::move(errors), std::move(gameModes));
}

Blueprints GameModeDescription::ToIntermediateConfig(const ByMode& gameModes) {
    Blueprints blueprints;
    for (const auto& [mode, description] : gameModes) {
        const Bundle data;
        RequirementsConfig::EnrichIntermediateConfig(data, description.Requirements());
        blueprints.emplace_back(BlueprintId(mode.Code()), data.CreateSnapshot(), Tags::Empty);
    }
    return blueprints;
}

GameModeDescription::ByMode GameModeDescription::FromIntermediateConfig(const GameConfig& config) {
    ByMode gameModes;
    for (const GameMode& mode : GameMode::All) {
        const Blueprint* compiled = config.Blueprints.TryGetById(BlueprintId(mode.Code()));
        gameModes.try_emplace(
            mode, compiled ? RequirementsConfig::ExtractFromEnrichedIntermediateConfig(*compiled, compiled->Data())
                           : Requirements::Empty());
    }
    return gameModes;
}

} // namespace Qel::Lumo::Meta::Model
