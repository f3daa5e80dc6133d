/*
 * Connects the settings dialog with the stored player settings, the sound service, the
 * localization and the platform's window. Entering fills the controls from the current values and
 * only then listens to them; most changes are applied and stored at once. Resolution is different:
 * the new size is requested first, and stored only when the player confirms it in a second dialog,
 * while a revert or leaving the screen asks for the old size again. A routine checks each frame
 * whether the window has changed size and brings the dropdown up to date.
 */
#include "client/lobby/flow/screen_settings_state.h"

#include "base/scope_exit.h"
#include "client/core/application_callbacks.h"
#include "client/core/settings/game_settings.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/change_nickname_controller.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/lobby/main/settings_screen.h"
#include "client/meta/player_queries.h"
#include "client/screens/content_highlight_controller.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/input/screen.h"
#include "platform/services/url_opener.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {
namespace {

/// The screen's sizes, each once, in the order of its modes.
std::vector<Resolution> DistinctResolutions(const Screen& screen) {
    // A linear search instead of a set keeps the order of the modes: 1920x1080, 1920x1080,
    // 1280x720 becomes 1920x1080, 1280x720.
    std::vector<Resolution> resolutions;
    for (const DisplayMode& mode : screen.SupportedModes()) {
        const Resolution resolution{mode.width, mode.height};
        if (std::ranges::find(resolutions, resolution) == resolutions.end()) {
            resolutions.push_back(resolution);
        }
    }
    return resolutions;
}

} // namespace

ScreenSettingsState::ScreenSettingsState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _guiManager(app.GuiManager()),
      _playerSettings(lobby.Resolve<ManagerPlayerSettings>()), _localization(lobby.Resolve<ILocalizationManager>()),
      _soundService(lobby.Resolve<Shared::ISoundService>()),
      _contentHighlight(lobby.Resolve<IContentHighlightController>()),
      _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _resolutions(DistinctResolutions(app.World().Get<Platform::Screen>())) {}

// The size the window has now, which may differ from both the stored setting and the last size
// asked for.
Resolution ScreenSettingsState::CurrentResolution() const {
    const auto& screen = App().World().Get<Platform::Screen>();
    return {screen.Width(), screen.Height()};
}

// Only a request: the window may take the size later, or take another one. The full-screen flag
// comes from the stored settings, so a caller that changes it must store it before calling this.
void ScreenSettingsState::RequestResolution(Resolution resolution) const {
    App().World().Get<Platform::Screen>().RequestMode(
        {.width = resolution.x, .height = resolution.y, .fullScreen = _playerSettings.IsFullScreen()});
}

template <class T>
void ScreenSettingsState::Report(const std::string& setting, const T& oldValue, const T& newValue) const {
    App().World().Get<ApplicationCallbacks>().RaiseGameSettingChanged(setting, oldValue, newValue);
}

