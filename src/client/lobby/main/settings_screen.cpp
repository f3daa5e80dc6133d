/*
 * Connects the settings screen and its dialogs to their view models. Most controls only report
 * what the player did, and the shown value changes when the owner calls the matching setter; the
 * quality, frame rate, target lock and weapon switch controls update themselves first. Quality
 * goes straight to the quality manager, the other settings leave as events. The dialogs choose a
 * language, confirm a change before a countdown reverts it, and show the controls. The text
 * helpers turn values into the shown strings and resolutions back again.
 */
#include "client/lobby/main/settings_screen.h"

#include <cmath>

#include "base/text.h"
#include "client/core/settings/game_quality.h"
#include "client/core/social_network_manager.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void GuiControllerSettingsScreen::Inject(DiContainer& container) {
    container.Fill(_iSocialNetworkManager);
    container.Fill(_guiManager);
    _qualityManager = &container.Resolve<SceneWorld>().Get<GameQualityManager>();
}

// A device without game services refuses at once: the player is told, or the button would seem to do nothing.
void GuiControllerSettingsScreen::SignIn() {
    // Pressing the button again drops the wait for the earlier answer, so one listener at most is
    // left and one popup at most is shown.
    _signInAnswer.Dispose();
    // Must come before `Authenticate`: an answer given during that call would otherwise be missed.
    _signInAnswer = Subscriptions().ListenEvent(
        _iSocialNetworkManager->OnAuthenticated(), [this](const GameEventSimpleArg<bool>& isSignedIn) {
            _signInAnswer.Dispose();
            if (!isSignedIn.Value && _guiManager != nullptr) {
                GuiControllerPopUpDialogCompanion::ShowPopup(*_guiManager, "settings_sign_in_unavailable_title",
                                                             "settings_sign_in_unavailable_message", "common_close");
            }
        });
    _iSocialNetworkManager->Authenticate(false);
}

