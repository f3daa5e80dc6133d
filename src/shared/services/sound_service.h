/*
 * Gives callers one abstract interface for three kinds of sound: events and parameters on scene
 * objects, interface sounds chosen by enum, and music chosen by enum. A scene object is registered
 * first, then gets its events by name through `EventAudioSoundInputParams`, and is unregistered at
 * the end. Interface sounds and music take no object, so their callers have nothing to register.
 */
#pragma once

#include <cstdint>
#include <string>

#include "base/enum_names.h"
#include "platform/scene/ref.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

// clang-format off
enum class UISoundEventTypes : std::int32_t {
    // `None` stands last in this enum, so a value-initialised `UISoundEventTypes` is
    // `GenericButton`, 0, and not `None`, which is 39. The name list below has to keep the same
    // order.
    GenericButton, GenericTabSwitch, ToBattleReadyButton, SpawnButton, EquipButton, UpgradeButton, AbilityCooldownEnd,
    SquadInviteNotification, ZoneOfContestActivation, ZoneOfContestWin, ZoneOfContestLose, LevelUp, CurrencyReceived,
    PlayerKill, BackButton, EquipCharacterButton, EquipWeaponButton, NegativeButton, PositiveButton, Popup, RewardPopUp,
    RewardIndividual, RewardEnd, IndividualRewardEnd, CurrencySmall, CurrencyBig, Victory, Draw, Defeat,
    WeaponRecharged, HudActivation, LockTarget, OpenChestBig, OpenChestMedium, OpenChestSmall, NewLeague,
    NewLeagueDivision, LeagueLoss, LeagueDivisionLoss, None
};
// clang-format on
QEL_ENUM_NAMES(UISoundEventTypes, GenericButton, GenericTabSwitch, ToBattleReadyButton, SpawnButton, EquipButton,
               UpgradeButton, AbilityCooldownEnd, SquadInviteNotification, ZoneOfContestActivation, ZoneOfContestWin,
               ZoneOfContestLose, LevelUp, CurrencyReceived, PlayerKill, BackButton, EquipCharacterButton,
               EquipWeaponButton, NegativeButton, PositiveButton, Popup, RewardPopUp, RewardIndividual, RewardEnd,
               IndividualRewardEnd, CurrencySmall, CurrencyBig, Victory, Draw, Defeat, WeaponRecharged, HudActivation,
               LockTarget, OpenChestBig, OpenChestMedium, OpenChestSmall, NewLeague, NewLeagueDivision, LeagueLoss,
               LeagueDivisionLoss, None);

// Here `None` comes first, unlike in `UISoundEventTypes`, so a value-initialised `UIMusicTypes` is
// `None`.
enum class UIMusicTypes : std::int32_t { None, MainMenu, Battle };
QEL_ENUM_NAMES(UIMusicTypes, None, MainMenu, Battle);

/// A sound event, or a parameter, of one scene object.
struct EventAudioSoundInputParams {
    std::string eventName;
    Ref<SceneObject> go;
    bool isUpdatePosition = false;
};

/// The game's sound: events on registered scene objects, interface sounds and music.
class ISoundService {
public:
    virtual ~ISoundService() = default;

    /// Only the sounds of scene objects obey it. Setting it stops every sound.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    /// From 0 to 1.
    virtual void SetVolume(float volume) = 0;

    // Both calls take the same struct: here `eventName` names an event, in `SetSoundEventValue`
    // the parameter that gets `value`.
    virtual void SendSoundEvent(const EventAudioSoundInputParams& params) = 0;
    virtual void SetSoundEventValue(const EventAudioSoundInputParams& params, float value) = 0;

    virtual bool IsObjectRegistered(const SceneObject& go) const = 0;
    /// `firstView` is for the player's own sounds.
    virtual void RegisterObject(SceneObject& go, bool firstView) = 0;
    /// Null stops every sound.
    virtual void StopAll(SceneObject* go) = 0;
    // Takes a reference, so unlike `StopAll` it has no null form; `UnregisterAll` is the call for
    // all objects at once.
    virtual void UnregisterObject(SceneObject& go) = 0;
    virtual void UnregisterAll() = 0;

    virtual void SendUISoundEvent(UISoundEventTypes kind) = 0;
    virtual void PlayMusic(UIMusicTypes kind) = 0;
    virtual void StopMusic(UIMusicTypes kind) = 0;
};

} // namespace Qel::Lumo::Shared
