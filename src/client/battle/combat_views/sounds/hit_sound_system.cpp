/*
 * Plays impact sounds from pooled emitters, so that a burst of hits in one place doesn't start a
 * sound for each. HitSoundSystem first ages both pools, then goes through the hits, choosing a
 * pool by whether the local player owns the projectile. A pool lends an emitter per box of space,
 * keeps it registered with the sound service while its timer runs, and then puts it away for
 * reuse. The target's own sound is sent separately and isn't limited by the pools.
 */
#include "client/battle/combat_views/sounds/hit_sound_system.h"

#include "base/numbers.h"
#include "client/battle/combat_views/sounds/sound_map.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/services/service_components.h"
#include "shared/services/sound_service.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float BoxSize = 10;
// The capacities limit how many idle emitters are kept, not how many play at once. The second pool
// serves every owner but the local player, so allies share it with enemies.
constexpr std::size_t OurCapacity = 200;
constexpr std::size_t EnemyCapacity = 500;
constexpr float Timer = 1;
constexpr float TimerDelay = 0.1F;

} // namespace

SceneObject* HitSoundVolumeUnitPool::TryTake(Vector3 position) {
    const Vector3 box = position / BoxSize;
    // Rounding centres the boxes on multiples of BoxSize: x = 12 gives box 1 and x = 16 gives box
    // 2. A box seen for the first time gets a unit with a timer of 0, which passes the check
    // below.
    Unit& unit = _playing[{RoundToInt(box.x), RoundToInt(box.y), RoundToInt(box.z)}];
    // The timer counts down from 1, so 0.95 means a hit 0.05 seconds ago and is refused, while
    // 0.85 lets the same emitter be moved and used again.
    if (unit.timer >= Timer - TimerDelay) {
        return nullptr;
    }
    if (!unit.emitter) {
        unit.emitter = Wake();
    }
    unit.timer = Timer;
    unit.emitter->SetPosition(position);
    return unit.emitter.Get();
}

SceneObject& HitSoundVolumeUnitPool::Wake() {
    if (_idle.empty()) {
        _idle.emplace_back(_parent->AddChild("HitSoundVolumeUnit"));
    }
    SceneObject& emitter = *_idle.back();
    _idle.pop_back();
    emitter.SetActive(true);
    _sounds.RegisterObject(emitter, _isOur);
    return emitter;
}

void HitSoundVolumeUnitPool::Update(float deltaTime) {
    for (auto entry = _playing.begin(); entry != _playing.end();) {
        Unit& unit = entry->second;
        unit.timer -= deltaTime;
        if (unit.timer > 0) {
            ++entry;
            continue;
        }
        // Each unit in _playing has an emitter, because TryTake gives it one before returning. It
        // is unregistered before it is switched off or destroyed; Wake registers it again on its
        // next use.
        _sounds.UnregisterObject(*unit.emitter);
        if (_idle.size() < _capacity) {
            unit.emitter->SetActive(false);
            _idle.push_back(unit.emitter);
        } else {
            unit.emitter->Destroy();
        }
        entry = _playing.erase(entry);
    }
}

// The pools take references from _emitters and the sound service, so _emitters must stay declared
// before them, and the service must exist when this is made.
HitSoundSystem::HitSoundSystem(Contexts& contexts, const ITimeService& time, SceneWorld& world)
    : _client(contexts.client()), _time(time), _hits(_client.GetGroup(ClientMatcher::Hit)),
      _emitters(world.Create("HitSoundVolumePool")),
      _ours(*_emitters, *_client.soundService().value, true, OurCapacity),
      _others(*_emitters, *_client.soundService().value, false, EnemyCapacity) {
    // The map may be loaded after this is made.
    world.KeepAcrossScenes(*_emitters);
}

HitSoundSystem::~HitSoundSystem() {
    if (_emitters) {
        _emitters->Destroy();
    }
}

void HitSoundSystem::Execute() {
    _ours.Update(_time.TimeSinceLastFrameSeconds());
    _others.Update(_time.TimeSinceLastFrameSeconds());
    for (const ClientEntity& entity : _hits) {
        const HitComponent& hit = entity.hit();
        ClientEntity* projectile = hit.trigger.Get();
        if (projectile != nullptr && projectile->hasOwnerId() && projectile->hasView()) {
            HitSoundVolumeUnitPool& pool = projectile->ownerId().Value == _client.localPlayer().Id ? _ours : _others;
            if (SceneObject* emitter = pool.TryTake(projectile->position().value)) {
                SoundMapComponentHelper::TrySendSoundEvent(_client, *projectile, SoundEvents::ProjectileHit,
                                                           {emitter, true});
            }
        }
        // This runs even when the box above refused the impact. A hit may have lost its projectile
        // or name no target: without a projectile the origin is null, and without a target nothing
        // is sent.
        if (ClientEntity* target = hit.targetId ? _client.FindEntity(*hit.targetId) : nullptr) {
            const IViewController* view =
                projectile != nullptr ? ViewControllerCompanion::FindView(*projectile) : nullptr;
            // A projectile that makes no sound in flight is no emitter.
            const bool isEmitter =
                view != nullptr && _client.soundService().value->IsObjectRegistered(view->Transform());
            SoundMapComponentHelper::TrySendSoundEvent(_client, *target, SoundEvents::TakeHit,
                                                       {isEmitter ? &view->Transform() : nullptr});
        }
    }
}

} // namespace Qel::Lumo::Client
