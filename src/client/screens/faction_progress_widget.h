#pragma once

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/model_components.h"
#include "meta_model/economy/rewards_container.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

class IProgressionViewDescription;

/// One faction's level and experience towards the next, with a segment for experience just gained and a row of what
/// the next level gives. It shows what its owner computes.
class GuiControllerFactionProgressWidget final : public GuiControllerSubComponent {
public:
    explicit GuiControllerFactionProgressWidget(std::string resourceContext = ResourcesContextsMap::Lobby)
        : _resourceContext(std::move(resourceContext)) {}

    /// `progress` from 0 to 1.
    void SetProgress(int currentValue, int totalValue, float progress);
    void SetNewProgress(float currentProgress, float newProgress);
    void SetHasNewProgress(bool hasNewProgress) { _hasNewProgress->Value.Set(hasNewProgress); }
    void SetLevel(int level);
    /// Every thing the container may give, one row each, named by its look. Filled once per life; two things with one
    /// name are a fault of the configuration.
    void SetNextLevelRewards(const Model::RewardsContainer& rewards);

    ModelComponentRichAnimation& NewProgressHighlightAnimation() const { return *_newProgressHighlightAnimation; }

private:
    void CustomInit() override;

    std::string _resourceContext;
    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;
    ModelComponentText* _currentProgress = nullptr;
    ModelComponentText* _totalProgress = nullptr;
    ModelComponentFloat* _progress = nullptr;
    ModelComponentText* _level = nullptr;
    ModelComponentMinMax* _newProgress = nullptr;
    ModelComponentBool* _hasNewProgress = nullptr;
    ModelComponentDictionaryComponentsContainer* _comingRewardsContainer = nullptr;
    ModelComponentRichAnimation* _newProgressHighlightAnimation = nullptr;
};

} // namespace Qel::Lumo::Client