void GuiControllerSettingsScreen::CustomInit() {
    GuiControllersComponentContainer& buttons = CreateDefaultInnerController();
    ModelsComponentContainer& model = ViewModel();

    _resolutionDropDown = &model.Registry<ModelComponentDropdown>("resolutionDropDown");
    _currentLanguageName = &model.Text("currentLanguageName");
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("changeLanguageButton").OnClick,
                               OnChangeLanguageClicked);
    _fullScreenToggle = &model.Bool("fullScreenToggle");
    // Only reports the click; the toggle itself moves when `SetFullScreen` is called.
    Subscriptions().Redispatch(model.Clicked("fullScreenToggleButton").OnEvent, OnFullScreenToggleClick);
    _sensitivityComponent = &model.Registry<ModelComponentInputSlider>("sensitivityComponent");
    // The slider reports the new value, and `SetSensitivity` writes it back along with its text.
    // The volume slider works the same way.
    Subscriptions().Redispatch(_sensitivityComponent->OnChangeValue, OnSensitivityChanged);
    _sensitivityText = &model.Text("sensitivityText");
    _volumeValueComponent = &model.Registry<ModelComponentInputSlider>("volumeValueComponent");
    Subscriptions().Redispatch(_volumeValueComponent->OnChangeValue, OnVolumeChanged);
    _volumeValueText = &model.Text("volumeValueText");
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("resetButton").OnClick, OnResetButtonClicked);
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("gdprButton").OnClick, OnGdprButtonClicked);
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("eulaButton").OnClick, OnEulaButtonClicked);
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("deleteAccountButton").OnClick,
                               OnDeleteAccountClicked);
    Subscriptions().ListenEvent(model.Clicked("platformGamesServiceButton").OnEvent, [this] { SignIn(); });
    _platformGamesConnected = &model.Bool("platformGamesConnected");
    for (const auto& [id, level] : {std::pair{"qualityLow", GameQualityManager::QualityLow},
                                    std::pair{"qualityMid", GameQualityManager::QualityMid},
                                    std::pair{"qualityHigh", GameQualityManager::QualityHigh}}) {
        _qualityToggles.emplace_back(level, QualityToggle{&model.Registry<ModelToggleInputComponent>(id), nullptr});
    }
    // The level is used as an index into the names, so the three quality constants must be 0, 1
    // and 2, in the order low, middle, high. A further level needs an entry in both lists.
    for (auto& [level, toggle] : _qualityToggles) {
        static constexpr const char* Flags[] = {"qualityLowBool", "qualityMidBool", "qualityHighBool"};
        toggle.flag = &model.Bool(Flags[level]);
    }
    for (const int rate : FpsRates) {
        // The view's ids are built from the rate: 60 gives `fpsToggle_60` for the input and
        // `is60Fps` for the flag.
        _fpsToggles.emplace(rate, std::pair{&model.Registry<ModelToggleInputComponent>(Format("fpsToggle_{0}", rate)),
                                            &model.Bool(Format("is{0}Fps", rate))});
    }
    _manualTargetLockEnabled = &model.Bool("manualTargetLockEnabled");
    Subscriptions().ListenEvent(model.Clicked("manualTargetLockClicked").OnEvent, [this] {
        // Unlike the full screen toggle, this one flips its own value and then reports the result,
        // so the owner need not write it back.
        const bool enabled = !_manualTargetLockEnabled->Value.Value();
        _manualTargetLockEnabled->Value.Set(enabled);
        OnManualTargetLockChanged.Dispatch(this, enabled);
    });
    _weaponSwitchEnabled = &model.Bool("weaponSwitchEnabled");
    Subscriptions().ListenEvent(model.Clicked("weaponSwitchClicked").OnEvent, [this] {
        const bool enabled = !_weaponSwitchEnabled->Value.Value();
        _weaponSwitchEnabled->Value.Set(enabled);
        OnWeaponSwitchChanged.Dispatch(this, enabled);
    });
    _navigationWidget = &buttons.Registry<GuiControllerHangarNavigationWidget>("navigation");
    Subscriptions().Redispatch(_navigationWidget->OnClickBack, OnClickBack);

    // Listens to the text itself, which `SelectResolution` writes too: a selection made by code is
    // reported just like the player's when it changes the text.
    Subscriptions().ListenEvent(
        _resolutionDropDown->Text.OnValueChanged, [this](const GenericEventArg<Maybe<std::string>>& text) {
            OnResolutionChanged.Dispatch(this, SettingsScreenTexts::ParseResolution(text.Value.GetOrElse("")));
        });
    for (auto& [level, toggle] : _qualityToggles) {
        Subscriptions().ListenEvent(toggle.toggle->IntentToggleChanged,
                                    [this, level](const GameEventSimpleArg<bool>& on) {
                                        // Switching off is ignored, so a press on the active level
                                        // cannot leave the screen without one; the choice changes
                                        // only when another level is switched on.
                                        if (on.Value) {
                                            SetQualityFlags(level);
                                            _qualityManager->SetQualityLevel(level);
                                        }
                                    });
    }
    for (const auto& [rate, toggle] : _fpsToggles) {
        // The new state is not looked at: whichever way the toggle was moved, its rate becomes the
        // selected one and is reported, even if it was selected before.
        Subscriptions().ListenEvent(toggle.first->IntentToggleChanged, [this, rate] { SetFps(rate, false); });
    }
    _navigationWidget->SetScreenName("lobby_menu_control_settings");
    // Shows the level already in force without setting it again in the manager.
    SetQualityFlags(_qualityManager->GetQualityLevel());
    // The process writes to `_platformGamesConnected`, so it is registered after that component.
    Processes().Register(PlatformGamesConnectedProcess());
}

// Changes only what is shown; the click handler tells the manager. Input and flag are kept equal,
// and a level without a toggle switches all of them off.
void GuiControllerSettingsScreen::SetQualityFlags(int level) {
    for (auto& [toggleLevel, toggle] : _qualityToggles) {
        toggle.toggle->Value.Set(toggleLevel == level);
        toggle.flag->Value.Set(toggleLevel == level);
    }
}