void ScreenSettingsState::CustomEnter() {
    _screen = _guiManager.CreateDialog<GuiControllerSettingsScreen>(
        GuiMap::SettingsScreen, ShowDialogOptions::ScreenOptionWithInputBlock, ResourcesContextsMap::CommonUi);
    // All controls get their values before any listener is attached, so filling them here does not
    // run the handlers and report changes that nobody made.
    _screen->SetLanguage(_localization.GetTranslateLanguage(_localization.CurrentLang()));
    _screen->SetFullScreen(_playerSettings.IsFullScreen());
    _screen->SetSensitivity(_playerSettings.Sensitivity());
    _screen->SetVolume(_playerSettings.SoundVolume());
    ShowCurrentResolution();
    _screen->SetFps(_playerSettings.InGameFps(), true);
    _screen->SetWeaponSwitch(_playerSettings.WeaponsSwitch());
    _screen->SetManualTargetLock(_playerSettings.ManualTargetLock());
    UpdateBackHighlight();

    GuiControllerSettingsScreen& screen = *_screen;
    _subscribeAggregator.ListenEvent(screen.OnVolumeChanged,
                                     [this](const GameEventSimpleArg<float>& volume) { HandleVolume(volume.Value); });
    _subscribeAggregator.ListenEvent(screen.OnResolutionChanged, [this](const GameEventSimpleArg<Resolution>& size) {
        HandleResolution(size.Value);
    });
    _subscribeAggregator.ListenEvent(screen.OnFullScreenToggleClick, [this] { HandleFullScreenClick(); });
    _subscribeAggregator.ListenEvent(screen.OnSensitivityChanged, [this](const GameEventSimpleArg<float>& value) {
        HandleSensitivity(value.Value);
    });
    _subscribeAggregator.ListenEvent(screen.OnResetButtonClicked, [this] { HandleReset(); });
    _subscribeAggregator.ListenEvent(screen.OnGdprButtonClicked, [this] {
        App().World().Get<IUrlOpener>().Open(App().Resolve<GameSettings>().gdprLink);
    });
    _subscribeAggregator.ListenEvent(screen.OnEulaButtonClicked, [this] {
        App().World().Get<IUrlOpener>().Open(App().Resolve<GameSettings>().eulaLink);
    });
    _subscribeAggregator.ListenEvent(screen.OnClickBack, [this] { ChangeState(LobbyStateId::MainScreenState); });
    _subscribeAggregator.ListenEvent(screen.OnDeleteAccountClicked, [this] { HandleDeleteAccount(); });
    _subscribeAggregator.ListenEvent(screen.OnChangeLanguageClicked, [this] { HandleChangeLanguage(); });
    _subscribeAggregator.ListenEvent(
        screen.OnFpsChanged, [this](const GameEventSimpleArg<int>& fps) { _playerSettings.SetInGameFps(fps.Value); });
    _subscribeAggregator.ListenEvent(screen.OnWeaponSwitchChanged, [this](const GameEventSimpleArg<bool>& enabled) {
        _playerSettings.SetWeaponsSwitch(enabled.Value);
    });
    _subscribeAggregator.ListenEvent(screen.OnManualTargetLockChanged, [this](const GameEventSimpleArg<bool>& enabled) {
        _playerSettings.SetManualTargetLock(enabled.Value);
    });
    _subscribeAggregator.ListenEvent(_contentHighlight.MenuTab().OnValueChanged, [this] { UpdateBackHighlight(); });
    // Registered once the dropdown has been filled, so `_shownResolution` already holds the size
    // to compare with.
    Processes().Register(FollowScreenProcess());
}

// A window of a size that the screen has no mode for (a desktop window, one set on the command line, or one that
// full screen has grown to the display) still shows its size: the dropdown would stand empty otherwise. Selecting it
// here is no choice of the player's, so it asks no question.
void ScreenSettingsState::ShowCurrentResolution() {
    const Resolution current = CurrentResolution();
    // A copy, so an odd size is added for this showing only. A 1000x700 window puts 1000x700 at
    // the end of the list, and it is gone again once the window has a listed size.
    std::vector<Resolution> resolutions = _resolutions;
    if (std::ranges::find(resolutions, current) == resolutions.end()) {
        resolutions.push_back(current);
    }
    // Makes `HandleResolution` ignore the selection made below, which would otherwise open the
    // confirmation dialog. The scope guard clears the flag on every way out, an exception
    // included.
    _isShowingScreen = true;
    const ScopeExit shown([this] { _isShowingScreen = false; });
    _screen->SetResolutions(resolutions);
    _screen->SelectResolution(current);
    _shownResolution = current;
}

// The window changes size by itself too: after a click on full screen, or when a window manager or the player resizes
// it. While a chosen size waits for the player's answer, the dropdown keeps the choice.
Routine ScreenSettingsState::FollowScreenProcess() {
    while (true) {
        co_yield NextFrame;
        const auto& screen = App().World().Get<Platform::Screen>();
        // While a request is pending the window still has its old size, and following it would
        // make the dropdown jump back. The comparison with the size last shown keeps the list from
        // being rebuilt every frame.
        if (_screen && !_confirmationDialog && !screen.HasRequest() && CurrentResolution() != _shownResolution) {
            ShowCurrentResolution();
        }
    }
}

// A guide that points at another tab of the lobby's menu leads the player back first.
void ScreenSettingsState::UpdateBackHighlight() const {
    const Maybe<LobbyMenuTab>& tab = _contentHighlight.MenuTab().Value();
    _screen->NavigationWidget().SetBackButtonHighlight(tab && *tab != LobbyMenuTab::Settings);
}

void ScreenSettingsState::HandleVolume(float volume) {
    // Read before the new value is stored, as the report needs both. `HandleReset` uses this
    // handler too, which is why it also sets the control.
    const float oldVolume = _playerSettings.SoundVolume();
    _playerSettings.SetSoundVolume(volume);
    _soundService.SetVolume(volume);
    _screen->SetVolume(volume);
    Report("sound_volume", oldVolume, volume);
}

