#pragma once

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "base/random.h"
#include "platform/graphics/renderable.h"
#include "platform/math/curve.h"

namespace Qel::Platform {

/// One particle, in its system's space. It ends when its remaining lifetime is not above zero.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float remainingLifetime = 0;
    float startLifetime = 0;
    float size = 1;
    float roll = 0; ///< Degrees.
    float spin = 0; ///< Degrees a second.
    float seed = 0;
    Color color = Color::White;
    std::array<Vector4, 2> custom; ///< For the game's own use; zero at birth.
};

/// A card that faces the eye, one drawn out along its velocity, one lying flat, or a tumbling solid lump.
enum class ParticleForm { Card, Streak, Flat, Chunk };
QEL_ENUM_NAMES(ParticleForm, Card, Streak, Flat, Chunk);

/// How a system emits and moves particles. A pair is a range to draw from; times are seconds, lengths metres.
struct ParticleSettings {
    bool playOnEnable = true;
    bool loop = false;
    float delay = 0;
    float duration = 1;
    int burst = 0;  ///< At the start of each turn.
    float rate = 0; ///< A second.
    float ratePerMetre = 0;
    int maxParticles = 256;
    bool local = false; ///< Particles move with the object.

    Vector2 lifetime{1, 1};
    Vector2 speed;
    Vector2 size{1, 1};
    float spread = 0; ///< Degrees from the object's forward axis; 180 is every way.
    Vector3 volume;   ///< The size of the ball in which they are born.
    float spin = 0;
    float gravity = 0; ///< Negative rises.
    float drag = 0;

    ParticleForm form = ParticleForm::Card;
    float length = 0;  ///< A streak is as long as its size, plus this,
    float stretch = 0; ///< plus its path over this long.
    Gradient colors;   ///< Over a life, as is the next.
    Curve growth = Curve::Constant(1);
};

/// What to give emitted particles in place of the system's own choice; in the system's space.
struct ParticleBirth {
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation; ///< Stands in for the object's.
    std::optional<Vector3> velocity;
};

enum class WithChildren : bool { No, Yes };

/// Emits and moves particles on the CPU, so that they exist without a window too.
class ParticleSystem final : public Renderable {
public:
    void Describe(Fields& fields) override;

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }

    /// Starts from the beginning, unless it is emitting already.
    void Play(WithChildren children = WithChildren::Yes);
    /// Stops emitting; the particles live on.
    void Stop(WithChildren children = WithChildren::Yes);
    void Clear(WithChildren children = WithChildren::Yes);

    bool IsEmitting() const { return _playing; }
    /// Emitting, or with particles left.
    bool IsAlive() const { return _playing || !_particles.empty(); }

    /// While off, time runs but only `Emit` makes particles.
    bool EmissionEnabled() const { return _emissionEnabled; }
    void SetEmissionEnabled(bool enabled) { _emissionEnabled = enabled; }

    /// Appends particles, as far as there is room.
    void Emit(int count, const ParticleBirth& birth = {});

    /// The live particles, oldest first, to read or change.
    std::span<Particle> Particles() { return _particles; }
    std::span<const Particle> Particles() const { return _particles; }

    /// What `OnAnimate` does with the frame's time.
    void Advance(float seconds);

    Bounds WorldBounds() const override;
    void Draw(DrawSet& set) const override;

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAnimate() override;

    std::vector<ParticleSystem*> Group(WithChildren children);
    void Emit(int count, const ParticleBirth& birth, Random& chance);
    void Restart();
    void Move(float seconds);
    void EmitOverTime(float seconds);
    Pose Space() const;

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    bool _emissionEnabled = true;
    bool _playing = false;
    bool _burstDue = false;
    float _clock = 0;
    float _owed = 0;    ///< The fraction of a particle left over from the rates.
    float _keptFor = 0; ///< The drag times the step that `_kept` was worked out for.
    float _kept = 1;
    /// The gravity and the step that `_pull` was worked out for, unless local.
    float _pulledBy = std::numeric_limits<float>::quiet_NaN();
    float _pulledFor = std::numeric_limits<float>::quiet_NaN();
    Vector3 _pull;
    std::optional<Vector3> _lastPosition;
};

} // namespace Qel::Platform
