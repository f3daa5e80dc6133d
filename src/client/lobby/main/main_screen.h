#pragma once

#include "client/core/utils/lifetime_hooks.h"
#include "client/core/utils/send_feedback_handler.h"
#include "client/gui/binding/button.h"
#include "client/gui/core/gui_controller.h"
#include "client/gui/core/gui_screens_cache.h"

namespace Qel::Lumo::Client {

class ChangeNicknameController;
class GuiControllerCurrencies;
class GuiControllerDropTeamWidget;
class GuiControllerProgressionShortWidget;
class GuiControllerQuestsWidget;
class GuiControllerWeeklyCalendarWidget;
class IPlayerIconProvider;
class IPlayerManagerHighLevel;

/// The lobby's first screen: the drop team, the progression, the currencies and the way into battle. It is made
/// once a lobby by the screens cache and hidden between uses; its state fills the widgets.
class GuiControllerMainScreen final : public GuiControllerShooterBase<ModelsComponentContainer>, public ICacheScreen {
public:
    void SetActive(bool isActive) override { _isActive->Value.Set(isActive); }

    GuiControllerProgressionShortWidget& ProgressionShortWidget() const { return *_progressionShortWidget; }
    GuiControllerDropTeamWidget& DropTeamWidget() const { return *_dropTeamWidget; }
    GuiControllerCurrencies& CurrenciesWidget() const { return *_currenciesWidget; }
    GuiControllerWeeklyCalendarWidget& WeeklyCalendarWidget() const { return *_weeklyCalendarWidget; }
    GuiControllerQuestsWidget& QuestsWidget() const { return *_questsWidget; }
    /// Disabled while the hangar cannot be reached.
    GuiComponentButton& MultiplayerButton() const { return *_multiplayerButton; }

    GameEvent<> OnMultiplayerClick;

private:
    void CustomInit() override;

    ModelComponentBool* _isActive = nullptr;
    GuiControllerProgressionShortWidget* _progressionShortWidget = nullptr;
    GuiControllerDropTeamWidget* _dropTeamWidget = nullptr;
    GuiControllerWeeklyCalendarWidget* _weeklyCalendarWidget = nullptr;
    GuiControllerQuestsWidget* _questsWidget = nullptr;
    GuiComponentButton* _multiplayerButton = nullptr;
    std::shared_ptr<GuiControllerCurrencies> _currenciesWidget;
};

/// The player's nickname, tag and subscription, inside the player panel.
class GuiControllerPlayerInfoWidget final : public GuiControllerSubComponent {
public:
    /// An empty nickname shows no letter.
    void SetPlayerNick(const std::string& nick);
    /// "#" and the first eight characters of the id.
    void SetTag(const std::string& id);
    void SetSubscription(const std::string& subscriptionId);

    GameEvent<> OnClick;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;

    IPlayerIconProvider* _iconProvider = nullptr;
    ModelComponentText* _nickname = nullptr;
    ModelComponentText* _nicknameLetter = nullptr;
    ModelComponentText* _tag = nullptr;
    ModelComponentText* _subscription = nullptr;
    ModelComponentColor* _icon = nullptr;
};

/// The strip at the top of the lobby with who the player is, and the settings and feedback buttons.
class GuiControllerPlayerPanel final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    GuiControllerPlayerInfoWidget& PlayerInfoWidget() const { return *_playerInfoWidget; }

    GameEvent<> OnClickSettings;
    GameEvent<> OnClickFeedback;

private:
    void CustomInit() override;

    GuiControllerPlayerInfoWidget* _playerInfoWidget = nullptr;
};

/// Opens, fills and closes the player panel for the lobby's states. `Show` while it is open does nothing.
class ILobbyPlayerPanel {
public:
    virtual ~ILobbyPlayerPanel() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class LobbyPlayerPanelService final : public ILobbyPlayerPanel, public IDisposable {
public:
    LobbyPlayerPanelService(IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager,
                            ChangeNicknameController& changeNicknameController, IUrlOpener& urlOpener,
                            std::string feedbackAddress)
        : _playerManager(playerManager), _changeNicknameController(changeNicknameController),
          _feedbackHandler(urlOpener, std::move(feedbackAddress)), _guiManager(guiManager) {}

    void Show() override;
    void Hide() override { Close(); }
    void Dispose() override { Close(); }

    /// Null while it is closed.
    GuiControllerPlayerPanel* Panel() const { return _playerPanel.get(); }

private:
    void Close();
    void UpdatePlayerInfo();
    void HandlePlayerInfoClick();

    IPlayerManagerHighLevel& _playerManager;
    ChangeNicknameController& _changeNicknameController;
    SendFeedbackHandler _feedbackHandler;
    SubscribeAggregator _subscribeAggregator;
    EventSubscription _nickChanged;
    bool _feedbackInit = false;
    IGuiManager& _guiManager;
    std::shared_ptr<GuiControllerPlayerPanel> _playerPanel;
};

namespace MainScreenExtensions {

/// "#" and at most the first eight characters of the id.
std::string Tag(std::string_view id);
/// The first character of the nickname; nothing for an empty one.
std::string FirstLetter(std::string_view nick);
/// The id of the description of the player's active subscription's tier; empty without one.
std::string ActiveSubscriptionId(const IPlayerManagerHighLevel& playerManager);

} // namespace MainScreenExtensions

} // namespace Qel::Lumo::Client
