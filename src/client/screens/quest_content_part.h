#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "client/meta/changed_quests_tracker.h"
#include "meta_model/liveops/quests/player_quest.h"
#include "shared/foundation/resource_handles.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

class IContentHighlightController;
class IPlayerManagerHighLevel;
class IProgressionViewDescription;

using QuestEvent = GameEvent<GameEventSimpleArg<Model::PlayerQuest>>;

/// A list of quest cards: what each asks, how far it is, what it gives, and its claim and go-to buttons. The quests
/// screen, the main screen's quest box and a battle's results each hold one.
class GuiControllerQuestContentPart final : public GuiControllerSubComponent {
public:
    /// `timerFinishedEvent` (may be null) hears when the host's "timer" runs out.
    explicit GuiControllerQuestContentPart(std::string resourceContext = ResourcesContextsMap::Lobby,
                                           GameEvent<>* timerFinishedEvent = nullptr)
        : _resourceContext(std::move(resourceContext)), _timerFinishedEvent(timerFinishedEvent) {}

    /// Replaces every card, in the given order.
    void FillQuests(const std::vector<Model::PlayerQuest>& quests, bool hasRerolls, bool hasGroupInfo);
    void RemoveQuest(const Model::PlayerQuest& quest);
    void UpdateQuestsHighlights();
    /// Quests without a card are passed over.
    void FillNewProgressForQuests(const std::vector<ChangedQuestsTracker::ChangedQuestInfo>& changedQuests);
    void PrepareQuestsAppearance();
    Routine AnimateQuestsAppearance();
    Routine AnimateQuestsProgress();
    void SetActive(bool isActive) { _isActive->Value.Set(isActive); }
    ModelComponentTimer& Timer() const { return *_timer; }

    QuestEvent OnClaimRewardClicked;
    QuestEvent OnRerollClicked;
    QuestEvent OnGoToClicked;

private:
    struct QuestHighlights {
        ModelComponentBool* NewHighlight = nullptr;
        ModelComponentBool* CompletedHighlight = nullptr;
        ModelComponentBool* Claim = nullptr;
    };
    struct QuestAnimations {
        ModelComponentRichAnimation* show = nullptr;
        ModelComponentRichAnimation* progress = nullptr;
    };

    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override { _cardSubscriptions.Unsubscribe(); }

    void InitQuest(ModelsComponentContainer& card, const Model::PlayerQuest& quest, bool hasRerolls, bool hasGroupInfo);
    void FillRewards(ModelsComponentContainer& card, const Model::PlayerQuest& quest) const;
    bool IsVisible(const std::string& questId) const;
    ModelsComponentContainer* CardOf(const std::string& questId) const;

    std::string _resourceContext;
    GameEvent<>* _timerFinishedEvent;
    IContentHighlightController* _contentHighlight = nullptr;
    IPlayerManagerHighLevel* _playerManager = nullptr;

    ResourceRequestHandle<FactionsViewDescription> _factionColorSettings;
    ResourceRequestHandle<QuestSettings> _settings;
    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;

    /// In the order in which the quests were first shown.
    std::vector<std::pair<std::string, QuestHighlights>> _highlights;
    std::vector<std::pair<std::string, QuestAnimations>> _animations;
    SubscribeAggregator _cardSubscriptions;

    ModelComponentTimer* _timer = nullptr;
    ModelComponentBool* _isActive = nullptr;
    ModelComponentDictionaryComponentsContainer* _container = nullptr;
    ModelComponentBool* _hasQuests = nullptr;
    ModelComponentInt* _questsCount = nullptr;
    ModelComponentRectTransform* _viewport = nullptr;
    ModelComponentRichScroll* _richScroll = nullptr;
};

/// Asks before a quest is swapped for another.
class GuiControllerQuestRerollConfirmationPopUp final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetRerollsLeftDescriptionKey(const std::string& localizationKey);
    void SetRerollsLeftAmount(int amount);

    GameEvent<> OnRerollButtonClicked;
    GameEvent<> OnCancelButtonClicked;

private:
    void CustomInit() override;

    ModelComponentText* _rerollsLeftDescription = nullptr;
    ModelComponentText* _rerollsLeftAmount = nullptr;
};

} // namespace Qel::Lumo::Client
