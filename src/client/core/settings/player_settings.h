#pragma once

#include <string>

#include "base/maybe.h"
#include "base/signal.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Preferences;
class Screen;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// A screen size in pixels.
struct Resolution {
    int x = 0;
    int y = 0;

    bool operator==(const Resolution&) const = default;
};

/// The player's choices on this device, and who played here last. Every access goes to the preference store.
class ManagerPlayerSettings {
public:
    static constexpr const char* IdKey = "idKey";
    static constexpr const char* SensitivityKey = "sensitivityKey";
    static constexpr const char* InGameFpsKey = "fpsKey";
    static constexpr const char* WeaponsSwitchKey = "weaponsSwitchKey";
    static constexpr const char* ManualTargetLockKey = "manualTargetLockKey";
    static constexpr const char* SoundVolumeKey = "soundVolumeKey";
    static constexpr const char* NickKey = "nickKey";
    static constexpr const char* GdprAcceptKey = "gdprAcceptKey";
    static constexpr const char* FullScreenKey = "fullScreenKey";
    static constexpr const char* ScreenResolutionKeyX = "screenResolutionKey.x";
    static constexpr const char* ScreenResolutionKeyY = "screenResolutionKey.y";
    static constexpr const char* DefaultScreenResolutionKeyX = "defaultScreenResolutionKey.x";
    static constexpr const char* DefaultScreenResolutionKeyY = "defaultScreenResolutionKey.y";

    static constexpr float DefaultSensitivity = 1;
    static constexpr float DefaultSoundVolume = 1;
    static constexpr bool DefaultFullScreen = true;

    /// The first one on a device remembers the screen's size as the default.
    ManagerPlayerSettings(Preferences& preferences, const Screen& screen, int targetFps);

    /// What the player kept for the window, from the store alone, so that the window can open so before there is a
    /// screen: whether it covers the display, and the resolution that they chose, if they chose one.
    static bool KeptFullScreen(const Preferences& preferences);
    static Maybe<Resolution> KeptResolution(const Preferences& preferences);

    /// The last authorised player's id and name. Before there is one, each is made up once.
    std::string Id();
    void SetId(const std::string& id);
    std::string NickName();
    void SetNickName(const std::string& name);

    float Sensitivity() const;
    void SetSensitivity(float value);
    /// From 0 to 1.
    float SoundVolume() const;
    void SetSoundVolume(float value);
    bool GdprAccept() const;
    void SetGdprAccept(bool value);
    bool IsFullScreen() const;
    void SetIsFullScreen(bool value);
    Resolution ScreenResolution() const;
    /// Whether the player has kept a resolution of their own.
    bool HasScreenResolution() const;
    void SetScreenResolution(Resolution value);
    Resolution DefaultScreenResolution() const { return _defaultScreenResolution; }
    int InGameFps() const;
    void SetInGameFps(int value);
    bool WeaponsSwitch() const;
    void SetWeaponsSwitch(bool value);
    bool ManualTargetLock() const;
    void SetManualTargetLock(bool value);

    /// The id has changed.
    Signal<> OnPlayerChanged;

private:
    Resolution ReadResolution(const char* keyX, const char* keyY) const;

    Preferences& _preferences;
    const Screen& _screen;
    int _targetFps;
    Resolution _defaultScreenResolution;
};

using IManagerPlayerSettings = ManagerPlayerSettings;

/// Counts this run's visits to the lobby.
struct MenuHelper {
    int MenuOpenCounter = 0;

    void IncrementMenuOpen() { ++MenuOpenCounter; }
    bool IsFirstTimeMenuOpenDuringSession() const { return MenuOpenCounter == 1; }
};

} // namespace Qel::Lumo::Client
