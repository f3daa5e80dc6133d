#pragma once

#include <map>
#include <utility>
#include <vector>

#include "client/core/localization/system_language.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"

namespace Qel::Lumo::Client {

class GameQualityManager;
class GuiControllerHangarNavigationWidget;
class IGuiManager;
class ISocialNetworkManager;

/// The settings screen: it shows what its state gives it and raises what the player asks for; only the graphics
/// quality it applies by itself.
class GuiControllerSettingsScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    static constexpr int FpsRates[] = {30, 60};

    void SetLanguage(const std::string& name);
    void SetFullScreen(bool fullScreen);
    void SetVolume(float volume);
    void SetSensitivity(float sensitivity);
    /// The dropdown offers the resolutions in this order.
    void SetResolutions(const std::vector<Resolution>& resolutions);
    void SelectResolution(Resolution resolution);
    /// Marks the rate's toggle; a rate that has none marks no toggle.
    void SetFps(int fps, bool withoutNotify);
    void SetManualTargetLock(bool enabled);
    void SetWeaponSwitch(bool enabled);

    GuiControllerHangarNavigationWidget& NavigationWidget() const { return *_navigationWidget; }

    GameEvent<GameEventSimpleArg<float>> OnVolumeChanged;
    GameEvent<GameEventSimpleArg<Resolution>> OnResolutionChanged;
    GameEvent<> OnFullScreenToggleClick;
    GameEvent<GameEventSimpleArg<float>> OnSensitivityChanged;
    GameEvent<> OnResetButtonClicked;
    GameEvent<> OnGdprButtonClicked;
    GameEvent<> OnEulaButtonClicked;
    GameEvent<> OnClickBack;
    GameEvent<> OnDeleteAccountClicked;
    GameEvent<> OnChangeLanguageClicked;
    GameEvent<GameEventSimpleArg<int>> OnFpsChanged;
    GameEvent<GameEventSimpleArg<bool>> OnManualTargetLockChanged;
    GameEvent<GameEventSimpleArg<bool>> OnWeaponSwitchChanged;

private:
    struct QualityToggle {
        ModelToggleInputComponent* toggle = nullptr;
        ModelComponentBool* flag = nullptr;
    };

    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void SetQualityFlags(int level);
    Routine PlatformGamesConnectedProcess();
    void SignIn();

    ISocialNetworkManager* _iSocialNetworkManager = nullptr;
    IGuiManager* _guiManager = nullptr;
    EventSubscription _signInAnswer;
    GameQualityManager* _qualityManager = nullptr;
    ModelComponentDropdown* _resolutionDropDown = nullptr;
    ModelComponentText* _currentLanguageName = nullptr;
    ModelComponentBool* _fullScreenToggle = nullptr;
    ModelComponentInputSlider* _sensitivityComponent = nullptr;
    ModelComponentText* _sensitivityText = nullptr;
    ModelComponentInputSlider* _volumeValueComponent = nullptr;
    ModelComponentText* _volumeValueText = nullptr;
    ModelComponentBool* _platformGamesConnected = nullptr;
    ModelComponentBool* _manualTargetLockEnabled = nullptr;
    ModelComponentBool* _weaponSwitchEnabled = nullptr;
    std::vector<std::pair<int, QualityToggle>> _qualityToggles;
    std::map<int, std::pair<ModelToggleInputComponent*, ModelComponentBool*>> _fpsToggles;
    GuiControllerHangarNavigationWidget* _navigationWidget = nullptr;
};

/// The player marks one of the offered languages and accepts it, or cancels.
class GuiControllerChangeLanguageDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// One row a language, in this order.
    void InitLanguages(const std::vector<SystemLanguage>& languages);
    /// Accepting is possible only for a language other than the current one.
    void SelectLanguage(SystemLanguage language);
    SystemLanguage SelectedLanguage() const { return _currentSelectedLanguage; }

    GameEvent<GameEventArgs> OnCancelClick;
    GameEvent<GameEventSimpleArg<SystemLanguage>> OnAcceptClick;

private:
    void CustomInit() override;

    std::map<SystemLanguage, ModelComponentBool*> _languagesStates;
    ModelComponentDictionaryComponentsContainer* _languagesContainer = nullptr;
    SystemLanguage _currentSelectedLanguage{};
    GuiComponentButton* _acceptButton = nullptr;
};

/// Asks the player to keep a new screen resolution, and asks for the old one back after ten seconds without answer.
class GuiControllerConfirmationSettingsDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    static constexpr int Timer = 10;

    GameEvent<GameEventArgs> OnConfirm;
    GameEvent<GameEventArgs> OnRevert;

private:
    void CustomInit() override;
    Routine RevertCountDown();

    ModelComponentText* _timerText = nullptr;
};

/// A notice with one close button.
class GuiControllerControlDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
    void CustomInit() override;
};

namespace SettingsScreenTexts {
/// "{0}x{1}".
std::string ResolutionText(Resolution resolution);
/// Cut at the "x"; anything else is a programming error and throws a parse error.
Resolution ParseResolution(const std::string& text);
/// Volume times 100, rounded half to even.
std::string VolumeText(float volume);
/// One decimal, rounded half to even, with a point.
std::string SensitivityText(float sensitivity);
} // namespace SettingsScreenTexts

} // namespace Qel::Lumo::Client
