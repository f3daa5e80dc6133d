#pragma once

#include <array>
#include <map>
#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
class SceneWorld;
} // namespace Qel::Platform

namespace Qel::Lumo::Shared {
class ISoundService;
class ITimeService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// The emitters of one side's impacts. Space is cut into boxes, and each box plays at most one impact in a tenth of a
/// second.
class HitSoundVolumeUnitPool {
public:
    HitSoundVolumeUnitPool(SceneObject& parent, ISoundService& sounds, bool isOur, std::size_t capacity)
        : _parent(parent), _sounds(sounds), _isOur(isOur), _capacity(capacity) {}

    /// The box's emitter, moved to the position. Null when it has only just played.
    SceneObject* TryTake(Vector3 position);
    /// Puts away the emitters that have been silent for a second.
    void Update(float deltaTime);

private:
    struct Unit {
        Ref<SceneObject> emitter;
        float timer = 0;
    };

    SceneObject& Wake();

    Ref<SceneObject> _parent;
    ISoundService& _sounds;
    bool _isOur;
    std::size_t _capacity;
    std::map<std::array<int, 3>, Unit> _playing;
    std::vector<Ref<SceneObject>> _idle;
};

/// Plays the projectile's impact for each hit, and the target's own sound of being hit.
class HitSoundSystem final : public IExecuteSystem {
public:
    HitSoundSystem(Contexts& contexts, const ITimeService& time, SceneWorld& world);
    ~HitSoundSystem() override;
    void Execute() override;

private:
    ClientContext& _client;
    const ITimeService& _time;
    Group<ClientEntity>& _hits;
    Ref<SceneObject> _emitters;
    HitSoundVolumeUnitPool _ours;
    HitSoundVolumeUnitPool _others;
};

} // namespace Qel::Lumo::Client
