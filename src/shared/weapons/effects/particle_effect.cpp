/*
 * Describes the parts of a particle effect template and ties particles to effects through one
 * number of their custom data. Tag writes the effect id into the chosen channel with GetIdVector,
 * and TagOf reads it back with GetChannel, so both depend on the same stream and channel.
 * OnCreated gathers the systems below the root into the list that the spawn and update code walks.
 */
#include "shared/weapons/effects/particle_effect.h"

#include "base/exceptions.h"
#include "base/fields.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Shared {

float VectorChannelExtensions::GetChannel(VectorChannel channel, const Vector4& vector) {
    switch (channel) {
    case VectorChannel::X:
        return vector.x;
    case VectorChannel::Y:
        return vector.y;
    case VectorChannel::Z:
        return vector.z;
    case VectorChannel::W:
        return vector.w;
    }
    throw ArgumentOutOfRangeException("channel");
}

Vector4 VectorChannelExtensions::GetIdVector(VectorChannel channel, float value) {
    Vector4 vector;
    switch (channel) {
    case VectorChannel::X:
        vector.x = value;
        return vector;
    case VectorChannel::Y:
        vector.y = value;
        return vector;
    case VectorChannel::Z:
        vector.z = value;
        return vector;
    case VectorChannel::W:
        vector.w = value;
        return vector;
    }
    throw ArgumentOutOfRangeException("channel");
}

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

float ParticleEffectController::TagOf(const Particle& particle) const {
    return VectorChannelExtensions::GetChannel(_channel, At(particle.custom, _streamIndex));
}

// A value of zero or less counts as unmarked. Adding changes only the chosen channel: with W and
// id 7, (0.2, 0, 0, 0) becomes (0.2, 0, 0, 7), and a later call with 9 leaves it alone.
void ParticleEffectController::Tag(Particle& particle, float effectId) const {
    Vector4& data = At(particle.custom, _streamIndex);
    if (VectorChannelExtensions::GetChannel(_channel, data) <= 0) {
        data += VectorChannelExtensions::GetIdVector(_channel, effectId);
    }
}

// The order found here gives each system the index by which it is marked to end. The maxima are
// taken once: delays of 0.2 and 1.5 give 1.5, and a later change to a system's fields does not
// reach them.
void ParticleEffectController::OnCreated() {
    _childSystems = Object().FindAllInChildren<ParticleEffectSystem>();
    for (const ParticleEffectSystem* system : _childSystems) {
        _maxParticleHoldTime = std::max(_maxParticleHoldTime, system->destroyDelay);
        _maxCheckDestroyDistance = std::max(_maxCheckDestroyDistance, system->destroyDistance);
    }
}

} // namespace Qel::Lumo::Shared
