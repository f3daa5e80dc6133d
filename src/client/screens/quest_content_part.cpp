/*
 * Builds and animates a list of quest cards on top of a host's view model. CustomInit binds the
 * host's components, then FillQuests makes one card per quest through InitQuest and FillRewards,
 * with button clicks passed on to the public events. Two vectors keyed by quest id hold raw
 * pointers into the cards, so their records must go when the cards go. FillNewProgressForQuests
 * picks an animation for existing cards and AnimateQuestsProgress plays it, so both belong after
 * FillQuests. A small popup that reports confirm and cancel clicks follows at the end.
 */
#include "client/screens/quest_content_part.h"

#include "client/core/localization/localization_extensions.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_queries.h"
#include "client/screens/content_highlight_controller.h"
#include "client/screens/currencies.h"
#include "client/screens/quest_queries.h"
#include "client/screens/reward_view_descriptions.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/ui/rect_transform.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

namespace {

const Logger Log("Qel.Lumo.Client.UI.Quests.GuiControllerQuestContentPart");

/// A card lies inside the viewport with this much to spare on each side, in world units.
constexpr float VisibilityTolerance = 0.5F;

/// A list of one kind of highlight holds this quest.
bool Holds(const NotifierProperty<Maybe<std::string>>& highlighted, const std::string& questId) {
    return highlighted.Value() == Maybe<std::string>(questId);
}

} // namespace

void GuiControllerQuestContentPart::Inject(DiContainer& container) {
    // The highlight controller is optional: this pointer may be null, and UpdateQuestsHighlights
    // then returns early.
    _contentHighlight = container.TryResolve<IContentHighlightController>();
    container.Fill(_playerManager);
}

void GuiControllerQuestContentPart::CustomInit() {
    _highlights.clear();
    _animations.clear();
    _factionColorSettings =
        Resources().GetAsset<FactionsViewDescription>(FactionsViewDescription::AddressablePath, _resourceContext);
    _settings = Resources().GetAsset<QuestSettings>(QuestSettings::AddressablePath, _resourceContext);
    _progressionViewDescription =
        Resources()
            .GetAsset<ProgressionViewDescription>(ProgressionViewDescription::AddressablePath, _resourceContext)
            .Share();

    ModelsComponentContainer& model = SubModel();
    _timer = &model.Timer("timer");
    _isActive = &model.Bool("isActive");
    _container = &model.Container("questsContainer");
    _hasQuests = &model.Bool("hasQuests");
    _questsCount = &model.Int("questsCount");
    _viewport = &model.Registry<ModelComponentRectTransform>("viewport");
    _richScroll = &model.Registry<ModelComponentRichScroll>("scroll");
    if (_timerFinishedEvent) {
        Subscriptions().Redispatch(_timer->OnCountdownFinished, *_timerFinishedEvent);
    }
    // Comes after the bindings because SetActive writes through _isActive.
    SetActive(true);
}

void GuiControllerQuestContentPart::FillQuests(const std::vector<Model::PlayerQuest>& quests, bool hasRerolls,
                                               bool hasGroupInfo) {
    // InitQuest adds one to this count for each card, so it restarts from zero here.
    _questsCount->Value.Set(0);
    _cardSubscriptions.Unsubscribe();
    // The cards go, and with them the components that their highlights and animations point at.
    _highlights.clear();
    _animations.clear();
    _container->Model.Clear();
    for (const Model::PlayerQuest& quest : quests) {
        const auto card = std::make_shared<ModelsComponentContainer>();
        InitQuest(*card, quest, hasRerolls, hasGroupInfo);
        _container->Model.Add(quest.Id(), card);
    }
    UpdateQuestsHighlights();
}

// The records go first and the card last, because the records hold raw pointers to components that
// the card owns.
void GuiControllerQuestContentPart::RemoveQuest(const Model::PlayerQuest& quest) {
    const auto isOfQuest = [&quest](const auto& entry) { return entry.first == quest.Id(); };
    std::erase_if(_highlights, isOfQuest);
    std::erase_if(_animations, isOfQuest);
    _container->Model.Remove(quest.Id());
}

