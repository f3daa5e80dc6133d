/*
 * Declares the lobby state behind the settings screen. It overrides the enter and exit hooks of
 * BaseLobbyState and gives each kind of change its own handler. The state shares ownership of the
 * screen and its two dialogs and lends them out as raw pointers. Stored resolutions let one
 * handler pick up what another left.
 */
#pragma once

#include <vector>

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/settings/player_settings.h"
#include "client/lobby/flow/lobby_screen_state.h"

namespace Qel::Lumo::Shared {
class ISoundService;
}

namespace Qel::Lumo::Client {

// Forward declarations are enough here, since references and shared pointers can name incomplete
// types. Code that calls into these classes has to include their own headers.
class GuiControllerChangeLanguageDialog;
class GuiControllerConfirmationSettingsDialog;
class GuiControllerSettingsScreen;
class IContentHighlightController;
class IPlayerManagerHighLevel;

/// The lobby's settings: it applies and stores each change the player makes on the screen, and reports it. A new
/// screen resolution is kept only once the player confirms it.
class ScreenSettingsState final : public BaseLobbyState {
public:
    ScreenSettingsState(ApplicationContainer& app, DiContainer& lobby);

    /// Null while the state is not entered.
    GuiControllerSettingsScreen* Screen() const { return _screen.get(); }
    // Borrowed pointers: the state's shared pointer keeps the object alive, so a caller tests for
    // null and does not hold on to the result.
    GuiControllerChangeLanguageDialog* ChangeLanguageDialog() const { return _changeLanguageDialog.get(); }
    GuiControllerConfirmationSettingsDialog* ConfirmationDialog() const { return _confirmationDialog.get(); }

private:
    void CustomEnter() override;
    void CustomExit() override;

    Resolution CurrentResolution() const;
    void UpdateBackHighlight() const;
    void ShowCurrentResolution();
    Routine FollowScreenProcess();
    void RequestResolution(Resolution resolution) const;

    void HandleVolume(float volume);
    void HandleFullScreenClick();
    void HandleSensitivity(float sensitivity);
    void HandleResolution(Resolution resolution);
    void HandleConfirm();
    void HandleRevert();
    void CloseConfirmationDialog();
    void HandleReset();
    void HandleDeleteAccount() const;
    void HandleChangeLanguage();
    void HandleAcceptLanguage(SystemLanguage language);
    void CloseChangeLanguageDialog();

    // Both values share one T, so passing an int with a float does not compile unless T is named.
    // The definition must be visible where it is instantiated.
    template <class T>
    void Report(const std::string& setting, const T& oldValue, const T& newValue) const;

    IGuiManager& _guiManager;
    ManagerPlayerSettings& _playerSettings;
    ILocalizationManager& _localization;
    Shared::ISoundService& _soundService;
    IContentHighlightController& _contentHighlight;
    IPlayerManagerHighLevel& _playerManager;
    // Separate aggregators, so that one group of subscriptions can be dropped while the other two
    // stay.
    SubscribeAggregator _subscribeAggregator;
    SubscribeAggregator _changeLanguageSubscriber;
    SubscribeAggregator _confirmationSubscriber;
    std::vector<Resolution> _resolutions;
    std::shared_ptr<GuiControllerSettingsScreen> _screen;
    std::shared_ptr<GuiControllerChangeLanguageDialog> _changeLanguageDialog;
    std::shared_ptr<GuiControllerConfirmationSettingsDialog> _confirmationDialog;
    Resolution _previousResolution;
    Resolution _lastSelectedResolution;
    /// What the dropdown names, which the window's size may have left behind.
    Resolution _shownResolution;
    bool _isShowingScreen = false;
};

} // namespace Qel::Lumo::Client
