#pragma once

#include <map>
#include <string>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/services/sound_events.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
class ISoundService;
class ITimeService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

enum class SoundGroupIds { WeaponShoot, WeaponReload };

/// Makes a view an emitter of sounds, and says what its events are called in the sound table.
class SoundMapControllerPart final : public SceneComponent,
                                     public IViewControllerPart,
                                     public IViewControllerPartAfter {
public:
    /// One kind of sound of one kind of weapon.
    using Voice = std::pair<SoundGroupIds, std::string>;

    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity&) override {}
    void AfterDetachFromEntity(ClientEntity& entity) override;

    void RegisterObject(ClientContext& client, ClientEntity& entity);
    const std::map<SoundEvents, std::string>& EventMaps() const { return _eventMaps; }
    /// Heard as the local player's own.
    bool IsFirstView() const { return _isFirstView; }

    /// On a weapon: it shares one voice with the like weapons of its robot, whose part grants these.
    bool IsUniqWeaponSounds() const { return _isUniqWeaponSounds; }
    bool UseAttemptPlayOneShotUniqSoundInThisFrame(const Voice& voice);
    /// The voice stays with `blockingObject` until that clears it.
    bool UseAttemptPlayLongUniqSoundInThisFrame(const Voice& voice, SceneObject& blockingObject);
    void ClearBlockingObject(const Voice& voice, const SceneObject& blockingObject);

private:
    struct SoundBlockObject {
        std::uint32_t frame = 0;
        Ref<SceneObject> longBlockingObject;
    };

    bool _isUniqWeaponSounds = false;
    std::map<SoundEvents, std::string> _eventMaps;
    std::map<std::string, std::string> _customEventMaps;

    ClientContext* _client = nullptr;
    bool _isFirstView = false;
    std::map<Voice, SoundBlockObject> _voices;
};

/// Where a sound is to play.
struct SoundOrigin {
    SceneObject* emitter = nullptr; ///< null for the entity's own
    bool isUpdatePosition = false;
};

/// Plays an entity's sounds by its sound map. What the map does not name is silent, and gives false.
namespace SoundMapComponentHelper {

bool TrySendSoundEvent(ClientContext& client, ClientEntity& entity, SoundEvents event, SoundOrigin origin = {});
bool TrySendSoundEvent(ClientContext& client, ClientEntity& entity, const std::string& customEvent,
                       SoundOrigin origin = {});
bool TrySendSoundEventValue(ClientContext& client, ClientEntity& entity, SoundEvents event, float value,
                            SceneObject* emitter = nullptr);

/// By the map on `emitter` itself, so that it works while the view is being taken apart. It registers nothing.
void TrySendSafeSoundEvent(ClientContext& client, SoundEvents event, SceneObject& emitter);

void StopAllSounds(ClientContext& client, const ClientEntity& entity);

/// Lets a registered emitter's last sounds end, and then unregisters it unless it is in use again.
void ScheduleUnregistration(ClientContext& client, SceneObject& emitter);

} // namespace SoundMapComponentHelper

/// Carries those unregistrations out.
class UnregisterSoundTimerSystem final : public IExecuteSystem {
public:
    UnregisterSoundTimerSystem(Contexts& contexts, ISoundService& sounds, const ITimeService& time);
    void Execute() override;

private:
    Group<ClientEntity>& _timers;
    ISoundService& _sounds;
    const ITimeService& _time;
};

} // namespace Qel::Lumo::Client
