/*
 * Decides when to ask for a rating and runs the chain of dialogs that follows. `TryShow` checks
 * the conditions and either opens the question or leaves it pending until the main screen reports
 * that it is open. The answer leads to the thanks dialog, through the feedback dialog for low
 * marks and together with the store page for high ones. Commands to the player's state go through
 * a queue that one routine empties in order, so the dialogs never wait for them. The three dialogs
 * share one subscriber, so one must be closed before the next is opened.
 */
#include "client/lobby/main/rate_us.h"

#include "base/clock.h"
#include "client/core/events/meta_tutorial_events.h"
#include "client/core/settings/game_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/change_nickname_controller.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_queries.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.RateUs.RateUsManager");

} // namespace

// Can be called again: the count goes back to 0 and the old stars are removed before new ones are
// made.
void GuiRateUsStarsDashboardComponent::SetupStars(int count) {
    SelectedStarsCount.Set(0);
    ClearStars();
    for (int index = 0; index < count; ++index) {
        const std::string key = ToText(index);
        const SharedModels entry = ModelComponentDictionaryComponentsContainer::NewItem();
        auto& star = RegistryInnerController(std::make_shared<GuiComponentButton>("button", *entry));
        // The question opens with all stars selected, so lowering the rating means clicking a star
        // that is already selected.
        star.CanClickAtSelection = true;
        _stars.Add(key, &star);
        // The index counts from 0 and the rating from 1: a click on the star with index 2 selects
        // three stars.
        _starSubscriptions.ListenEvent(star.OnClick, [this, index] { SetSelectedStars(index + 1); });
        Model().Model.Add(key, entry);
    }
}

void GuiRateUsStarsDashboardComponent::ClearStars() {
    _starSubscriptions.Unsubscribe();
    // The map is emptied before the controllers go, so `_stars` never holds a pointer to a removed
    // star.
    for (const auto& [key, star] : std::exchange(_stars, {})) {
        RemoveInnerController(*star);
    }
    Model().Model.Clear();
}

void GuiRateUsStarsDashboardComponent::SetSelectedStars(int count) {
    SelectedStarsCount.Set(count);
    int index = 0;
    for (const auto& [key, star] : _stars) {
        // With a count of 3 the indices 0, 1 and 2 are selected and 3 and 4 are not. This relies
        // on `_stars` being walked from the first star to the last.
        star->SetSelect(index++ < count);
    }
}

void GuiControllerRateUsDialog::CustomInit() {
    _timeOpen = Clock::UtcNow();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _stars = &controllers.Registry<GuiRateUsStarsDashboardComponent>("stars");
    _stars->SetupStars(TotalStars);
    _buttonSubmit = &controllers.Registry<GuiComponentButton>("buttonSubmit");
    _buttonLater = &controllers.Registry<GuiComponentButton>("buttonLater");
    Subscriptions().Redispatch(_buttonSubmit->OnClick, OnClickSubmit);
    Subscriptions().Redispatch(_buttonLater->OnClick, OnClickLater);
    // The listener below hears only changes, so the button's first state is set by hand: no star
    // is selected yet, and it starts disabled.
    _buttonSubmit->SetDisable(_stars->SelectedStarsCount.Value() < 1);
    Subscriptions().ListenEvent(_stars->SelectedStarsCount.OnValueChanged, [this](const GenericEventArg<int>& count) {
        _buttonSubmit->SetDisable(count.Value < 1);
    });
}

int GuiControllerRateUsDialog::TimeSinceOpening() const {
    // The fraction is cut off: 59.9 seconds count as 59.
    return static_cast<int>((Clock::UtcNow() - _timeOpen).TotalSeconds());
}

bool GuiControllerRateUsDialog::IsSubmitEnabled() const {
    return _stars->SelectedStarsCount.Value() >= 1;
}

void GuiControllerFeedbackDialog::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _feedbackModel = &ViewModel().Registry<ModelTextInputComponent>("feedbackInput");
    _feedbackText = &ViewModel().Text("feedbackText");
    _buttonSubmit = &controllers.Registry<GuiComponentButton>("buttonSubmit");
    _buttonClose = &controllers.Registry<GuiComponentButton>("buttonClose");
    // The typed text arrives as an intent and is written to both models here, the input's own and
    // the separate text.
    Subscriptions().ListenEvent(_feedbackModel->IntentTextChange, [this](const GameEventSimpleArg<std::string>& text) {
        _feedbackModel->Text.Set(text.Value);
        _feedbackText->Text.Set(text.Value);
    });
    Subscriptions().ListenEvent(_buttonSubmit->OnClick,
                                [this] { OnClickSubmit.Dispatch(this, _feedbackModel->Text.Value().GetOrElse("")); });
    Subscriptions().Redispatch(_buttonClose->OnClick, OnCloseClick);
}