Routine GuiControllerSettingsScreen::PlatformGamesConnectedProcess() {
    // Asks every frame instead of waiting for an event, so a sign-in or sign-out from elsewhere
    // shows as well. The loop has no end of its own.
    while (true) {
        _platformGamesConnected->Value.Set(_iSocialNetworkManager->IsAuthenticated());
        co_yield NextFrame;
    }
}

void GuiControllerSettingsScreen::SetLanguage(const std::string& name) {
    _currentLanguageName->Text.Set(name);
}

void GuiControllerSettingsScreen::SetFullScreen(bool fullScreen) {
    _fullScreenToggle->Value.Set(fullScreen);
}

// Takes the volume as a fraction: 0.5 puts the slider at 0.5 and shows 50.
void GuiControllerSettingsScreen::SetVolume(float volume) {
    _volumeValueComponent->Value.Set(volume);
    _volumeValueText->Text.Set(SettingsScreenTexts::VolumeText(volume));
}

void GuiControllerSettingsScreen::SetSensitivity(float sensitivity) {
    _sensitivityComponent->Value.Set(sensitivity);
    _sensitivityText->Text.Set(SettingsScreenTexts::SensitivityText(sensitivity));
}

// Replaces the options but not the selected text; `SelectResolution` sets that.
void GuiControllerSettingsScreen::SetResolutions(const std::vector<Resolution>& resolutions) {
    std::vector<std::string> texts;
    for (const Resolution resolution : resolutions) {
        texts.push_back(SettingsScreenTexts::ResolutionText(resolution));
    }
    _resolutionDropDown->Options.Clear();
    _resolutionDropDown->Options.AddRange(texts);
}

void GuiControllerSettingsScreen::SelectResolution(Resolution resolution) {
    _resolutionDropDown->Text.Set(SettingsScreenTexts::ResolutionText(resolution));
}

// Serves both the click and the owner. With `withoutNotify` the rate is shown but not reported,
// which suits a stored value. A rate that has no toggle leaves all of them off.
void GuiControllerSettingsScreen::SetFps(int fps, bool withoutNotify) {
    for (const auto& [rate, toggle] : _fpsToggles) {
        toggle.first->Value.Set(rate == fps);
        toggle.second->Value.Set(rate == fps);
    }
    if (!withoutNotify) {
        OnFpsChanged.Dispatch(this, fps);
    }
}

// Shows a state without raising `OnManualTargetLockChanged`, which only the click does.
void GuiControllerSettingsScreen::SetManualTargetLock(bool enabled) {
    _manualTargetLockEnabled->Value.Set(enabled);
}

void GuiControllerSettingsScreen::SetWeaponSwitch(bool enabled) {
    _weaponSwitchEnabled->Value.Set(enabled);
}

void GuiControllerChangeLanguageDialog::CustomInit() {
    GuiControllersComponentContainer& buttons = CreateDefaultInnerController();
    _languagesContainer = &ViewModel().Container("languagesContainer");
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("cancelButton").OnClick, OnCancelClick);
    _acceptButton = &buttons.Registry<GuiComponentButton>("acceptButton");
    // The language is read at the moment of the click, so the event carries the latest selection.
    Subscriptions().ListenEvent(_acceptButton->OnClick,
                                [this] { OnAcceptClick.Dispatch(this, _currentSelectedLanguage); });
}

void GuiControllerChangeLanguageDialog::InitLanguages(const std::vector<SystemLanguage>& languages) {
    // The map points into the rows' models, so the old pointers go before the container is filled
    // again.
    _languagesStates.clear();
    _languagesContainer->FillWith(
        languages, [](SystemLanguage language) { return std::string(EnumName(language)); },
        [this](const std::string&, ModelsComponentContainer& row, SystemLanguage language) {
            // A language selected before the rows were made is marked from the start.
            ModelComponentBool& selected = row.Bool("selected", language == _currentSelectedLanguage);
            _languagesStates[language] = &selected;
            row.Text("languageName", Localization().GetTranslateLanguage(language));
            Subscriptions().ListenEvent(row.Clicked("button").OnEvent, [this, language] { SelectLanguage(language); });
        });
}

