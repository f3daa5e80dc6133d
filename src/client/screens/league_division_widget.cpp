/*
 * Shows a league division with its row of marks, and a waiting screen that puts this widget beside
 * a running count of seconds. CustomInit binds the model parts that the setters write through, so
 * it has to run before them. SetMarks and SetMarksInNewContainer each rebuild one row, after which
 * InitMark and the animation routines reach its slots by index. The two rows are separate, and
 * `isNewContainer` picks between them.
 */
#include "client/screens/league_division_widget.h"

#include "base/clock.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/resources_aggregator.h"

namespace Qel::Lumo::Client {

// Until this has run the pointers are null. SetMarksInternal calls SetWin right after registering
// a mark, so the binding must be done by the time registration returns.
void GuiControllerLeagueMark::CustomInit() {
    _win = &SubModel().Bool("win");
    _defeat = &SubModel().Bool("defeat");
    _newOneAnimation = &SubModel().RichAnimation("newOneAnimation");
    _loseOneAnimation = &SubModel().RichAnimation("loseOneAnimation");
    _emptyAnimation = &SubModel().RichAnimation("emptyAnimation");
}

void GuiLeagueDivisionWidget::CustomInit() {
    // The constructor without an id leaves _parentContainer null, so this test also guards the
    // dereference below.
    if (!_id.empty()) {
        _parentContainer->SubContainer(_id, Model().ComponentContainer.Value());
    }
    ModelsComponentContainer& model = SubModel();
    _currentDivisionText = &model.Text("currentDivisionText");
    _currentDivisionImage = &model.Image("currentDivisionImage");
    _marksContainer = &model.Container("marksContainer");
    _newDivisionText = &model.Text("newDivisionText");
    _newDivisionImage = &model.Image("newDivisionImage");
    _newMarksContainer = &model.Container("newMarksContainer");
    _settings = Resources().GetAsset<GuiLeaguesSettings>(GuiLeaguesSettings::AddressablePath, _resourceContext);
}

// A league without a picture of its own shows none.
Sprite GuiLeagueDivisionWidget::IconOf(const Model::LeaguesPlayerTrait::PlayerDivision& division) const {
    // Looked up by league, so the divisions of one league share a picture.
    return FindBy(_settings.Value().Icons(), division.Division.LeagueId.Value).GetOrElse(Sprite());
}

void GuiLeagueDivisionWidget::SetDivision(const Model::LeaguesPlayerTrait::PlayerDivision& division) {
    _currentDivisionText->Text.Set(LocalizationExtensions::GetDivisionName(Localization(), division.Division));
    _currentDivisionImage->Img.Set(IconOf(division));
    // MarksCount sets how many slots there are and DivisionMarks how many are filled. The count
    // must not be negative, as the cast would wrap it to a huge number of slots.
    SetMarks(division.DivisionMarks, static_cast<std::uint32_t>(division.Division.MarksCount));
}

// Leaves the second row of marks as it was; SetMarksInNewContainer fills that separately.
void GuiLeagueDivisionWidget::SetNewDivision(const Model::LeaguesPlayerTrait::PlayerDivision& division) {
    _newDivisionText->Text.Set(LocalizationExtensions::GetDivisionName(Localization(), division.Division));
    _newDivisionImage->Img.Set(IconOf(division));
}

void GuiLeagueDivisionWidget::SetMarks(int currentMarks, std::uint32_t totalMarks) {
    SetMarksInternal(currentMarks, totalMarks, _marks, *_marksContainer);
}

void GuiLeagueDivisionWidget::SetMarksInNewContainer(int currentMarks, std::uint32_t totalMarks) {
    SetMarksInternal(currentMarks, totalMarks, _newMarks, *_newMarksContainer);
}

void GuiLeagueDivisionWidget::SetMarksInternal(int currentMarks, std::uint32_t totalMarks,
                                               std::vector<GuiControllerLeagueMark*>& list,
                                               ModelComponentDictionaryComponentsContainer& container) {
    // The list and the container are emptied together and refilled in the same order, so a slot's
    // index in the list matches its key in the model. The list only points at marks; ownership
    // goes to the registration through the shared pointer.
    list.clear();
    container.Model.Clear();
    for (std::uint32_t index = 0; index < totalMarks; ++index) {
        auto& mark = RegistryInnerController(std::make_shared<GuiControllerLeagueMark>());
        // With 2 marks of 5, slots 0 and 1 are won and 2 to 4 are not. The index is widened to a
        // signed type because an unsigned comparison would turn a negative currentMarks into a
        // large number and fill every slot.
        mark.SetWin(static_cast<std::int64_t>(index) < currentMarks);
        mark.SetLose(false);
        container.Model.Add(ToText(index), mark.Model().ComponentContainer.Value());
        list.push_back(&mark);
    }
}

void GuiLeagueDivisionWidget::InitMark(int markIndex, bool isWin, bool isLose) {
    // Works on the current row only. Unlike the animation routines, it throws std::out_of_range
    // for a slot that isn't there; a negative index becomes a huge one and throws too.
    GuiControllerLeagueMark& mark = *_marks.at(static_cast<std::size_t>(markIndex));
    mark.SetWin(isWin);
    mark.SetLose(isLose);
}

Routine GuiLeagueDivisionWidget::PlayNewMarkAnimation(int markIndex, bool isNewContainer) {
    return PlayMarkAnimation(markIndex, isNewContainer, MarkChange::Won);
}

Routine GuiLeagueDivisionWidget::PlayLoseMarkAnimation(int markIndex, bool isNewContainer) {
    return PlayMarkAnimation(markIndex, isNewContainer, MarkChange::Lost);
}

Routine GuiLeagueDivisionWidget::PlayEmptyMarkAnimation(int markIndex, bool isNewContainer) {
    return PlayMarkAnimation(markIndex, isNewContainer, MarkChange::Kept);
}

Routine GuiLeagueDivisionWidget::PlayMarkAnimation(int markIndex, bool isNewContainer, MarkChange change) {
    const std::vector<GuiControllerLeagueMark*>& list = isNewContainer ? _newMarks : _marks;
    // std::ssize is signed, so the comparison with an int index stays exact. A row not yet filled
    // by its setter has size 0 and ends here for every index.
    if (markIndex < 0 || markIndex >= std::ssize(list)) {
        co_return;
    }
    GuiControllerLeagueMark& mark = *list[static_cast<std::size_t>(markIndex)];
    // Both flags are written before the animation is played, clearing whatever the slot showed
    // earlier: Won gives win without defeat, Lost the reverse, and Kept neither.
    mark.SetWin(change == MarkChange::Won);
    mark.SetLose(change == MarkChange::Lost);
    ModelComponentRichAnimation& animation = change == MarkChange::Won    ? mark.NewOneAnimation()
                                             : change == MarkChange::Lost ? mark.LoseOneAnimation()
                                                                          : mark.EmptyAnimation();
    co_yield animation.Play();
}

void GuiLeaguesWaitPlayerInMatchMakingScreen::CustomInit() {
    _waitingText = &ViewModel().Text("waitText");
    _backButtonState = &ViewModel().Bool("hasBackButton");
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    // The widget takes its own copy of the resource context here, so SetResourceContext has to be
    // called before this; a later call doesn't reach the widget.
    _divisionWidget =
        &controllers.RegistryComponent("divisionWidget", std::make_shared<GuiLeagueDivisionWidget>(_resourceContext));
    // Passes clicks on to the same event that BackButtonPressed returns to callers.
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("backButton").OnClick, OnBackButtonPressed);
    Processes().Register(CountProcess());
}

// In whole seconds of real time, from 1.
Routine GuiLeaguesWaitPlayerInMatchMakingScreen::CountProcess() {
    const Stopwatch waited = Stopwatch::StartNew();
    _waitingText->Text.Set(ToText(_counter));
    while (!_stopped) {
        // Read from the stopwatch rather than summed over frames, so slow frames cause no drift.
        // At 0 seconds elapsed this gives 1, which replaces the initial 0 before the first yield.
        const int seconds = SaturatingCast(waited.Elapsed().TotalSeconds()) + 1;
        // The loop runs every frame, but the text is rebuilt only when the number changes.
        // CustomUninit ends it by setting _stopped.
        if (seconds != _counter) {
            _counter = seconds;
            _waitingText->Text.Set(ToText(seconds));
        }
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