// Binds the full set of keys on an empty card, including those that FillNewProgressForQuests and
// IsVisible later fetch by the same names.
void GuiControllerQuestContentPart::InitQuest(ModelsComponentContainer& card, const Model::PlayerQuest& quest,
                                              bool hasRerolls, bool hasGroupInfo) {
    const Model::QuestDescription& description = quest.Description();
    card.Text("attentionMarkerId", description.Id);
    const Model::QuestState state = quest.State();
    const bool isCompleted = state == Model::QuestState::CanCollect;
    const bool hasPremium = PlayerManagerExtensions::HasActiveSubscription(*_playerManager);
    card.Text("currentProgress", Format("{0:F0}", static_cast<double>(quest.CounterValue())));
    card.Text("totalProgress", Format("{0:F0}", static_cast<double>(description.CounterTarget)));
    card.Float("progress", quest.Progress());
    card.Bool("isCompleted", isCompleted);
    card.Bool("hasRerolls", hasRerolls);
    // A finished quest that needs a subscription can be claimed only while one is active; a
    // finished quest without that need can be claimed either way. Unfinished quests give false.
    card.Bool("canClaimBySubscription", isCompleted && (hasPremium || !description.SubscriptionRequired));
    card.Bool("isPremiumQuest", description.SubscriptionRequired);
    card.Bool("hasPremium", hasPremium);
    card.Bool("hasGroupInfo", hasGroupInfo);
    card.Bool("hasGroupInfoOrPremium", description.SubscriptionRequired || hasGroupInfo);
    // What a battle has added, until `FillNewProgressForQuests` says: nothing, so that every card binds the same keys.
    card.Bool("hasNewProgress", false);
    card.Registry<ModelComponentMinMax>("newProgress");
    card.RichAnimation("progressAnimation");
    card.RichAnimation("completeAnimation");

    const Model::QuestsManager& quests = _playerManager->PlayerState().QuestsManager;
    const Maybe<Model::PlayerQuestGroup> group = QuestsManagerExtensions::GetQuestGroup(quests, quest);
    std::string stateName = "common_state";
    // The card takes the event's look only while that event is active: an event id of `winter`
    // gives `winter_state`. No group, a group without an event or an inactive event keeps
    // `common_state`.
    if (group && group->Description().Event &&
        PlayerManagerExtensions::EventIsActive(*_playerManager, *group->Description().Event)) {
        stateName = *group->Description().Event + "_state";
    }
    card.Text("state", stateName);

    const QuestHighlights highlights{&card.Bool("newQuestHighlight"), &card.Bool("completedQuestHighlight"),
                                     &card.Bool("claimQuestHighlight")};
    // No progress animation is chosen yet; the null makes AnimateQuestsProgress skip the card
    // until FillNewProgressForQuests picks one.
    const QuestAnimations animations{&card.RichAnimation("showAnimation"), nullptr};
    // Overwrites the record of a known id in place and appends otherwise, so an id repeated in the
    // list keeps one record at its first position, pointing at the newest card.
    const auto store = [&](auto& records, const auto& record) {
        const auto found = std::ranges::find(records, quest.Id(), [](const auto& entry) { return entry.first; });
        if (found == records.end()) {
            records.emplace_back(quest.Id(), record);
        } else {
            found->second = record;
        }
    };
    store(_highlights, highlights);
    store(_animations, animations);

    const std::string text = LocalizationExtensions::GetQuestDescription(Localization(), quest);
    card.Text("description", text);
    Log.Debug("Init quest `{0}`. With state: {1}. Description: {2}", quest.Id(), EnumName(state), text);

    const Maybe<Model::Faction>& faction = description.Faction;
    // Null both for a quest without a faction and for a faction that has no settings; the card
    // then takes the general quests colour.
    const FactionsViewDescription::FactionSettings* factionLook =
        faction ? _factionColorSettings.Value().TryGetFactionSettings(*faction) : nullptr;
    card.Color("color", factionLook ? factionLook->color : _settings.Value().GeneralQuestsColor);
    card.Text("groupName",
              group ? LocalizationExtensions::GetQuestGroupName(Localization(), group->QuestType()) : std::string());
    card.Registry<ModelComponentTransform>("transform");
    FillRewards(card, quest);

    // These go to _cardSubscriptions rather than Subscriptions(), so FillQuests can drop them with
    // the cards while the timer subscription from CustomInit stays.
    _cardSubscriptions.RedispatchWithArg(card.Clicked("claimButton").OnEvent, OnClaimRewardClicked, quest);
    _cardSubscriptions.RedispatchWithArg(card.Clicked("rerollButton").OnEvent, OnRerollClicked, quest);
    _cardSubscriptions.RedispatchWithArg(card.Clicked("goToButton").OnEvent, OnGoToClicked, quest);

    _hasQuests->Value.Set(true);
    _questsCount->Value.Set(_questsCount->Value.Value() + 1);
}

