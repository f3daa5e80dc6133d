#pragma once

#include "client/gui/binding/button.h"

namespace Qel::Lumo::Client {

class GuiControllerQuestContentPart;
class IContentHighlightController;

/// The main screen's quest box: the main quest's card, and a way to all quests. It lights up while the guidance points
/// at the quests.
class GuiControllerQuestsWidget final : public GuiControllerSubComponent {
public:
    GuiControllerQuestContentPart& QuestContentPart() const { return *_questContentPart; }

    GameEvent<> OnQuestsClick;
    GameEvent<> OnMainQuestClick;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;

    IContentHighlightController* _highlightController = nullptr;
    ModelComponentBool* _isHighlighted = nullptr;
    GuiControllerQuestContentPart* _questContentPart = nullptr;
};

} // namespace Qel::Lumo::Client
