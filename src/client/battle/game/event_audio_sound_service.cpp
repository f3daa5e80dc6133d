/*
 * Turns the game's sound requests into named events, parameters and switches of the platform's
 * sound engine. World sounds play on the object the caller passes, while interface sounds and
 * music go through one emitter object, which is made at the first such sound and kept across
 * scenes. The service remembers which music it started last, so that asking for the same kind
 * again does not restart it, and a full stop clears that memory.
 */
#include "client/battle/game/event_audio_sound_service.h"

#include "platform/audio/sound_engine.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {
namespace {

constexpr const char* VolumeKey = "Master_Volume";
constexpr const char* PlayerPerspectiveGroup = "PlayerPerspective";

using enum UISoundEventTypes;

constexpr std::pair<UISoundEventTypes, const char*> UiSounds[] = {
    {GenericButton, "Play_UI_Generic_Button"},
    {GenericTabSwitch, "Play_UI_Generic_TabSwitch"},
    {ToBattleReadyButton, "Play_UI_Menu_Ready"},
    {SpawnButton, "Play_UI_Menu_Spawn"},
    {EquipButton, "Play_UI_Menu_Equip"},
    {UpgradeButton, "Play_UI_Menu_Upgrade"},
    {AbilityCooldownEnd, "Play_UI_Ability_Cooldown_End"},
    {SquadInviteNotification, "Play_UI_Squad_Invite"},
    {ZoneOfContestActivation, "Play_UI_Boss_Activation"},
    {ZoneOfContestWin, "Play_UI_Boss_Win"},
    {ZoneOfContestLose, "Play_UI_Boss_Lost"},
    {LevelUp, "Play_UI_LevelUp"},
    {CurrencyReceived, "Play_UI_Currency"},
    {PlayerKill, "Play_UI_Kill"},
    {BackButton, "Play_UI_Back_Button"},
    {EquipCharacterButton, "Play_UI_Equip_Character"},
    {EquipWeaponButton, "Play_UI_Menu_Equip_Weapon"},
    {NegativeButton, "Play_Ul_Negative_Button"},
    {PositiveButton, "Play_UI_Positive_Button"},
    {Popup, "Play_UI_Popup"},
    {RewardPopUp, "Play_UI_Reward_PopUp"},
    {RewardIndividual, "Play_UI_Reward_Individual"},
    {RewardEnd, "Play_UI_Individual_Reward_End"},
    {IndividualRewardEnd, "Play_UI_Reward_End"},
    {CurrencySmall, "Play_UI_Currency_Small"},
    {CurrencyBig, "Play_UI_Currency_Big"},
    {Victory, "Play_UI_Victory"},
    {Draw, "Play_UI_Defeat"},
    {Defeat, "Play_UI_Defeat"},
    {WeaponRecharged, "Play_UI_Finish_Reload"},
    {HudActivation, "Play_UI_HUD_Activation"},
    {LockTarget, "Play_UI_Lock_Target"},
    {OpenChestBig, "Play_UI_Open_Chest_Big"},
    {OpenChestMedium, "Play_UI_Open_Chest_Medium"},
    {OpenChestSmall, "Play_UI_Open_Chest_Small"},
    {NewLeague, "Play_UI_New_League"},
    {NewLeagueDivision, "Play_UI_New_League_Division"},
    {LeagueLoss, "Play_UI_League_Loss"},
    {LeagueDivisionLoss, "Play_UI_League_Division_Loss"},
};

// Each kind but MainMenu gets the battle loop, None included, so callers sort out None first. The
// result is a stem: MainMenu gives "Play_Menu_Music_Christmas_LP" or
// "Stop_Menu_Music_Christmas_LP".
std::string MusicName(UIMusicTypes kind) {
    return kind == UIMusicTypes::MainMenu ? "Menu_Music_Christmas_LP" : "Battle_Music_LP";
}

} // namespace

EventAudioSoundService::EventAudioSoundService(SceneWorld& world) : _world(world), _engine(world.Get<SoundEngine>()) {}

// Switching in either direction silences the engine and forgets the music, so music has to be
// asked for again after enabling.
void EventAudioSoundService::SetEnabled(bool enabled) {
    _enabled = enabled;
    StopAll(nullptr);
}

void EventAudioSoundService::SetVolume(float volume) {
    // The engine's parameter runs from 0 to 100: 0.25 becomes 25, and 1.7 is clamped to 1 and
    // becomes 100.
    _engine.SetParameter(VolumeKey, std::clamp(volume, 0.0F, 1.0F) * 100);
}

void EventAudioSoundService::SendSoundEvent(const EventAudioSoundInputParams& params) {
    // While sound is off, or without an object to play on, the event is dropped and not queued for
    // later.
    if (_enabled && params.go) {
        _engine.Post(params.eventName, *params.go);
    }
}

void EventAudioSoundService::SetSoundEventValue(const EventAudioSoundInputParams& params, float value) {
    if (_enabled && params.go) {
        _engine.SetParameter(params.eventName, value, *params.go);
    }
}

bool EventAudioSoundService::IsObjectRegistered(const SceneObject& go) const {
    return _engine.IsRegistered(go);
}

void EventAudioSoundService::RegisterObject(SceneObject& go, bool firstView) {
    _engine.Register(go);
    _engine.SetSwitch(PlayerPerspectiveGroup, firstView ? "Player_1P" : "Player_3P", go);
}

void EventAudioSoundService::StopAll(SceneObject* go) {
    if (go != nullptr) {
        _engine.StopAll(*go);
    } else {
        _engine.StopAll();
        // Without this, PlayMusic would take the silenced music for still playing and ignore a
        // request for the same kind.
        _music = UIMusicTypes::None;
    }
}

void EventAudioSoundService::UnregisterObject(SceneObject& go) {
    _engine.Unregister(go);
}

void EventAudioSoundService::UnregisterAll() {
    _engine.UnregisterAll();
}

void EventAudioSoundService::SendUISoundEvent(UISoundEventTypes kind) {
    // The scan does not stop at a match: a kind listed twice would post both events, and an
    // unlisted one posts nothing.
    for (const auto& [listed, event] : UiSounds) {
        if (listed == kind) {
            PostOnUiEmitter(event);
        }
    }
}

void EventAudioSoundService::PlayMusic(UIMusicTypes kind) {
    if (kind != UIMusicTypes::None && kind != _music) {
        // Must come before the new kind is stored, since the old one names the event to stop. With
        // no music playing this returns at once.
        StopMusic(_music);
        _music = kind;
        PostOnUiEmitter("Play_" + MusicName(kind));
    }
}

void EventAudioSoundService::StopMusic(UIMusicTypes kind) {
    if (kind == UIMusicTypes::None) {
        return;
    }
    // Stopping a kind other than the current one still posts its stop event but leaves the current
    // one remembered.
    if (kind == _music) {
        _music = UIMusicTypes::None;
    }
    PostOnUiEmitter("Stop_" + MusicName(kind));
}

void EventAudioSoundService::PostOnUiEmitter(const std::string& event) {
    if (!_uiEmitter) {
        _uiEmitter = _world.Create("UI-SoundEmitter");
        _world.KeepAcrossScenes(*_uiEmitter);
    }
    // Checked at each post, because UnregisterAll also drops the emitter's registration while the
    // object itself lives on.
    if (!IsObjectRegistered(*_uiEmitter)) {
        RegisterObject(*_uiEmitter, true);
    }
    _engine.Post(event, *_uiEmitter);
}

} // namespace Qel::Lumo::Client