void ScreenSettingsState::HandleFullScreenClick() {
    const bool oldValue = _playerSettings.IsFullScreen();
    const bool fullScreen = !oldValue;
    _playerSettings.SetIsFullScreen(fullScreen);
    auto& screen = App().World().Get<Platform::Screen>();
    // Width and height are passed on as they are, so only the full-screen flag changes. If the
    // display then gives the window another size, `FollowScreenProcess` shows it.
    screen.RequestMode({.width = screen.Width(), .height = screen.Height(), .fullScreen = fullScreen});
    _screen->SetFullScreen(fullScreen);
    Report("full_screen", oldValue, fullScreen);
}

void ScreenSettingsState::HandleSensitivity(float sensitivity) {
    const float oldValue = _playerSettings.Sensitivity();
    _playerSettings.SetSensitivity(sensitivity);
    _screen->SetSensitivity(sensitivity);
    Report("sensitivity", oldValue, sensitivity);
}

void ScreenSettingsState::HandleResolution(Resolution resolution) {
    // An open dialog means that an earlier choice still waits for its answer. Taking another one
    // now would overwrite `_previousResolution` with the size on trial, and a revert could no
    // longer reach the size from before.
    if (_confirmationDialog || _isShowingScreen) {
        return;
    }
    // Must be read before the request, as it is the size that a revert goes back to and that a
    // confirmation reports as the old value.
    _previousResolution = CurrentResolution();
    RequestResolution(resolution);
    _lastSelectedResolution = resolution;
    _confirmationDialog = _guiManager.CreateDialog<GuiControllerConfirmationSettingsDialog>(
        GuiMap::SettingsConfirmScreen, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
    _confirmationSubscriber.ListenEvent(_confirmationDialog->OnRevert, [this] { HandleRevert(); });
    _confirmationSubscriber.ListenEvent(_confirmationDialog->OnConfirm, [this] { HandleConfirm(); });
}

// The size that the screen has taken is kept, whatever the window made of the request.
void ScreenSettingsState::HandleConfirm() {
    // If 2560x1440 was asked for and the window took 1920x1080, then 1920x1080 is shown, stored
    // and reported.
    const Resolution resolution = CurrentResolution();
    ShowCurrentResolution();
    _playerSettings.SetScreenResolution(resolution);
    Report("screen_resolution", SettingsScreenTexts::ResolutionText(_previousResolution),
           SettingsScreenTexts::ResolutionText(resolution));
    CloseConfirmationDialog();
}

void ScreenSettingsState::HandleRevert() {
    // Nothing has been stored or reported for the size on trial, so asking for the old one is
    // enough to undo the choice.
    RequestResolution(_previousResolution);
    _screen->SelectResolution(_previousResolution);
    // Closed after the selection above: while the dialog is still set, `HandleResolution` ignores
    // a change of the dropdown and does not ask again.
    CloseConfirmationDialog();
}

void ScreenSettingsState::CloseConfirmationDialog() {
    // The listeners go before the dialog does, so its closing can no longer reach the revert or
    // confirm handlers.
    _confirmationSubscriber.Unsubscribe();
    if (_confirmationDialog) {
        std::exchange(_confirmationDialog, nullptr)->Close();
    }
}

void ScreenSettingsState::HandleReset() {
    // These two go through their handlers, which store, show and report the default just as if the
    // player had chosen it.
    HandleVolume(ManagerPlayerSettings::DefaultSoundVolume);
    HandleSensitivity(ManagerPlayerSettings::DefaultSensitivity);
    const bool oldFullScreen = _playerSettings.IsFullScreen();
    // Stored before `RequestResolution` below, which reads the flag from the settings, so one
    // request carries both the default size and the default mode. `HandleFullScreenClick` would
    // not do here, as it flips the flag instead of setting it.
    _playerSettings.SetIsFullScreen(ManagerPlayerSettings::DefaultFullScreen);
    _screen->SetFullScreen(ManagerPlayerSettings::DefaultFullScreen);
    Report("full_screen", oldFullScreen, ManagerPlayerSettings::DefaultFullScreen);

    const Resolution current = CurrentResolution();
    const Resolution defaultResolution = _playerSettings.DefaultScreenResolution();
    RequestResolution(defaultResolution);
    _screen->SelectResolution(defaultResolution);
    Report("screen_resolution", SettingsScreenTexts::ResolutionText(current),
           SettingsScreenTexts::ResolutionText(defaultResolution));

    // Unlike the defaults above, this one comes from the game's settings and not from a constant.
    const int targetFps = App().Resolve<GameSettings>().GetTargetFPS();
    _playerSettings.SetInGameFps(targetFps);
    _screen->SetFps(targetFps, false);
    _playerSettings.SetManualTargetLock(false);
    _screen->SetManualTargetLock(false);
    _playerSettings.SetWeaponsSwitch(false);
    _screen->SetWeaponSwitch(false);
}

void ScreenSettingsState::HandleDeleteAccount() const {
    const auto& settings = App().Resolve<GameSettings>();
    // An address in the game config wins; the one in the application's own settings is used when
    // the config has no such key.
    const std::string address = PlayerManagerExtensions::Config(_playerManager)
                                    .Settings.Find(Model::SettingsKeys::EmailForAccountDeletion)
                                    .Map(&Engine::BundleValue::AsString)
                                    .GetOrElse(settings.emailForAccountDeletion);
    const std::string playerInfo =
        PlayerInfoUtils::FillPlayerInfo(*_playerManager.SharedPlayerState(), settings, App().Resolve<IBuildInfo>());
    // Nothing is deleted here: the player's mail program opens with a request ready to send.
    // Subject and body are escaped because a space, a line break or an "&" in the player's details
    // would otherwise break the link or cut the body short.
    App().World().Get<IUrlOpener>().Open("mailto:" + address + "?subject=" + UrlUtils::EscapeURL("Account deletion") +
                                         "&body=" + UrlUtils::EscapeURL(playerInfo));
}

void ScreenSettingsState::HandleChangeLanguage() {
    // One dialog at a time: a further click while it is open would replace the pointer and leave
    // the first dialog without anyone to close it.
    if (_changeLanguageDialog) {
        return;
    }
    _changeLanguageDialog = _guiManager.CreateDialog<GuiControllerChangeLanguageDialog>(
        GuiMap::ChangeLanguageDialog, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
    _changeLanguageDialog->InitLanguages(App().Resolve<GameSettings>().availableLanguages);
    // Selected after the list is filled, so the dialog opens on the language in use.
    _changeLanguageDialog->SelectLanguage(_localization.CurrentLang());
    _changeLanguageSubscriber.ListenEvent(
        _changeLanguageDialog->OnAcceptClick,
        [this](const GameEventSimpleArg<SystemLanguage>& language) { HandleAcceptLanguage(language.Value); });
    _changeLanguageSubscriber.ListenEvent(_changeLanguageDialog->OnCancelClick,
                                          [this] { CloseChangeLanguageDialog(); });
}

// The screen is opened again, in the new language.
void ScreenSettingsState::HandleAcceptLanguage(SystemLanguage language) {
    // Kept before the switch, since afterwards `CurrentLang` no longer gives the language that the
    // report needs as the old value.
    const SystemLanguage oldLanguage = _localization.CurrentLang();
    _localization.SetCurrentLang(language);
    ChangeState(LobbyStateId::ScreenSettingsState);
    Report("language", std::string(EnumName(oldLanguage)), std::string(EnumName(language)));
    CloseChangeLanguageDialog();
}

void ScreenSettingsState::CloseChangeLanguageDialog() {
    // Called on accept, on cancel and on leaving the state; without an open dialog it does nothing
    // more than drop the listeners.
    _changeLanguageSubscriber.Unsubscribe();
    if (_changeLanguageDialog) {
        std::exchange(_changeLanguageDialog, nullptr)->Close();
    }
}

void ScreenSettingsState::CustomExit() {
    // A size that was never confirmed is undone when the player leaves. This has to come before
    // the screen is closed, because `HandleRevert` still sets the dropdown through `_screen`.
    if (_confirmationDialog) {
        HandleRevert();
    }
    if (_screen) {
        // From here on `_screen` is null, which `FollowScreenProcess` checks before it touches the
        // dropdown.
        std::exchange(_screen, nullptr)->Close();
    }
    _subscribeAggregator.Unsubscribe();
    _changeLanguageSubscriber.Unsubscribe();
    CloseChangeLanguageDialog();
}

} // namespace Qel::Lumo::Client
