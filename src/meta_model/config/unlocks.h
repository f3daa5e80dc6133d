#pragma once

#include <vector>

#include "meta_model/config/deferred_validation.h"
#include "meta_model/config/game_mode.h"
#include "meta_model/economy/requirements.h"
#include "meta_model/economy/reward_things.h"

namespace Qel::Lumo::Meta::Model {

/// Has the content listed among the rewards of the levels that it requires, once those are known.
void LinkUnlockLater(DeferredValidation& deferredValidation, RewardThingCategory category, const BlueprintId& id,
                     const Requirements& requirements);

/// What a player must reach or pay to play one game mode. Its table is named after the mode's code.
class GameModeDescription final : public IUnlockDescription {
public:
    using ByMode = OrderedMap<GameMode, GameModeDescription>;

    explicit GameModeDescription(Model::Requirements requirements) : _requirements(std::move(requirements)) {}

    /// Only the modes that have a table.
    static Parsed<ByMode> FromRawConfig(const GameConfig& config, DeferredValidation& deferredValidation);
    static Blueprints ToIntermediateConfig(const ByMode& gameModes);
    /// All four modes; one without a table needs nothing.
    static ByMode FromIntermediateConfig(const GameConfig& config);

    const Model::Requirements& Requirements() const override { return _requirements; }

private:
    Model::Requirements _requirements;
};

} // namespace Qel::Lumo::Meta::Model
