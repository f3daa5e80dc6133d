#pragma once

#include <deque>

#include "base/date_time.h"
#include "client/core/observables/notifier_property.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/core/utils/send_feedback_handler.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "meta_engine/server/commands.h"
#include "shared/foundation/analytics_client.h"
#include "shared/foundation/processes.h"
#include "shared/matchmaking/game_settings.h"

namespace Qel::Lumo::Client {

class IBuildInfo;
class IDateTimeProvider;
class MetaTutorialEventsAggregator;
class IGuiManager;
class IPlayerManagerHighLevel;

/// The row of stars of the rate-us question; a click on a star selects it and those before it.
class GuiRateUsStarsDashboardComponent final
    : public GuiControllerComponentBaseWithInnerControllers<ModelComponentDictionaryComponentsContainer> {
public:
    /// Makes that many stars, none selected.
    void SetupStars(int count);
    void SetSelectedStars(int count);

    NotifierProperty<int> SelectedStarsCount;

private:
    void CustomUninit() override { ClearStars(); }
    void ClearStars();

    OrderedMap<std::string, GuiComponentButton*> _stars;
    SubscribeAggregator _starSubscriptions;
};

/// Asks the player how much they like the game, or to be asked later.
class GuiControllerRateUsDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    static constexpr int TotalStars = 5;

    GuiRateUsStarsDashboardComponent& Stars() const { return *_stars; }
    void SetSelectedStars(int count) { _stars->SetSelectedStars(count); }
    /// Whole seconds.
    int TimeSinceOpening() const;
    bool IsSubmitEnabled() const;

    GameEvent<> OnClickSubmit;
    GameEvent<> OnClickLater;

private:
    void CustomInit() override;

    GuiRateUsStarsDashboardComponent* _stars = nullptr;
    GuiComponentButton* _buttonSubmit = nullptr;
    GuiComponentButton* _buttonLater = nullptr;
    DateTime _timeOpen;
};

/// A few words from a player who did not like the game much.
class GuiControllerFeedbackDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GameEvent<GameEventSimpleArg<std::string>> OnClickSubmit;

private:
    void CustomInit() override;

    GuiComponentButton* _buttonClose = nullptr;
    GuiComponentButton* _buttonSubmit = nullptr;
    ModelTextInputComponent* _feedbackModel = nullptr;
    ModelComponentText* _feedbackText = nullptr;
};

class GuiControllerRateUsThanksDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GameEvent<> OnClickOk;

private:
    void CustomInit() override;

    GuiComponentButton* _buttonOk = nullptr;
};

/// The store page of one platform, as the server environment lists it.
struct RateUsStorePage {
    std::string platform;
    Maybe<std::string> link;
};

/// Asks for a rating once enough battles and time have passed since the last question; high marks lead to the
/// store, low ones to a letter.
class RateUsManager final : public IDisposable {
public:
    static constexpr int PositiveFeedbackStarsRate = 4;

    struct Services {
        IGuiManager& guiManager;
        IPlayerManagerHighLevel& playerManager;
        Analytics::Client::IAnalyticsClient& analyticsClient;
        const IDateTimeProvider& dateTimeProvider;
        IUrlOpener& urlOpener;
        const IGameSettings& gameSettings;
        const IBuildInfo& buildInfo;
        IProcessAggregatorsFactory& processes;
        /// Tells when the main screen has shown its own pop-ups.
        MetaTutorialEventsAggregator& screenEvents;
    };

    /// `platforms` is the environment's list of platforms, empty when it has none.
    RateUsManager(Services services, std::vector<RateUsStorePage> platforms, std::string feedbackAddress);

    /// Called once each time the lobby is entered. The question waits until the main screen has shown its own pop-ups,
    /// so that it covers none of them.
    void TryShow();
    void Dispose() override;

    GuiControllerRateUsDialog* RateUsDialog() const { return _rateUsDialog.get(); }
    GuiControllerFeedbackDialog* FeedbackDialog() const { return _feedbackDialog.get(); }
    GuiControllerRateUsThanksDialog* ThanksDialog() const { return _rateUsThanksDialog.get(); }

private:
    bool ShouldShow() const;
    /// Neither waited for nor refused: the command goes once the facade is free.
    void Execute(Engine::AnyCommand command);
    Routine SendCommands();
    void Show();
    void HandleLater();
    void HandleSubmit();
    void ReportClose(const std::string& result) const;
    void OpenFeedbackDialog();
    void HandleFeedback(const std::string& text);
    void OpenThanksDialog();
    void OpenStorePage() const;
    void CloseRateUsDialog();
    void CloseFeedbackDialog();
    void CloseThanksDialog();

    Services _services;
    std::vector<RateUsStorePage> _platforms;
    SendFeedbackHandler _feedbackMailer;
    SubscribeAggregator _dialogSubscriber;
    std::shared_ptr<GuiControllerRateUsDialog> _rateUsDialog;
    std::shared_ptr<GuiControllerRateUsThanksDialog> _rateUsThanksDialog;
    std::shared_ptr<GuiControllerFeedbackDialog> _feedbackDialog;
    std::unique_ptr<IProcessAggregator> _processes;
    std::deque<Engine::AnyCommand> _commands;
    RoutineHandle _sender;
    Subscription _mainScreenOpen;
    bool _isMainScreenSettled = false;
    bool _isShowPending = false;
};

} // namespace Qel::Lumo::Client
