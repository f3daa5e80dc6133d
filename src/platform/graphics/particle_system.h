#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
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

class ParticleRests;

/// Emits and moves particles on the CPU, so that they exist without a window too.
class ParticleSystem final : public Renderable {
public:
    ~ParticleSystem() override;
    void Describe(Fields& fields) override;

    ParticleSettings& Settings() {
        Stir();
        return _settings;
    }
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
    void SetEmissionEnabled(bool enabled) {
        if (enabled != _emissionEnabled) {
            Stir();
            _emissionEnabled = enabled;
        }
    }

    /// Appends particles, as far as there is room.
    void Emit(int count, const ParticleBirth& birth = {});

    /// The live particles, oldest first, to read or change.
    std::span<Particle> Particles() {
        Stir();
        Settle();
        // They may be given other lifetimes, so that all are counted down at the next step.
        _recount = true;
        return Live();
    }
    std::span<const Particle> Particles() const {
        TakeRestedFrames();
        Settle();
        return Live();
    }

    /// A particle's size now, as drawn, in the system's space.
    float CurrentSize(const Particle& particle) const;

    /// What `OnAnimate` does with the frame's time.
    void Advance(float seconds) {
        Stir();
        Step(seconds);
    }

    Bounds WorldBounds() const override;
    void Draw(DrawSet& set) const override;

private:
    friend class ParticleRests;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnAnimate() override;
    void OnPlacementChanged() override;

    /// The steps that some particles have not been moved by yet, alike steps together.
    struct Steps {
        float seconds = 0;
        float kept = 1;
        Vector3 pull;
        std::uint32_t from = 0; ///< The number of the first.
    };

    std::vector<ParticleSystem*> Group(WithChildren children);
    /// Does `act` to this system, and to those below it if asked, in `Group`'s order.
    template <typename Act>
    void ForEach(WithChildren children, const Act& act);
    std::span<Particle> Live() const { return std::span(_particles).subspan(_first); }
    int LiveCount() const { return static_cast<int>(_particles.size() - _first); }
    void Emit(int count, const ParticleBirth& birth, Random& chance);
    void Restart();
    void Step(float seconds);
    void Move(float seconds);
    /// Works out where the particles born since the last look were born and which way they went, then moves every
    /// particle by the steps it still owes.
    void Settle() const {
        Bear();
        if (!_particles.empty() && _movedTo[_first] != _step) {
            SettleOwed();
        }
    }
    /// A birth draws its particle's place in the ball and its heading in its turn on the chance, but works them out
    /// from those draws and the emitter's pose only when the particles are first looked at, which a headless world
    /// never does: the same numbers to the bit. Until then the particle's own fields hold what that takes: its
    /// position the emitter's, its velocity the heading's two draws and the speed, its first custom value the
    /// emitter's rotation and the second its scale and the draw of the ball's radius, and its colour the ball's other
    /// two draws and whether the place and the heading are still to be worked out. The ball is the one they were all
    /// drawn in: a birth in another bears those before it first.
    void Bear() const {
        if (_unborn > 0) {
            BearNow();
        }
    }
    void BearNow() const;
    void SettleOwed() const;
    /// Counts down the lives that may have ended by now (or all of them) by the steps they owe, and drops the
    /// particles whose life is over.
    void EndTheDue();
    /// Drops these particles, in their order, closing up the live ones from whichever side moves fewer.
    void Drop(std::span<const std::size_t> ended);
    void Shift(std::size_t from, std::size_t to);
    /// Makes room for the first particles of a system that never had any.
    void MakeFirstRoom(int count);
    /// Closes up the room of those that ended at the front.
    void CloseUpFront();
    /// Until when a particle with this much life left as of now certainly lives on.
    double LastsTill(float remaining) const { return _lived + remaining * (1 - Rounding); }
    /// Drops the steps that no particle owes any longer.
    void Forget();
    void EmitOverTime(float seconds);
    /// What is due once the clock has been moved on and is not before the start.
    void EmitDue(float seconds, Vector3 start, Vector3 position);