void GuiControllerRateUsThanksDialog::CustomInit() {
    _buttonOk = &CreateDefaultInnerController().Registry<GuiComponentButton>("buttonOk");
    Subscriptions().Redispatch(_buttonOk->OnClick, OnClickOk);
}

// `Services` holds references, so what they refer to must outlive the manager.
RateUsManager::RateUsManager(Services services, std::vector<RateUsStorePage> platforms, std::string feedbackAddress)
    : _services(services), _platforms(std::move(platforms)),
      _feedbackMailer(services.urlOpener, std::move(feedbackAddress)), _processes(services.processes.Create()) {
    _mainScreenOpen = services.screenEvents.OnMainScreenOpen.Subscribe([this] {
        // Stays true from here on: a later `TryShow` opens the question at once.
        _isMainScreenSettled = true;
        // Taking the flag back as it is read makes one pending request open one dialog, however
        // often the main screen opens.
        if (std::exchange(_isShowPending, false)) {
            Show();
        }
    });
}

// The first question depends on battles alone. A repeated one needs both enough further battles
// and enough time, and a value that was not recorded skips its check. Were the last question at 20
// battles and the setting 10, then 29 battles would refuse and 30 would pass.
bool RateUsManager::ShouldShow() const {
    const Model::LumoPlayer& player = _services.playerManager.PlayerState();
    if (player.RateUs.Completed()) {
        return false;
    }
    const int battles = player.BattlesCount();
    const auto& settings = PlayerManagerExtensions::Config(_services.playerManager).TypedSettings;
    if (player.RateUs.ShowCount() == 0) {
        return battles >= settings.RateUsFirstShowBattles;
    }
    if (const Maybe<int> lastBattles = player.RateUs.ShowLastBattlesCount();
        lastBattles && battles < *lastBattles + settings.RateUsRepeatedShowBattles) {
        return false;
    }
    if (const Maybe<DateTime> lastTime = player.RateUs.ShowLastTime();
        lastTime && _services.dateTimeProvider.Now() < *lastTime + settings.RateUsRepeatedShowDelay) {
        return false;
    }
    return true;
}

void RateUsManager::TryShow() {
    if (!ShouldShow()) {
        return;
    }
    if (_isMainScreenSettled) {
        Show();
    } else {
        // The conditions are not checked again when the main screen opens; the decision made here
        // holds.
        _isShowPending = true;
    }
}

void RateUsManager::Execute(Engine::AnyCommand command) {
    _commands.push_back(std::move(command));
    // One sender at a time keeps the commands in order. A running one finds the new command by
    // itself, since it loops until the queue is empty; only a finished one has to be replaced.
    if (!_sender || _sender->IsCompleted()) {
        _sender = _processes->Register(SendCommands());
    }
}

// The lobby's entry runs tasks of its own (migrations, level-ups, rewards claimed while away) one after another.
Routine RateUsManager::SendCommands() {
    while (!_commands.empty()) {
        // Waited for anew before each command, as other tasks may take the facade in between.
        co_yield PlayerManagerExtensions::WaitForTurn(_services.playerManager);
        Engine::AnyCommand command = std::move(_commands.front());
        _commands.pop_front();
        // The facade shows its own dialogs for a failure; the question goes on regardless.
        co_yield WaitWithRoutine(_services.playerManager.ExecuteCommand(std::move(command)));
    }
}

void RateUsManager::Show() {
    // Queued when the question is shown, not when it is answered, so it goes out whatever the
    // player does next.
    Execute(Model::RateUsIncCommand{});
    _rateUsDialog = _services.guiManager.CreateDialog<GuiControllerRateUsDialog>(
        GuiMap::RateUsDialog, ShowDialogOptions::ModalDialog, ResourcesContextsMap::CommonUi);
    // Starts from the full rating, which also enables the submit button through the count's
    // listener.
    _rateUsDialog->SetSelectedStars(GuiControllerRateUsDialog::TotalStars);
    _dialogSubscriber.ListenEvent(_rateUsDialog->OnClickLater, [this] { HandleLater(); });
    _dialogSubscriber.ListenEvent(_rateUsDialog->OnClickSubmit, [this] { HandleSubmit(); });
}

void RateUsManager::HandleLater() {
    // Must come before the close, which drops the dialog that the report reads its time from.
    ReportClose("later");
    CloseRateUsDialog();
}

