#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/particle_system.h"
#include "platform/math/curve.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// One of the four numbers of a particle's custom data.
enum class VectorChannel { X, Y, Z, W };
QEL_ENUM_NAMES(VectorChannel, X, Y, Z, W);

namespace VectorChannelExtensions {

/// Throws for a channel out of range.
float GetChannel(VectorChannel channel, const Vector4& vector);
/// `value` in the channel and 0 in the others. Throws for a channel out of range.
Vector4 GetIdVector(VectorChannel channel, float value);

} // namespace VectorChannelExtensions

/// How one particle system, on the same object, draws its part of many effects at once.
class ParticleEffectSystem final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    ParticleSystem& System() const;

    bool shouldControlPosition = false; ///< its particles move with the effect's entity, and end with it
    int particlesForSpawn = 1;
    float destroyDelay = 0;    ///< seconds that they outlive the entity
    float destroyDistance = 0; ///< metres before an obstacle at which they end
    /// From 1 up, it thins out a weapon's effects: the curve gives the chance of one more, over how full this cap is.
    int maxEffectsPerWeapon = 0;
    Curve maxEffectCurve;
};

/// The root of a template that draws every instance of one effect, such as all the tracers of a kind of gun.
class ParticleEffectController final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    const std::vector<ParticleEffectSystem*>& ChildSystems() const { return _childSystems; }
    float MaxParticleHoldTime() const { return _maxParticleHoldTime; }
    float MaxCheckDestroyDistance() const { return _maxCheckDestroyDistance; }
    bool DrawPositionsForDebug() const { return _drawPositionsForDebug; }
    /// Of a particle's custom data, the one that carries the id of its effect, and which of its numbers.
    int StreamIndex() const { return _streamIndex; }
    VectorChannel Channel() const { return _channel; }

    /// The id of the effect that the particle draws; 0 for none.
    float TagOf(const Particle& particle) const;
    /// Marks a particle as drawing the effect, unless it already draws one.
    void Tag(Particle& particle, float effectId) const;

private:
    void OnCreated() override;

    int _streamIndex = 1;
    VectorChannel _channel = VectorChannel::W;
    bool _drawPositionsForDebug = false;
    std::vector<ParticleEffectSystem*> _childSystems;
    float _maxParticleHoldTime = 0;
    float _maxCheckDestroyDistance = 0;
};

} // namespace Qel::Lumo::Shared