// Two slots of rewards and the faction experience beside them. Experience takes no slot.
void GuiControllerQuestContentPart::FillRewards(ModelsComponentContainer& card, const Model::PlayerQuest& quest) const {
    const Model::QuestDescription& description = quest.Description();
    const Model::RewardsContainer& container = description.Rewards;
    const Model::RewardThings things = container.GetAllThings();
    const auto isExperience = [](const Model::RewardThing& thing) {
        return std::holds_alternative<Model::RewardThingFactionExp>(thing);
    };
    // Experience is left out of the count, so two items plus experience pass. Three items log an
    // error but are still processed: the third replaces what the second slot held.
    if (std::ranges::count_if(things, [&](const auto& thing) { return !isExperience(thing); }) > 2) {
        Log.Error("Quest row supports only 2 rewards at max. QuestId: {0}", description.Id);
    }
    ModelComponentText& expAmount = card.Text("expAmount");
    ModelComponentBool& hasExp = card.Bool("hasExp");
    ModelComponentText& rewardAmount = card.Text("rewardAmount");
    ModelComponentImage& rewardIcon = card.Image("rewardIcon");
    ModelComponentText& secondRewardAmount = card.Text("secondRewardAmount");
    ModelComponentImage& secondRewardIcon = card.Image("secondRewardIcon");
    ModelComponentBool& hasSecondReward = card.Bool("hasSecondReward");
    int slot = 0;
    for (const Model::RewardThing& thing : things) {
        const std::string amount = AmountRewardResolver::Amount(thing, Localization());
        // Experience has its own text and flag; skipping the rest leaves the slot number
        // unchanged, so its place among the rewards does not matter.
        if (isExperience(thing)) {
            expAmount.Text.Set(amount);
            hasExp.Value.Set(true);
            continue;
        }
        const Sprite icon = _progressionViewDescription
                                ->GetViewDescriptionParam<ViewImageComponent>(
                                    ViewDescriptionsConstants::Parameters::ParamImage, &container, &thing)
                                .image;
        // False on the first item and true on the second, so it ends true only when the second
        // slot was filled.
        hasSecondReward.Value.Set(slot > 0);
        (slot == 0 ? rewardAmount : secondRewardAmount).Text.Set(amount);
        (slot == 0 ? rewardIcon : secondRewardIcon).Img.Set(icon);
        ++slot;
    }
}

// Each flag is written as true or false, so a call also clears highlights that have moved to
// another quest.
void GuiControllerQuestContentPart::UpdateQuestsHighlights() {
    if (!_contentHighlight) {
        return;
    }
    for (const auto& [questId, highlights] : _highlights) {
        highlights.NewHighlight->Value.Set(Holds(_contentHighlight->NewQuest(), questId));
        highlights.CompletedHighlight->Value.Set(Holds(_contentHighlight->CompletedQuest(), questId));
        highlights.Claim->Value.Set(Holds(_contentHighlight->ClaimQuest(), questId));
    }
}

void GuiControllerQuestContentPart::FillNewProgressForQuests(
    const std::vector<ChangedQuestsTracker::ChangedQuestInfo>& changedQuests) {
    for (const ChangedQuestsTracker::ChangedQuestInfo& changed : changedQuests) {
        ModelsComponentContainer* card = CardOf(changed.Id());
        if (!card) {
            continue;
        }
        const bool isCompleted = changed.Quest.State() == Model::QuestState::CanCollect;
        // A quest that has become collectable does not report new progress; it gets the complete
        // animation below instead.
        card->Get<ModelComponentBool>("hasNewProgress").Value.Set(!isCompleted);
        auto& range = card->Get<ModelComponentMinMax>("newProgress");
        range.Min.Set(changed.OldProgress);
        range.Max.Set(changed.NewProgress);
        // Rewinds the bar that InitQuest set from the quest's own progress: for a change from 0.2
        // to 0.5 it starts at 0.2, while the range holds both ends.
        card->Get<ModelComponentFloat>("progress").Value.Set(changed.OldProgress);
        auto& progress = card->Get<ModelComponentRichAnimation>("progressAnimation");
        auto& complete = card->Get<ModelComponentRichAnimation>("completeAnimation");
        for (auto& [questId, animations] : _animations) {
            if (questId == changed.Id()) {
                animations.progress = isCompleted ? &complete : &progress;
            }
        }
    }
}