void RateUsManager::HandleSubmit() {
    // Queued for any number of stars; `HandleLater` does not queue it.
    Execute(Model::RateUsCompleteCommand{});
    // Read before the close below, after which the dialog is gone.
    const int stars = _rateUsDialog->Stars().SelectedStarsCount.Value();
    ReportClose(Format("rate{0}", stars));
    CloseRateUsDialog();
    // With the limit at 4, three stars lead to the feedback dialog and four to the thanks and the
    // store.
    if (stars < PositiveFeedbackStarsRate) {
        OpenFeedbackDialog();
    } else {
        OpenThanksDialog();
        OpenStorePage();
    }
}

void RateUsManager::ReportClose(const std::string& result) const {
    _services.analyticsClient.CreateEvent("window_result")
        ->Set("window", std::string(GuiMap::RateUsDialog))
        .Set("time_spend", _rateUsDialog->TimeSinceOpening())
        .Set("result", result)
        .Complete();
    // Flushed here, before `HandleSubmit` may open the store page.
    _services.analyticsClient.Flush();
}

void RateUsManager::OpenFeedbackDialog() {
    _feedbackDialog = _services.guiManager.CreateDialog<GuiControllerFeedbackDialog>(
        GuiMap::FeedbackDialog, ShowDialogOptions::ModalDialog, ResourcesContextsMap::CommonUi);
    // Closing without a letter still ends in the thanks dialog, as sending one does.
    _dialogSubscriber.ListenEvent(_feedbackDialog->OnCloseClick, [this] {
        CloseFeedbackDialog();
        OpenThanksDialog();
    });
    _dialogSubscriber.ListenEvent(_feedbackDialog->OnClickSubmit,
                                  [this](const GameEventSimpleArg<std::string>& text) { HandleFeedback(text.Value); });
}

void RateUsManager::HandleFeedback(const std::string& text) {
    // The player's details go first, then the text on lines of its own.
    const std::string body = PlayerInfoUtils::FillPlayerInfo(*_services.playerManager.SharedPlayerState(),
                                                             _services.gameSettings, _services.buildInfo) +
                             "\n" + text + "\n";
    _feedbackMailer.SendEmail(body);
    CloseFeedbackDialog();
    OpenThanksDialog();
}

void RateUsManager::OpenThanksDialog() {
    _rateUsThanksDialog = _services.guiManager.CreateDialog<GuiControllerRateUsThanksDialog>(
        GuiMap::RateUsThanksDialog, ShowDialogOptions::ModalDialog, ResourcesContextsMap::CommonUi);
    _dialogSubscriber.ListenEvent(_rateUsThanksDialog->OnClickOk, [this] { CloseThanksDialog(); });
}

void RateUsManager::OpenStorePage() const {
    if (_platforms.empty()) {
        Log.Error("_environmentSettings.platforms is null");
        return;
    }
    const std::string_view platform = ClientSettings::GetCurrentPlatformId();
    // A platform missing from the list is logged as an error; one that is listed without a link is
    // passed over silently.
    const auto found = std::ranges::find(_platforms, platform, &RateUsStorePage::platform);
    if (found == _platforms.end()) {
        Log.Error("{0}. Not found platform settings. Platform: '{1}'", "Qel.Lumo.Client.RateUs.RateUsManager",
                  platform);
        return;
    }
    if (found->link) {
        _services.urlOpener.Open(*found->link);
    }
}

void RateUsManager::CloseRateUsDialog() {
    // Drops the listeners of all three dialogs, not just this one's. Opening the next dialog
    // before this call would leave its buttons without an effect.
    _dialogSubscriber.Unsubscribe();
    if (_rateUsDialog) {
        // The member is emptied before the dialog closes, so a second call finds nothing to close.
        std::exchange(_rateUsDialog, nullptr)->Close();
    }
}

void RateUsManager::CloseFeedbackDialog() {
    _dialogSubscriber.Unsubscribe();
    if (_feedbackDialog) {
        std::exchange(_feedbackDialog, nullptr)->Close();
    }
}

void RateUsManager::CloseThanksDialog() {
    _dialogSubscriber.Unsubscribe();
    if (_rateUsThanksDialog) {
        std::exchange(_rateUsThanksDialog, nullptr)->Close();
    }
}

// The subscription and the pending flag go first, so that no new question can open during the
// teardown. Commands still in the queue are dropped unsent. Each close accepts a dialog that was
// never opened.
void RateUsManager::Dispose() {
    _mainScreenOpen = {};
    _isShowPending = false;
    _processes->UnInit();
    _commands.clear();
    CloseRateUsDialog();
    CloseFeedbackDialog();
    CloseThanksDialog();
}

} // namespace Qel::Lumo::Client
