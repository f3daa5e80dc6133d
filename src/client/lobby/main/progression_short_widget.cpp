/*
 * Fills a small widget with the account's level and the level and progress of each faction, and
 * passes its button's click on as its own OnClick.
 */
#include "client/lobby/main/progression_short_widget.h"

#include "client/core/utils/client_utils.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

void GuiControllerProgressionShortWidget::CustomInit() {
    Subscriptions().Redispatch(AddSubController<GuiComponentButton>("button").OnClick, OnClick);
    _isActive = &SubModel().Bool("isActive");
    // Show fetches these fields by the same ids, so they have to be registered here first.
    for (const Model::Faction faction : Model::Faction::All) {
        SubModel().Text(MakeFactionLevelComponentId(faction));
        SubModel().Float(MakeFactionProgressComponentId(faction));
    }
    SubModel().Text(AccountLevelKey);
}

void GuiControllerProgressionShortWidget::Show(const Model::LumoPlayer& playerState) {
    for (const auto& [faction, progression] : playerState.AccountProgression.Factions()) {
        // Levels count from 0, so a faction at level 0 is shown as 1; the account's level below is
        // treated alike.
        SubModel()
            .Get<ModelComponentText>(MakeFactionLevelComponentId(faction))
            .Text.Set(ToText(progression.Level() + 1));
        SubModel()
            .Get<ModelComponentFloat>(MakeFactionProgressComponentId(faction))
            .Value.Set(progression.ProgressToNextLevel());
    }
    SubModel().Get<ModelComponentText>(AccountLevelKey).Text.Set(ToText(playerState.AccountProgression.Level() + 1));
}

} // namespace Qel::Lumo::Client
