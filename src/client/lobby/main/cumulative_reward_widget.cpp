/*
 * Shows one activity reward track and animates its progress. `Init` writes a whole state at once,
 * while `AnimateNewStateProcess` plays the way to a new state over several waits and then hands
 * over to `Init`. The two share `_progress`: the routine takes its starting point from there, so
 * it has to run before `Init` is given the new state, or there is no difference left to animate.
 * Both need the pointers that `CustomInit` sets.
 */
#include "client/lobby/main/cumulative_reward_widget.h"

#include <cmath>

#include "base/exceptions.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_queries.h"
#include "client/screens/quest_queries.h"
#include "client/screens/reward_view_descriptions.h"

namespace Qel::Lumo::Client {

namespace {

/// The bar grows in this many equal steps.
constexpr int AnimationSteps = 30;
/// A smaller change of the bar is not worth animating.
constexpr float AnimatedProgressThreshold = 0.01F;

} // namespace

void GuiControllerCumulativeRewardWidget::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _isActive = &model.Bool("isActive");
    _progress = &model.Float("progress");
    _newProgress = &model.Registry<ModelComponentMinMax>("newProgress");
    _hasNewProgress = &model.Bool("hasNewProgress");
    _name = &model.Text("name");
    _rarity = &model.Color("rarity", Color::White);
    _icon = &model.Image("icon");
    _current = &model.Text("current");
    _total = &model.Text("total");
    _canClaim = &model.Bool("canClaim");
    _hasHeader = &model.Bool("hasHeader");
    _innerRewardAmount = &model.Text("innerRewardAmount");
    _innerRewardIcon = &model.Image("innerRewardIcon");
    _animationDuration = &model.Float("animationDuration");
    _animationEndTime = &model.Float("animationEndTime");
    _attentionMarker = &model.Text("attentionMarkerId");
    _highlightAnimation = &model.RichAnimation("highlightAnimation");
    _claimButton = &AddSubController<GuiComponentButton>("claimButton");
    // Nothing can be claimed until `Init` has seen a state that allows it.
    _claimButton->SetDisable(true);
    Subscriptions().Redispatch(_claimButton->OnClick, OnClaimClicked);

    _currencySettings = Resources().GetAsset<CurrencyIconsSettings>(CurrencyIconsSettings::AddressablePath,
                                                                    ResourcesContextsMap::Lobby);
    _progressionViewDescription = Resources()
                                      .GetAsset<ProgressionViewDescription>(ProgressionViewDescription::AddressablePath,
                                                                            ResourcesContextsMap::Lobby)
                                      .Share();
    _raritySettings =
        Resources().GetAsset<RaritySettings>(RaritySettings::AddressablePath, ResourcesContextsMap::Lobby);
}

// Maps each quest type with an activity track to a fixed marker id.
std::string GuiControllerCumulativeRewardWidget::GenerateAttentionMarkerId(Model::QuestType questType) {
    switch (questType) {
    case Model::QuestType::Unique:
        return "unique_activity_reward_can_collect";
    case Model::QuestType::Daily:
        return "daily_activity_reward_can_collect";
    case Model::QuestType::Weekly:
        return "weekly_activity_reward_can_collect";
    }
    // Reached by any value outside the cases. With no `default` label, compilers can warn when a
    // new enumerator is left unhandled.
    throw ArgumentOutOfRangeException("questType");
}

