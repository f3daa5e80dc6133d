/*
 * Shows a faction's level, its progress and the rewards that come next. CustomInit looks up the
 * components and the shared view description, so it must run before the setters, which write
 * through the stored pointers. The setters do not depend on each other: each one writes its own
 * components and leaves the rest as they are.
 */
#include "client/screens/faction_progress_widget.h"

#include "base/exceptions.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/screens/reward_view_descriptions.h"

namespace Qel::Lumo::Client {

void GuiControllerFactionProgressWidget::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _currentProgress = &model.Text("currentProgress");
    _totalProgress = &model.Text("totalProgress");
    _progress = &model.Float("progress");
    _newProgress = &model.Registry<ModelComponentMinMax>("newProgress");
    _hasNewProgress = &model.Bool("hasNewProgress");
    _level = &model.Text("level");
    _newProgressHighlightAnimation = &model.RichAnimation("newProgressHighlightAnimation");
    _comingRewardsContainer = &model.Container("comingRewardsContainer");
    _progressionViewDescription =
        Resources()
            .GetAsset<ProgressionViewDescription>(ProgressionViewDescription::AddressablePath, _resourceContext)
            .Share();
}

// The float is not derived from the two numbers, so the caller must keep all three consistent: 250
// and 1000 only become the texts "250" and "1000".
void GuiControllerFactionProgressWidget::SetProgress(int currentValue, int totalValue, float progress) {
    _currentProgress->Text.Set(ToText(currentValue));
    _totalProgress->Text.Set(ToText(totalValue));
    _progress->Value.Set(progress);
}

void GuiControllerFactionProgressWidget::SetNewProgress(float currentProgress, float newProgress) {
    _hasNewProgress->Value.Set(true);
    _newProgress->Min.Set(currentProgress);
    _newProgress->Max.Set(newProgress);
}

void GuiControllerFactionProgressWidget::SetLevel(int level) {
    _level->Text.Set(ToText(level));
}

void GuiControllerFactionProgressWidget::SetNextLevelRewards(const Model::RewardsContainer& rewards) {
    using namespace ViewDescriptionsConstants::Parameters;
    for (const Model::RewardsGroup& group : rewards.Groups) {
        for (const Model::RewardsGroup::Entry& entry : group.Entries) {
            const std::string& nameKey =
                _progressionViewDescription
                    ->GetViewDescriptionParam<ViewTextComponent>(ParamName, &rewards, &entry.Thing)
                    .text;
            // The untranslated name is the row's key, so it must be unique across all groups, and
            // also among rows left by an earlier call, as nothing is cleared here. If two groups
            // both hold a reward named "coins", the second one throws, and the rows added before
            // it stay.
            if (_comingRewardsContainer->Model.ContainsKey(nameKey)) {
                throw InvalidOperationException(
                    Format("Two rewards of the container '{0}' are both named '{1}'", rewards.Id, nameKey));
            }
            const SharedModels row = ModelComponentDictionaryComponentsContainer::NewItem();
            row->Image("icon", _progressionViewDescription
                                   ->GetViewDescriptionParam<ViewImageComponent>(ParamImage, &rewards, &entry.Thing)
                                   .image);
            row->Text("description", Localization().GetTranslate(nameKey));
            _comingRewardsContainer->Model.Add(nameKey, row);
        }
    }
}

} // namespace Qel::Lumo::Client
