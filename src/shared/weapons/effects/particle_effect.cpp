#include "shared/weapons/effects/particle_effect.h"

#include "base/fields.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Shared {

void ParticleEffectSystem::Describe(Fields& fields) {
    fields("shouldControlPosition", shouldControlPosition);
    fields("particlesForSpawn", particlesForSpawn);
    fields("destroyDelay", destroyDelay);
    fields("destroyDistance", destroyDistance);
    fields("maxEffectsPerWeapon", maxEffectsPerWeapon);
    fields("maxEffectCurve", maxEffectCurve);
}

ParticleSystem& ParticleEffectSystem::System() const {
    return Object().Get<ParticleSystem>();
}

void ParticleEffectController::Describe(Fields& fields) {
    fields("streamIndex", _streamIndex);
    fields("channel", _channel);
    fields("drawPositionsForDebug", _drawPositionsForDebug);
}

float& ParticleEffectController::TagOf(Particle& particle) const {
    static constexpr std::array Channels{&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
    return At(particle.custom, _streamIndex).*At(Channels, static_cast<int>(_channel));
}

void ParticleEffectController::OnCreated() {
    _childSystems = Object().FindAllInChildren<ParticleEffectSystem>();
    for (const ParticleEffectSystem* system : _childSystems) {
        _maxParticleHoldTime = std::max(_maxParticleHoldTime, system->destroyDelay);
        _maxCheckDestroyDistance = std::max(_maxCheckDestroyDistance, system->destroyDistance);
    }
}

} // namespace Qel::Lumo::Shared
