/*
 * Wires the quest box: clicks on the box and on the main quest are forwarded as they are, and the
 * card's go-to and claim buttons are folded into the main quest click. The highlight follows the
 * menu tab of the optional highlight controller.
 */
#include "client/lobby/main/quests_widget.h"

#include "client/screens/content_highlight_controller.h"
#include "client/screens/quest_content_part.h"

namespace Qel::Lumo::Client {

void GuiControllerQuestsWidget::Inject(DiContainer& container) {
    _highlightController = container.TryResolve<IContentHighlightController>();
}

void GuiControllerQuestsWidget::CustomInit() {
    Subscriptions().Redispatch(SubModel().Clicked("button").OnEvent, OnQuestsClick);
    Subscriptions().Redispatch(SubModel().Clicked("mainQuestButton").OnEvent, OnMainQuestClick);
    _questContentPart = &AddSubController("questsPart", std::make_shared<GuiControllerQuestContentPart>());
    // The card's own buttons take the click that the card would have had: they lead where the main quest does.
    for (QuestEvent* button : {&_questContentPart->OnGoToClicked, &_questContentPart->OnClaimRewardClicked}) {
        Subscriptions().ListenEvent(*button, [this] { OnMainQuestClick.Dispatch(this); });
    }
    _isHighlighted = &SubModel().Bool("isHighlighted");
    if (_highlightController) {
        NotifierProperty<Maybe<LobbyMenuTab>>& menuTab = _highlightController->MenuTab();
        // The captured reference is to the controller's own property, not to a local, so it
        // outlives this method but not the controller.
        const auto update = [this, &menuTab] {
            _isHighlighted->Value.Set(TabHighlightHelper::IsHighlighted(LobbyMenuTab::Quests, menuTab.Value()));
        };
        Subscriptions().ListenEvent(menuTab.OnValueChanged, update);
        // The listener hears only later changes; this call shows the target already set.
        update();
    }
}

} // namespace Qel::Lumo::Client
