#pragma once

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "client/screens/waiting_players_screen.h"
#include "meta_model/liveops/leagues.h"
#include "shared/foundation/resource_handles.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// One slot of a division's row of marks.
class GuiControllerLeagueMark final : public GuiControllerSubComponent {
public:
    void SetWin(bool isWin) { _win->Value.Set(isWin); }
    void SetLose(bool isLose) { _defeat->Value.Set(isLose); }

    ModelComponentRichAnimation& NewOneAnimation() const { return *_newOneAnimation; }
    ModelComponentRichAnimation& LoseOneAnimation() const { return *_loseOneAnimation; }
    ModelComponentRichAnimation& EmptyAnimation() const { return *_emptyAnimation; }

private:
    void CustomInit() override;

    ModelComponentBool* _win = nullptr;
    ModelComponentBool* _defeat = nullptr;
    ModelComponentRichAnimation* _newOneAnimation = nullptr;
    ModelComponentRichAnimation* _loseOneAnimation = nullptr;
    ModelComponentRichAnimation* _emptyAnimation = nullptr;
};

/// A division's name, its league's picture and a slot for each of its marks, filled for the marks held; a second
/// division beside it for the moment the division changes. Each mark can be shown won, lost or kept.
class GuiLeagueDivisionWidget final : public GuiControllerSubComponent {
public:
    /// For a widget that its owner registers.
    explicit GuiLeagueDivisionWidget(std::string resourceContext) : _resourceContext(std::move(resourceContext)) {}
    /// For one that enters its own model into the parent's under `id`.
    GuiLeagueDivisionWidget(std::string id, ModelsComponentContainer& parentContainer, std::string resourceContext)
        : _id(std::move(id)), _parentContainer(&parentContainer), _resourceContext(std::move(resourceContext)) {}

    /// Name, picture and marks.
    void SetDivision(const Model::LeaguesPlayerTrait::PlayerDivision& division);
    /// Name and picture only.
    void SetNewDivision(const Model::LeaguesPlayerTrait::PlayerDivision& division);
    void SetMarks(int currentMarks, std::uint32_t totalMarks);
    void SetMarksInNewContainer(int currentMarks, std::uint32_t totalMarks);
    void InitMark(int markIndex, bool isWin, bool isLose);

    // Each ends at once for a slot that the row does not have.
    Routine PlayNewMarkAnimation(int markIndex, bool isNewContainer);
    Routine PlayLoseMarkAnimation(int markIndex, bool isNewContainer);
    Routine PlayEmptyMarkAnimation(int markIndex, bool isNewContainer);

    std::size_t MarksCount(bool isNewContainer) const { return (isNewContainer ? _newMarks : _marks).size(); }

private:
    enum class MarkChange { Won, Lost, Kept };

    void CustomInit() override;
    void SetMarksInternal(int currentMarks, std::uint32_t totalMarks, std::vector<GuiControllerLeagueMark*>& list,
                          ModelComponentDictionaryComponentsContainer& container);
    Sprite IconOf(const Model::LeaguesPlayerTrait::PlayerDivision& division) const;
    Routine PlayMarkAnimation(int markIndex, bool isNewContainer, MarkChange change);

    std::string _id;
    ModelsComponentContainer* _parentContainer = nullptr;
    std::string _resourceContext;
    std::vector<GuiControllerLeagueMark*> _marks;
    std::vector<GuiControllerLeagueMark*> _newMarks;
    ModelComponentText* _currentDivisionText = nullptr;
    ModelComponentImage* _currentDivisionImage = nullptr;
    ModelComponentDictionaryComponentsContainer* _marksContainer = nullptr;
    ModelComponentText* _newDivisionText = nullptr;
    ModelComponentImage* _newDivisionImage = nullptr;
    ModelComponentDictionaryComponentsContainer* _newMarksContainer = nullptr;
    ResourceRequestHandle<GuiLeaguesSettings> _settings;
};

/// Counts the seconds of a search for a battle, under the player's division.
class GuiLeaguesWaitPlayerInMatchMakingScreen final : public GuiControllerShooterBase<ModelsComponentContainer>,
                                                      public IGuiViewControllerWithResourceContext,
                                                      public IGuiControllerWaitPlayersScreen {
public:
    void SetResourceContext(const std::string& resourceContext) override { _resourceContext = resourceContext; }
    GameEvent<>& BackButtonPressed() override { return OnBackButtonPressed; }
    void SetDivision(const Model::LeaguesPlayerTrait::PlayerDivision& division) {
        _divisionWidget->SetDivision(division);
    }
    void SetBackButtonState(bool isEnabled) override { _backButtonState->Value.Set(isEnabled); }

    GameEvent<> OnBackButtonPressed;

private:
    void CustomInit() override;
    void CustomUninit() override { _stopped = true; }
    Routine CountProcess();

    std::string _resourceContext = ResourcesContextsMap::Lobby;
    int _counter = 0;
    bool _stopped = false;
    ModelComponentText* _waitingText = nullptr;
    GuiLeagueDivisionWidget* _divisionWidget = nullptr;
    ModelComponentBool* _backButtonState = nullptr;
};

} // namespace Qel::Lumo::Client