void GuiControllerChangeLanguageDialog::SelectLanguage(SystemLanguage language) {
    _currentSelectedLanguage = language;
    for (const auto& [rowLanguage, selected] : _languagesStates) {
        selected->Value.Set(rowLanguage == language);
    }
    // Accepting the language already in use would change nothing, so the button is disabled for
    // it.
    _acceptButton->SetDisable(language == Localization().CurrentLang());
}

void GuiControllerConfirmationSettingsDialog::CustomInit() {
    _timerText = &ViewModel().Text("timerText");
    Subscriptions().Redispatch(ViewModel().Clicked("confirmButton").OnEvent, OnConfirm);
    Subscriptions().Redispatch(ViewModel().Clicked("revertButton").OnEvent, OnRevert);
    // The countdown starts with the dialog and writes to `_timerText`, which therefore has to be
    // set first.
    Processes().Register(RevertCountDown());
}

// Each number stands for one second and 0 is never shown: a `Timer` of 3 would show 3, 2 and 1 and
// raise `OnRevert` after three seconds. That is the revert button's event too, so the owner
// handles both alike. A click on either button does not end the routine by itself.
Routine GuiControllerConfirmationSettingsDialog::RevertCountDown() {
    const RoutineSystemWaitForSeconds second(1);
    int counter = Timer;
    _timerText->Text.Set(ToText(counter));
    co_yield second;
    while (--counter > 0) {
        _timerText->Text.Set(ToText(counter));
        co_yield second;
    }
    OnRevert.Dispatch(this);
}

void GuiControllerControlDialog::CustomInit() {
    Subscriptions().Redispatch(ViewModel().Clicked("closeButton").OnEvent, OnCloseClick);
}

// `ParseResolution` reads this form back, so the two must change together.
std::string SettingsScreenTexts::ResolutionText(Resolution resolution) {
    return Format("{0}x{1}", resolution.x, resolution.y);
}

// Splits at the first `x`: `1920x1080` is cut at position 4 into 1920 and 1080. A text without an
// `x`, or with a half that is not a number, throws.
Resolution SettingsScreenTexts::ParseResolution(const std::string& text) {
    const std::size_t cut = text.find('x');
    const auto width = cut == std::string::npos ? std::nullopt : Text::TryParseInt(text.substr(0, cut));
    const auto height = cut == std::string::npos ? std::nullopt : Text::TryParseInt(text.substr(cut + 1));
    if (!width || !height) {
        throw FormatException("Not a screen resolution: '" + text + "'");
    }
    return {*width, *height};
}

std::string SettingsScreenTexts::VolumeText(float volume) {
    // Rounds because a float often lies just below the decimal it stands for: 0.29 times 100 is
    // about 28.999999, which a plain cast would show as 28.
    return ToText(static_cast<int>(std::nearbyint(static_cast<double>(volume) * 100)));
}

std::string SettingsScreenTexts::SensitivityText(float sensitivity) {
    // Works in whole tenths, so that rounding happens once: 1.96 becomes 20 and is shown as 2.0.
    const auto tenths = static_cast<long long>(std::nearbyint(static_cast<double>(sensitivity) * 10));
    const long long whole = std::llabs(tenths);
    // The sign is written apart because the whole part can lose it: -0.5 gives -5 tenths, whose
    // whole part is 0. A value that rounds to zero, such as -0.04, gets no minus.
    return Format("{0}{1}.{2}", tenths < 0 ? "-" : "", whole / 10, whole % 10);
}

} // namespace Qel::Lumo::Client
