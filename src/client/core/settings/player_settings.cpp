/*
 * Keeps the player's choices in the preference store and supplies a fallback for what was never
 * stored. Most getters only read, but those for the id and the nickname make up a value and store
 * it through their own setters. A setter changes the store and nothing else, except that a new id
 * also raises a signal. The default resolution is the one value held in memory: the constructor
 * settles it for the object's life.
 */
#include "client/core/settings/player_settings.h"

#include "base/random.h"
#include "client/core/utils/client_utils.h"
#include "platform/input/screen.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {

// `ReadResolution` is called while members are still being initialised and uses `_preferences` and
// `_screen`, so both must stay declared before `_defaultScreenResolution`. With nothing stored, a
// 1920 by 1080 screen gives that size; a later run at 1280 by 720 still reads 1920 by 1080.
ManagerPlayerSettings::ManagerPlayerSettings(Preferences& preferences, const Screen& screen, int targetFps)
    : _preferences(preferences), _screen(screen), _targetFps(targetFps),
      _defaultScreenResolution(ReadResolution(DefaultScreenResolutionKeyX, DefaultScreenResolutionKeyY)) {
    // Writing back what was just read fixes the default on the first run and changes nothing on
    // later ones.
    _preferences.SetInt(DefaultScreenResolutionKeyX, _defaultScreenResolution.x);
    _preferences.SetInt(DefaultScreenResolutionKeyY, _defaultScreenResolution.y);
}

std::string ManagerPlayerSettings::Id() {
    if (_preferences.GetString(IdKey).empty()) {
        // Going through `SetId` means that merely asking for the id can raise `OnPlayerChanged`,
        // the first time.
        SetId(Guid::NewGuid().ToString());
    }
    return _preferences.GetString(IdKey);
}

void ManagerPlayerSettings::SetId(const std::string& id) {
    // Setting the same id again is silent. The store is written before the signal, so a listener
    // that asks for `Id` gets the new one.
    if (id != _preferences.GetString(IdKey)) {
        _preferences.SetString(IdKey, id);
        OnPlayerChanged.Raise();
    }
}

std::string ManagerPlayerSettings::NickName() {
    constexpr int LetterCount = 5;
    if (_preferences.GetString(NickKey).empty()) {
        Random random;
        std::string name = "Player ";
        // Appends five random letters to the prefix, so a made-up name has twelve characters.
        std::generate_n(std::back_inserter(name), LetterCount,
                        [&] { return static_cast<char>(random.Next('A', 'Z' + 1)); });
        SetNickName(name);
    }
    return _preferences.GetString(NickKey);
}

void ManagerPlayerSettings::SetNickName(const std::string& name) {
    _preferences.SetString(NickKey, name);
}

float ManagerPlayerSettings::Sensitivity() const {
    return _preferences.GetFloat(SensitivityKey, DefaultSensitivity);
}

void ManagerPlayerSettings::SetSensitivity(float value) {
    _preferences.SetFloat(SensitivityKey, value);
}

float ManagerPlayerSettings::SoundVolume() const {
    return _preferences.GetFloat(SoundVolumeKey, DefaultSoundVolume);
}

void ManagerPlayerSettings::SetSoundVolume(float value) {
    // Limits the value on writing only: 1.7 is kept as 1 and -0.2 as 0, while the getter returns
    // whatever is stored.
    _preferences.SetFloat(SoundVolumeKey, std::clamp(value, 0.0F, 1.0F));
}

bool ManagerPlayerSettings::GdprAccept() const {
    return PrefsUtils::GetBool(_preferences, GdprAcceptKey);
}

void ManagerPlayerSettings::SetGdprAccept(bool value) {
    PrefsUtils::SetBool(_preferences, GdprAcceptKey, value);
}

bool ManagerPlayerSettings::KeptFullScreen(const Preferences& preferences) {
    return PrefsUtils::GetBool(preferences, FullScreenKey, DefaultFullScreen);
}

Maybe<Resolution> ManagerPlayerSettings::KeptResolution(const Preferences& preferences) {
    // Half a pair counts as no choice, so a stored width is not joined to a height from elsewhere.
    if (!preferences.HasKey(ScreenResolutionKeyX) || !preferences.HasKey(ScreenResolutionKeyY)) {
        return {};
    }
    return Resolution{preferences.GetInt(ScreenResolutionKeyX), preferences.GetInt(ScreenResolutionKeyY)};
}

bool ManagerPlayerSettings::IsFullScreen() const {
    return KeptFullScreen(_preferences);
}

void ManagerPlayerSettings::SetIsFullScreen(bool value) {
    PrefsUtils::SetBool(_preferences, FullScreenKey, value);
}

Resolution ManagerPlayerSettings::ScreenResolution() const {
    // Falls back to the screen's present size, not to the remembered default, and for each axis by
    // itself. With only a width of 1280 stored, a 1920 by 1080 screen gives 1280 by 1080, although
    // `HasScreenResolution` is false.
    return ReadResolution(ScreenResolutionKeyX, ScreenResolutionKeyY);
}

bool ManagerPlayerSettings::HasScreenResolution() const {
    return KeptResolution(_preferences).HasValue();
}

void ManagerPlayerSettings::SetScreenResolution(Resolution value) {
    _preferences.SetInt(ScreenResolutionKeyX, value.x);
    _preferences.SetInt(ScreenResolutionKeyY, value.y);
}

int ManagerPlayerSettings::InGameFps() const {
    // The fallback is not stored, so a different target frame rate takes effect until a value has
    // been set.
    return _preferences.GetInt(InGameFpsKey, _targetFps);
}

void ManagerPlayerSettings::SetInGameFps(int value) {
    _preferences.SetInt(InGameFpsKey, value);
}

bool ManagerPlayerSettings::WeaponsSwitch() const {
    return PrefsUtils::GetBool(_preferences, WeaponsSwitchKey);
}

void ManagerPlayerSettings::SetWeaponsSwitch(bool value) {
    PrefsUtils::SetBool(_preferences, WeaponsSwitchKey, value);
}

bool ManagerPlayerSettings::ManualTargetLock() const {
    return PrefsUtils::GetBool(_preferences, ManualTargetLockKey);
}

void ManagerPlayerSettings::SetManualTargetLock(bool value) {
    PrefsUtils::SetBool(_preferences, ManualTargetLockKey, value);
}

Resolution ManagerPlayerSettings::ReadResolution(const char* keyX, const char* keyY) const {
    return {_preferences.GetInt(keyX, _screen.Width()), _preferences.GetInt(keyY, _screen.Height())};
}

} // namespace Qel::Lumo::Client