    /// Rests, if nothing but time may pass for it for a while: asleep in its phase, while the world's clock keeps the
    /// steps of the frames, until it is woken in the frame that may bring it something to do, or is looked at or
    /// changed. It then takes the steps it missed, which gives the same numbers to the bit as taking them as they came.
    void Rest(float seconds);
    /// Takes the steps it rested through, as far as it would have taken them by now: this frame's too once the walk of
    /// its phase has come past it. Its own keeping, which a look at it owes to it as it does the particles' moves.
    void TakeRestedFrames() const {
        if (_restsFrom != NotResting) {
            const_cast<ParticleSystem*>(this)->TakeRestedFramesNow();
        }
    }
    void TakeRestedFramesNow();
    /// The same, and it is no longer resting: for anything that changes it.
    void Stir() {
        if (_restsFrom != NotResting) {
            StirNow();
        }
    }
    void StirNow();
    /// A step of a frame it rested through, in which nothing was due; `again` when it is the step before to the bit.
    void TakeRestedStep(float seconds, bool again);
    /// Up to `count` steps like the one before in which nothing is due, up to the first that is not; how many it took.
    std::int64_t TakeQuietSteps(float seconds, std::int64_t count);
    Pose Space() const;

    /// What counting a life down by floats may lose against the sum of the steps, over at most `CountEvery` steps.
    static constexpr double Rounding = 1e-4;
    static constexpr std::uint32_t CountEvery = 256;

    ParticleSettings _settings;
    /// A particle's velocity, place, roll and life are worked out only when it is looked at, or for its life when it
    /// may have ended: it then takes the steps it missed in their order, which gives the same numbers to the bit.
    /// Which particles live is always as it would be from step to step; nothing looks at the particles of a world
    /// that is not drawn.
    /// The live ones begin at `_first` in these four; those ahead of it ended. That room is closed up only when the
    /// vectors would grow, so that the oldest ending, as they mostly do, moves none of the others.
    mutable std::vector<Particle> _particles;
    mutable std::vector<std::uint32_t> _movedTo; ///< The number of the step that each particle has been moved to,
    mutable std::vector<std::uint32_t> _livedTo; ///< and that its life has been counted down to, never before that,
    std::vector<double> _lastsTill;              ///< and the sum of the steps that it certainly outlives.
    std::size_t _first = 0;                      ///< None ended ahead of the live ones while there are none.
    mutable std::vector<Steps> _owing;           ///< From the oldest step that a particle has not been moved by.
    std::uint32_t _step = 0;                     ///< The number of the next step.
    double _lived = 0;                           ///< The seconds of the steps so far.
    /// The particles that are not born yet (`Bear`), the last of the live ones, and the size of the ball that they
    /// were drawn in.
    mutable std::size_t _unborn = 0;
    Vector3 _unbornVolume;
    /// No particle's life ends before the steps add up to this; all are counted down at this step anyway, or at the
    /// next if they may have been changed.
    double _endsBy = std::numeric_limits<double>::infinity();
    std::uint32_t _countBy = CountEvery;
    bool _recount = false;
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
    /// The spread that `_spreadCosine` is the cosine of.
    float _spreadFor = std::numeric_limits<float>::quiet_NaN();
    float _spreadCosine = std::numeric_limits<float>::quiet_NaN();
    std::optional<Vector3> _lastPosition; ///< Where the emitter stood at the step before, while it emits over time,
    bool _still = false;                  ///< and whether it stands there still.

    static constexpr std::int64_t NotResting = -1;
    ParticleRests* _rests = nullptr;      ///< The world's, once it has rested.
    std::int64_t _restsFrom = NotResting; ///< The first frame whose step it has not taken, while it owes any.
    std::size_t _restSlot = 0;            ///< Its place among the resting ones,
    bool _listed = false;                 ///< while it is there.
    bool _watching = false;
};

} // namespace Qel::Platform