void GuiControllerCumulativeRewardWidget::Init(const Maybe<Model::PlayerActivityReward>& activityReward,
                                               Model::QuestType questGroupType) {
    if (!activityReward) {
        _isActive->Value.Set(false);
        _claimButton->SetDisable(true);
        return;
    }
    const Model::ActivityRewardState state = activityReward->GetCurrentState();
    // This call can throw, and it comes before the first write, so an unsupported type leaves the
    // displayed values unchanged when `Init` is called directly.
    _attentionMarker->Text.Set(GenerateAttentionMarkerId(questGroupType));
    _isActive->Value.Set(true);
    _progress->Value.Set(ActivityRewardStateExtensions::Progress(state));
    _canClaim->Value.Set(state.IsClaimAvailable());
    // Only a reached step can be claimed: the server refuses any other.
    _claimButton->SetDisable(!state.IsClaimAvailable());
    // Ends the overlay that the animation may have left on, now that the main bar holds the new
    // value.
    _hasNewProgress->Value.Set(false);

    // Refers into the local `state`, so it is valid only within this call.
    const Model::RewardsContainer& reward = state.Reward;
    const IProgressionViewDescription& views = *_progressionViewDescription;
    // Picture and name describe the reward container as a whole: no single thing is passed. The
    // name comes back as a localization key and is translated below.
    _icon->Img.Set(views
                       .GetViewDescriptionParamForContainer<ViewImageComponent>(
                           ViewDescriptionsConstants::Parameters::ParamImage, &reward, nullptr)
                       .image);
    const std::string& nameKey = views
                                     .GetViewDescriptionParamForContainer<ViewTextComponent>(
                                         ViewDescriptionsConstants::Parameters::ParamName, &reward, nullptr)
                                     .text;
    const Maybe<Model::Rarity> rarity = PlayerManagerExtensions::GetLootBoxRarity(*_playerManager, reward);
    _name->Text.Set(Localization().GetTranslate(nameKey));
    _rarity->Value.Set(rarity ? _raritySettings.Value().GetRarityColor(*rarity) : Color::White);
    _current->Text.Set(ToText(state.CurrentPoints));
    _total->Text.Set(ToText(state.TargetPoints));

    _hasHeader->Value.Set(reward.ContainsRandomContent());
    // The emptiness checks protect the `front()` calls below, which need at least one group with
    // one entry. On this return the inner amount and icon keep their earlier values.
    if (reward.ContainsRandomContent() || reward.Groups.empty() || reward.Groups.front().Entries.empty()) {
        return;
    }
    // Only the first entry of the first group is considered, and `get_if` gives null if it is not
    // a currency. Later entries have no effect on the inner reward.
    if (const auto* currency = std::get_if<Model::RewardThingCurrency>(&reward.Groups.front().Entries.front().Thing)) {
        _innerRewardAmount->Text.Set(NumbersFormatter::ToStringWithSpaces(currency->Amount));
        // A currency without an icon in the settings gets an empty sprite, which also replaces the
        // icon of an earlier reward.
        _innerRewardIcon->Img.Set(_currencySettings.Value().TryGet(currency->Currency).GetOrElse(Sprite()));
    }
}

// The parameters are taken by value because the routine outlives the call that starts it: a
// reference could dangle after the first `co_yield`.
Routine GuiControllerCumulativeRewardWidget::AnimateNewStateProcess(Maybe<Model::PlayerActivityReward> activityReward,
                                                                    Model::QuestType questGroupType) {
    if (!activityReward) {
        _isActive->Value.Set(false);
        co_return;
    }
    const Model::ActivityRewardState state = activityReward->GetCurrentState();
    const float newProgress = ActivityRewardStateExtensions::Progress(state);
    // The main bar keeps this value during the whole animation. Only the overlay range moves, and
    // `_progress` changes when `Init` runs at the end.
    const float shownProgress = _progress->Value.Value();
    if (std::abs(shownProgress - newProgress) <= AnimatedProgressThreshold) {
        co_return;
    }
    _current->Text.Set(ToText(state.CurrentPoints));
    // Both ends start at the old progress, so the overlay has no length when the flag below turns
    // it on. Turning it on first could show the range of an earlier run.
    _newProgress->Min.Set(shownProgress);
    _newProgress->Max.Set(shownProgress);
    _hasNewProgress->Value.Set(true);
    // A duration of 1.5 seconds gives waits of 0.05 seconds.
    const double stepDelay = _animationDuration->Value.Value() / AnimationSteps;
    for (int step = 0; step < AnimationSteps; ++step) {
        co_yield RoutineSystemWaitForSeconds(stepDelay);
        // Linear growth from the old value: from 0.2 to 0.8, step 15 puts the end at 0.2 + 0.6 *
        // 15 / 30 = 0.5. The casts keep the division in floating point.
        _newProgress->Max.Set(shownProgress + (newProgress - shownProgress) * static_cast<float>(step) /
                                                  static_cast<float>(AnimationSteps));
    }
    // The highlight is yielded before the closing wait, and both come before the final state is
    // written.
    co_yield _highlightAnimation->Play();
    co_yield RoutineSystemWaitForSeconds(_animationEndTime->Value.Value());
    // Reward, target, marker and claim button switch to the new state only here. Until then just
    // the current points and the overlay have changed.
    Init(activityReward, questGroupType);
}

} // namespace Qel::Lumo::Client