// Null when the id has no card. The container keeps ownership, so the pointer is good only until
// that card is removed or the list is refilled.
ModelsComponentContainer* GuiControllerQuestContentPart::CardOf(const std::string& questId) const {
    return _container->Model.GetSafe(questId).get();
}

// True only when the whole card lies within the viewport, give or take the tolerance; a card cut
// off further counts as not visible. A missing card, target, viewport or rectangle also gives
// false.
bool GuiControllerQuestContentPart::IsVisible(const std::string& questId) const {
    const ModelsComponentContainer* card = CardOf(questId);
    const Ref<SceneObject>& target =
        card ? card->Get<ModelComponentTransform>("transform").Target.Value() : Ref<SceneObject>();
    const Ref<RectTransform>& viewport = _viewport->Value.Value();
    if (!target || !viewport) {
        return false;
    }
    const auto* rect = target->Find<RectTransform>();
    if (!rect) {
        return false;
    }
    const std::array<Vector3, 4> area = viewport->WorldCorners();
    // Corners 0 and 2 are used as opposite ones, and min and max make their order irrelevant. For
    // x values 0 and 10 the card may reach from -0.5 to 10.5.
    const float left = std::min(area[0].x, area[2].x) - VisibilityTolerance;
    const float right = std::max(area[0].x, area[2].x) + VisibilityTolerance;
    const float bottom = std::min(area[0].y, area[2].y) - VisibilityTolerance;
    const float top = std::max(area[0].y, area[2].y) + VisibilityTolerance;
    return std::ranges::all_of(rect->WorldCorners(), [&](const Vector3& corner) {
        return corner.x >= left && corner.x <= right && corner.y >= bottom && corner.y <= top;
    });
}

void GuiControllerQuestContentPart::PrepareQuestsAppearance() {
    for (const auto& [questId, animations] : _animations) {
        animations.show->PrepareAnimation();
    }
}

Routine GuiControllerQuestContentPart::AnimateQuestsAppearance() {
    // The loop walks a copy because the routine is suspended between cards, and _animations may be
    // changed meanwhile.
    for (const auto& [questId, animations] : std::vector(_animations)) {
        Routine played = animations.show->Play();
        if (IsVisible(questId)) {
            co_yield std::move(played);
        } else {
            // A card out of view is asked to complete at once and nothing is yielded for it, so
            // the sequence waits only on visible cards.
            animations.show->CompleteAnimationRequest.Dispatch(this);
        }
    }
}

Routine GuiControllerQuestContentPart::AnimateQuestsProgress() {
    for (const auto& [questId, animations] : std::vector(_animations)) {
        if (!animations.progress) {
            continue;
        }
        // A card out of view is scrolled to first, and the scroll is yielded before the animation.
        // Without a scene object the scroll is skipped and the animation still plays.
        if (!IsVisible(questId)) {
            const Ref<SceneObject>& target = CardOf(questId)->Get<ModelComponentTransform>("transform").Target.Value();
            if (target) {
                co_yield _richScroll->MakeLast(Ref<RectTransform>(target->Find<RectTransform>()));
            }
        }
        co_yield animations.progress->Play();
    }
}

void GuiControllerQuestRerollConfirmationPopUp::CustomInit() {
    Subscriptions().Redispatch(ViewModel().Clicked("confirmButton").OnEvent, OnRerollButtonClicked);
    Subscriptions().Redispatch(ViewModel().Clicked("cancelButton").OnEvent, OnCancelButtonClicked);
    // Both setters below write through these pointers, so they may be called only after this
    // method has run.
    _rerollsLeftDescription = &ViewModel().Text("rerollsLeftDescription");
    _rerollsLeftAmount = &ViewModel().Text("rerollsLeftAmount");
}

void GuiControllerQuestRerollConfirmationPopUp::SetRerollsLeftDescriptionKey(const std::string& localizationKey) {
    _rerollsLeftDescription->Text.Set(Localization().GetTranslate(localizationKey));
}

void GuiControllerQuestRerollConfirmationPopUp::SetRerollsLeftAmount(int amount) {
    _rerollsLeftAmount->Text.Set(ToText(amount));
}

} // namespace Qel::Lumo::Client
