#pragma once

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "meta_model/liveops/quests/activity_reward.h"
#include "meta_model/liveops/quests/quest_type.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;
class IProgressionViewDescription;

/// The activity track of the quest group of the quests screen's tab: points towards the next reward, what that reward
/// is, and its claim. After a quest is claimed it grows the bar from the old progress to the new one.
class GuiControllerCumulativeRewardWidget final : public GuiControllerSubComponent {
public:
    /// Without a track the widget hides and keeps what it showed. Throws for a type without a track of its own.
    void Init(const Maybe<Model::PlayerActivityReward>& activityReward, Model::QuestType questGroupType);
    /// For the caller's processes. Ends in the state that `Init` gives.
    Routine AnimateNewStateProcess(Maybe<Model::PlayerActivityReward> activityReward, Model::QuestType questGroupType);

    /// The attention marker of a claimable track of that type.
    static std::string GenerateAttentionMarkerId(Model::QuestType questType);

    GameEvent<> OnClaimClicked;

private:
    void Inject(DiContainer& container) override { container.Fill(_playerManager); }
    void CustomInit() override;

    IPlayerManagerHighLevel* _playerManager = nullptr;
    ResourceRequestHandle<CurrencyIconsSettings> _currencySettings;
    ResourceRequestHandle<RaritySettings> _raritySettings;
    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;

    ModelComponentBool* _isActive = nullptr;
    ModelComponentFloat* _progress = nullptr;
    ModelComponentMinMax* _newProgress = nullptr;
    ModelComponentBool* _hasNewProgress = nullptr;
    ModelComponentText* _name = nullptr;
    ModelComponentColor* _rarity = nullptr;
    ModelComponentImage* _icon = nullptr;
    ModelComponentText* _current = nullptr;
    ModelComponentText* _total = nullptr;
    ModelComponentBool* _canClaim = nullptr;
    ModelComponentBool* _hasHeader = nullptr;
    ModelComponentText* _innerRewardAmount = nullptr;
    ModelComponentImage* _innerRewardIcon = nullptr;
    /// Seconds, both set by the view.
    ModelComponentFloat* _animationDuration = nullptr;
    ModelComponentFloat* _animationEndTime = nullptr;
    ModelComponentText* _attentionMarker = nullptr;
    ModelComponentRichAnimation* _highlightAnimation = nullptr;
    GuiComponentButton* _claimButton = nullptr;
};

} // namespace Qel::Lumo::Client
