#include "platform/graphics/particle_system.h"

#include <bit>

#include "platform/graphics/draw_set.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/field_copier_originals.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

constexpr float FullTurn = 360;

/// The point of the cap around the forward axis whose half angle has the cosine that `forward` was drawn from, for
/// the two draws: evenly spread over the cap.
Vector3 OnCone(float forward, float around) {
    const float outward = std::sqrt(std::max(1 - forward * forward, 0.0F));
    return {outward * std::cos(around), outward * std::sin(around), forward};
}

/// To the bit, so that a zero's sign is kept too.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

/// Whether a point of a ball of no size placed by the pose lies on the pose's position to the bit. The ball's point
/// is zeros, which the finite scale and rotation keep zeros, and adding a zero of either sign changes no number but a
/// zero: so for a position with no zero and nothing that is not finite, the point is the position.
bool PlacesNothingAside(const Pose& pose) {
    const auto ordinary = [](float value) { return value != 0 && std::isfinite(value); };
    return ordinary(pose.position.x) && ordinary(pose.position.y) && ordinary(pose.position.z) &&
           std::isfinite(pose.rotation.x) && std::isfinite(pose.rotation.y) && std::isfinite(pose.rotation.z) &&
           std::isfinite(pose.rotation.w) && IsFinite(pose.scale);
}

template <class Steps>
bool SameMove(const Steps& a, const Steps& b) {
    return SameBits(a.seconds, b.seconds) && SameBits(a.kept, b.kept) && SameBits(a.pull.x, b.pull.x) &&
           SameBits(a.pull.y, b.pull.y) && SameBits(a.pull.z, b.pull.z);
}

float Age(const Particle& particle) {
    return InverseLerp(particle.startLifetime, 0, particle.remainingLifetime);
}

float StreakLength(const ParticleSettings& settings, Vector3 velocity) {
    return settings.form == ParticleForm::Streak ? settings.length + Length(velocity) * settings.stretch : 0;
}

PieceShape ShapeOf(const Particle& particle, const ParticleSettings& settings, const Pose& space,
                   const Viewpoint& view) {
    const float size = particle.size * settings.growth.Evaluate(Age(particle)) * std::abs(space.scale.x);
    const Vector3 at = space.TransformPoint(particle.position);
    PieceShape shape;
    const auto card = [&](Quaternion facing) {
        const Quaternion turn = facing * Quaternion::AngleAxis(particle.roll, Vector3::Forward);
        shape.Place(turn * Vector3::Right * size, {}, turn * Vector3::Up * size, at);
    };
    switch (settings.form) {
    case ParticleForm::Card:
        card(view.rotation);
        break;
    case ParticleForm::Flat:
        card(Quaternion::Euler(90, 0, 0));
        break;
    case ParticleForm::Streak: {
        // Seen end on, a streak would vanish: its own size is always laid across the line of sight.
        const Vector3 heading = Normalized(space.TransformVector(particle.velocity));
        const Vector3 sight = Normalized(at - view.position);
        const Vector3 aside = Normalized(Cross(heading, sight));
        const Vector3 across = aside == Vector3::Zero ? AnyPerpendicular(sight) : aside;
        shape.Place(across * size, {},
                    heading * StreakLength(settings, particle.velocity) + Cross(sight, across) * size, at);
        break;
    }
    case ParticleForm::Chunk: {
        const Quaternion turn = Quaternion::Euler(particle.roll, particle.seed * FullTurn, particle.roll / 2);
        shape.Place(turn * Vector3::Right * size, turn * Vector3::Up * size / 2, turn * Vector3::Forward * size, at);
        break;
    }
    }
    return shape;
}

} // namespace

/// The steps of the world's frames, for the particle systems that rest, and the list of those: each is woken in the
/// first frame that may bring it something to do, by the sum of the steps since it went to rest or by their count.
class ParticleRests final : public WorldService {
public:
    /// The longest rest in frames, which keeps the rounding of a life counted down over it within its bound.
    static constexpr std::int64_t Longest = 256;

    explicit ParticleRests(const SceneWorld& world) : _world(world) {}

    /// After the components' updates, so before any walk of the animations that may take this frame's step.
    void OnPhase(FramePhase phase) override {
        if (phase != FramePhase::Update) {
            return;
        }
        const FrameTime& time = _world.Time();
        const std::int64_t frame = time.frame;
        const bool likeTheLast = _logged == frame - 1 && SameBits(StepOf(_logged), time.delta);
        _rows[Slot(frame)] = likeTheLast ? RowOf(_logged) : frame;
        _steps[Slot(frame)] = time.delta;
        _logged = frame;
        const double elapsed = _elapsed += time.delta;
        const auto now = static_cast<double>(frame);
        // A step that is not forward has every life counted down.
        const bool all = !(time.delta > 0);
        for (std::size_t slot = 0;;) {
            const std::size_t count = _resting.size();
            if (!all) {
                // Most sleep on: passed over four at a time, while none of them is due.
                for (; slot + 4 <= count; slot += 4) {
                    const double* frames = &_untilFrame[slot];
                    const double* sums = &_untilElapsed[slot];
                    const bool quiet = (frames[0] > now) & (frames[1] > now) & (frames[2] > now) & (frames[3] > now) &
                                       (sums[0] > elapsed) & (sums[1] > elapsed) & (sums[2] > elapsed) &
                                       (sums[3] > elapsed);
                    if (!quiet) {
                        break;
                    }
                }
                while (slot < count && _untilFrame[slot] > now && _untilElapsed[slot] > elapsed) {
                    ++slot;
                }
            }
            if (slot >= count) {
                break;
            }
            ParticleSystem& system = *_resting[slot];
            Unlist(system);
            system.WakeIn(FramePhase::Animate);
        }
    }

    float StepOf(std::int64_t frame) const { return _steps[Slot(frame)]; }
    /// The first frame of the row of frames of the same step, to the bit, that this one ends.
    std::int64_t RowOf(std::int64_t frame) const { return _rows[Slot(frame)]; }

    /// Until the frame, or until the steps from now add up to the seconds.
    void List(ParticleSystem& system, std::int64_t frame, double seconds) {
        system._restSlot = _resting.size();
        system._listed = true;
        _resting.push_back(&system);
        _untilElapsed.push_back(_elapsed + seconds);
        _untilFrame.push_back(static_cast<double>(frame));
    }

    void Unlist(ParticleSystem& system) {
        const std::size_t slot = system._restSlot;
        if (slot + 1 != _resting.size()) {
            _resting[slot] = _resting.back();
            _untilElapsed[slot] = _untilElapsed.back();
            _untilFrame[slot] = _untilFrame.back();
            _resting[slot]->_restSlot = slot;
        }
        _resting.pop_back();
        _untilElapsed.pop_back();
        _untilFrame.pop_back();
        system._listed = false;
    }

private:
    static constexpr std::int64_t Kept = 2 * Longest;

    static std::size_t Slot(std::int64_t frame) { return static_cast<std::uint64_t>(frame) % Kept; }

    const SceneWorld& _world;
    std::vector<ParticleSystem*> _resting;
    /// When each of those is woken at the latest: once the steps add up to this, or in this frame (exact as a double).
    std::vector<double> _untilElapsed;
    std::vector<double> _untilFrame;
    std::array<float, Kept> _steps{};
    std::array<std::int64_t, Kept> _rows{};
    std::int64_t _logged = -1;
    double _elapsed = 0;
};

ParticleSystem::~ParticleSystem() {
    if (_listed) {
        _rests->Unlist(*this);
    }
}

void ParticleSystem::Describe(Fields& fields) {
    Renderable::Describe(fields);
    DescribeFromOriginal(
        fields,
        [&] {
            fields("playOnEnable", _settings.playOnEnable);
            fields("loop", _settings.loop);
            fields("delay", _settings.delay);
            fields("duration", _settings.duration);
            fields("burst", _settings.burst);
            fields("rate", _settings.rate);
            fields("ratePerMetre", _settings.ratePerMetre);
            fields("maxParticles", _settings.maxParticles);
            fields("local", _settings.local);
            fields("lifetime", _settings.lifetime);
            fields("speed", _settings.speed);
            fields("size", _settings.size);
            fields("spread", _settings.spread);
            fields("volume", _settings.volume);
            fields("spin", _settings.spin);
            fields("gravity", _settings.gravity);
            fields("drag", _settings.drag);
            fields("form", _settings.form);
            fields("length", _settings.length);
            fields("stretch", _settings.stretch);
            fields("colors", _settings.colors);
            fields("growth", _settings.growth);
        },
        _settings);
}

std::vector<ParticleSystem*> ParticleSystem::Group(WithChildren children) {
    return children == WithChildren::Yes ? Object().FindAllInChildren<ParticleSystem>() : std::vector{this};
}

template <typename Act>
void ParticleSystem::ForEach(WithChildren children, const Act& act) {
    // A system alone, as a pooled effect restarts each of its own, makes no list of one.
    if (children == WithChildren::No) {
        act(*this);
        return;
    }
    for (ParticleSystem* system : Group(children)) {
        act(*system);
    }
}

void ParticleSystem::Play(WithChildren children) {
    const auto play = [](ParticleSystem& system) {
        system.Stir();
        if (!system._playing) {
            system.Restart();
        }
    };
    ForEach(children, play);
}

void ParticleSystem::Stop(WithChildren children) {
    const auto stop = [](ParticleSystem& system) {
        if (system._playing) {
            system.Stir();
            system._playing = false;
        }
    };
    ForEach(children, stop);
}

void ParticleSystem::Clear(WithChildren children) {
    const auto clear = [](ParticleSystem& system) {
        system.Stir();
        system._particles.clear();
        system.Forget();
    };
    ForEach(children, clear);
}

void ParticleSystem::Restart() {
    WakeIn(FramePhase::Animate);
    _playing = true;
    _burstDue = true;
    _clock = -_settings.delay;
    _owed = 0;
    _lastPosition.reset();
}

void ParticleSystem::OnEnabled() {
    Renderable::OnEnabled();
    if (_settings.playOnEnable) {
        Restart();
    }
}

void ParticleSystem::OnDisabled() {
    Renderable::OnDisabled();
    // The steps it rested through are not taken: its particles and its emission go with it, and playing it again
    // starts it from the beginning. It wakes as a stirred one would.
    if (_restsFrom != NotResting) {
        if (_listed) {
            _rests->Unlist(*this);
            WakeIn(FramePhase::Animate);
        }
        _restsFrom = NotResting;
    }
    _playing = false;
    _particles.clear();
    Forget();
}

Pose ParticleSystem::Space() const {
    return _settings.local ? Object().WorldPose() : Pose{};
}

void ParticleSystem::Emit(int count, const ParticleBirth& birth) {
    Stir();
    count = std::min(count, _settings.maxParticles - LiveCount());
    if (count > 0) {
        Emit(count, birth, World().Get<Graphics>().Chance());
    }
}

void ParticleSystem::Emit(int count, const ParticleBirth& birth, Random& chance) {
    const auto draw = [&](Vector2 range) { return chance.NextFloat(range.x, range.y); };
    Pose emitter = _settings.local ? Pose{} : Object().WorldPose();
    emitter.position = birth.position.value_or(emitter.position);
    emitter.rotation = birth.rotation.value_or(emitter.rotation);
    count = std::min(count, _settings.maxParticles - LiveCount());
    if (count > 0) {
        WakeIn(FramePhase::Animate);
        if (_particles.capacity() == 0) {
            MakeFirstRoom(count);
        } else if (_first > 0 && _particles.size() + static_cast<std::size_t>(count) > _particles.capacity()) {
            CloseUpFront();
        }
    }
    // The cap of the headings is the same for a system's particles, one at a time as they mostly are born.
    if (!SameBits(_settings.spread, _spreadFor)) {
        _spreadFor = _settings.spread;
        _spreadCosine = std::cos(_spreadFor * RadiansPerDegree);
    }
    const float spread = _spreadCosine;
    // Most systems are born at a point, where the place drawn in the ball is the emitter's own; the draws still take
    // their turn on the chance.
    const Vector3 volume = _settings.volume;
    const bool atPoint = volume.x == 0 && volume.y == 0 && volume.z == 0 && PlacesNothingAside(emitter);
    if (count > 0) {
        if (_unborn > 0 && !(SameBits(volume.x, _unbornVolume.x) && SameBits(volume.y, _unbornVolume.y) &&
                             SameBits(volume.z, _unbornVolume.z))) {
            BearNow();
        }
        _unbornVolume = volume;
    }
    const float wholeBall = std::cos(FullTurn / 2 * RadiansPerDegree);
    for (int i = 0; i < count; ++i) {
        // What its birth draws, until it is born (`Bear`).
        Particle& particle = _particles.emplace_back();
        _movedTo.push_back(_step);
        _livedTo.push_back(_step);
        ++_unborn;
        particle.position = emitter.position;
        particle.custom[0] = {emitter.rotation.x, emitter.rotation.y, emitter.rotation.z, emitter.rotation.w};
        particle.custom[1] = {emitter.scale.x, emitter.scale.y, emitter.scale.z, 0};
        particle.color = {0, 0, 0, 0};
        if (atPoint) {
            chance.NextFloat();
            chance.NextFloat();
            chance.NextFloat();
        } else {
            particle.color.r = chance.NextFloat(wholeBall, 1);
            particle.color.g = chance.NextFloat(0, 2 * Pi);
            particle.custom[1].w = draw({0, 1});
            particle.color.b = 1;
        }
        const float forward = chance.NextFloat(spread, 1);
        const float around = chance.NextFloat(0, 2 * Pi);
        // A streak at rest still needs to know which way it points.
        constexpr float Creep = 0.001F;
        const float speed = draw(_settings.speed) + Creep;
        if (birth.velocity) {
            particle.velocity = *birth.velocity;
        } else {
            particle.velocity = {forward, around, speed};
            particle.color.a = 1;
        }
        particle.remainingLifetime = particle.startLifetime = draw(_settings.lifetime);
        _lastsTill.push_back(LastsTill(particle.remainingLifetime));
        _endsBy = std::min(_endsBy, _lastsTill.back());
        particle.size = draw(_settings.size) * std::abs(emitter.scale.x);
        particle.roll = _settings.spin != 0 ? draw({0, FullTurn}) : 0;
        particle.spin = draw({-_settings.spin, _settings.spin});
        particle.seed = draw({0, 1});
    }
}

void ParticleSystem::OnAnimate() {
    Stir();
    const float seconds = Time().delta;
    Step(seconds);
    // With nothing to move or emit it sleeps, keeping its turn, until it is played or given particles.
    if (!IsAlive()) {
        SleepIn(FramePhase::Animate);
    } else {
        Rest(seconds);
    }
}

void ParticleSystem::Rest(float seconds) {
    // One whose particles turn with it and fall, that emits by the way it travels or whose emitter moves while it
    // owes particles over time takes each step. Where its emitter stood a frame before is read only for those, which
    // are born along the way from there: one that emits nothing over time, but for its bursts, which are born where
    // the emitter is as they are due, rests as it moves. Particles that turn with it but do not fall take nothing of
    // its pose in their steps, and are born in its own space.
    const bool alongTheWay = _playing && _settings.rate != 0;
    if ((_settings.local && _settings.gravity != 0) || _settings.ratePerMetre != 0 || !(seconds > 0) || _recount ||
        (alongTheWay && !_still)) {
        return;
    }
    // What could be due first: the end of a life, or the count of them all; the start, a turn's end or a particle
    // owed, less what adding up the steps of the longest rest in floats may lose, and more. While it plays, which it
    // does until a turn's end, it is alive whatever lives, and what it emits waits for the end of its rest: the lives
    // that end meanwhile are counted down in their own steps as it takes those, before anything can look at them, and
    // leave no more particles in its lists at a birth than they would have left.
    double horizon = std::numeric_limits<double>::infinity();
    std::int64_t frames = ParticleRests::Longest;
    if (!_particles.empty()) {
        if (!_playing) {
            horizon = _endsBy - _lived;
        }
        frames = std::min<std::int64_t>(frames, _countBy - _step);
    }
    double margin = 1e-3;
    if (_playing) {
        margin += 1e-4 * (std::abs(_clock) + std::abs(_settings.duration));
        if (_clock < 0) {
            horizon = std::min<double>(horizon, -_clock);
        } else if (_burstDue || !(_settings.rate >= 0)) {
            return;
        } else {
            horizon = std::min<double>(horizon, _settings.duration - _clock);
            if (_emissionEnabled && _settings.rate > 0) {
                horizon = std::min<double>(horizon, (1 - 1e-3 - _owed) / _settings.rate);
            }
        }
    }
    horizon -= margin;
    // Not for a rest that would end in the next frames anyway.
    if (!(horizon > 2 * static_cast<double>(seconds)) || frames < 3) {
        return;
    }
    if (_rests == nullptr) {
        _rests = &World().Get<ParticleRests>();
    }
    if (alongTheWay && !std::exchange(_watching, true)) {
        WatchPlacement();
    }
    const std::int64_t frame = Time().frame;
    _rests->List(*this, frame + frames, horizon);
    _restsFrom = frame + 1;
    SleepIn(FramePhase::Animate);
}

void ParticleSystem::OnPlacementChanged() {
    // Its emitter moves: one that owes particles along the way takes each step again, and those it rested through
    // when it is next called or looked at.
    if (_listed && _playing && _settings.rate != 0) {
        _rests->Unlist(*this);
        WakeIn(FramePhase::Animate);
    }
}

void ParticleSystem::TakeRestedFramesNow() {
    const std::int64_t now = Time().frame;
    const std::int64_t last = World().HadTurn(*this, FramePhase::Animate) ? now : now - 1;
    // Owing nothing meanwhile, so that what a step calls does not take them again.
    const std::int64_t from = std::exchange(_restsFrom, NotResting);
    for (std::int64_t frame = from; frame <= last;) {
        // A row of frames of one step: after the first, a move works out nothing again.
        const float seconds = _rests->StepOf(frame);
        std::int64_t end = last + 1;
        if (_rests->RowOf(last) > frame) {
            for (end = frame + 1; SameBits(_rests->StepOf(end), seconds); ++end) {
            }
        }
        std::int64_t left = end - frame;
        // One like the last that its particles owe works out nothing either.
        if (!SameBits(seconds, _pulledFor) || (_owing.empty() && !_particles.empty())) {
            TakeRestedStep(seconds, false);
            --left;
        }
        while (left > 0) {
            left -= TakeQuietSteps(seconds, left);
            if (left > 0) {
                TakeRestedStep(seconds, true);
                --left;
            }
        }
        frame = end;
    }
    _restsFrom = _listed ? last + 1 : NotResting;
}

std::int64_t ParticleSystem::TakeQuietSteps(float seconds, std::int64_t count) {
    if (!(seconds > 0) || _recount || !(_settings.rate >= 0)) {
        return 0;
    }
    const bool moving = !_particles.empty();
    // All at once up to the first step in which a life may end or all are counted, which a playing system's rest
    // leaves to its steps, where the last is quiet: the sums of the steps and what the rate owes only grow, so the
    // steps before it are quiet too. That is each time but where a rest was cut short by a margin too small.
    {
        const std::int64_t upTo =
            moving ? std::clamp<std::int64_t>(static_cast<std::int64_t>(_countBy) - 1 - _step, 0, count) : count;
        double lived = _lived;
        float clock = _clock;
        float owed = _owed;
        const float more = _settings.rate * seconds + 0.0F;
        std::int64_t taken = 0;
        if (moving) {
            for (const double endsBy = _endsBy; taken < upTo; ++taken) {
                const double livedNext = lived + seconds;
                if (!(livedNext < endsBy)) {
                    break;
                }
                lived = livedNext;
                clock += seconds;
                owed += more;
            }
        } else {
            for (; taken < upTo; ++taken) {
                clock += seconds;
                owed += more;
            }
        }
        const bool quiet =
            !_playing || (_clock < 0 && clock < 0) ||
            (_clock >= 0 && !_burstDue && clock < _settings.duration && (!_emissionEnabled || (owed >= 0 && owed < 1)));
        if (quiet) {
            if (moving) {
                _step += static_cast<std::uint32_t>(taken);
                _lived = lived;
            }
            if (_playing) {
                _owed = _clock >= 0 && _emissionEnabled ? owed : _owed;
                _clock = clock;
            }
            return taken;
        }
    }
    // One by one, until one in which a life may end or all are counted, or the start, a burst, a turn's end or a
    // particle is due.
    std::uint32_t step = _step;
    double lived = _lived;
    float clock = _clock;
    float owed = _owed;
    std::int64_t taken = 0;
    for (; taken < count; ++taken) {
        const double livedNext = lived + seconds;
        if (moving && (!(livedNext < _endsBy) || step + 1 >= _countBy)) {
            break;
        }
        if (_playing) {
            const float clockNext = clock + seconds;
            if (clockNext >= 0) {
                if (_burstDue || !(clockNext < _settings.duration)) {
                    break;
                }
                if (_emissionEnabled) {
                    const float owedNext = owed + (_settings.rate * seconds + 0.0F);
                    if (!(owedNext >= 0 && owedNext < 1)) {
                        break;
                    }
                    owed = owedNext;
                }
            }
            clock = clockNext;
        }
        if (moving) {
            ++step;
            lived = livedNext;
        }
    }
    _step = step;
    _lived = lived;
    _clock = clock;
    _owed = owed;
    return taken;
}

void ParticleSystem::StirNow() {
    TakeRestedFramesNow();
    if (_listed) {
        _rests->Unlist(*this);
        WakeIn(FramePhase::Animate);
    }
    _restsFrom = NotResting;
}

void ParticleSystem::TakeRestedStep(float seconds, bool again) {
    if (!_particles.empty()) {
        if (again && seconds > 0) {
            // Nothing that a move works out differs from the step before, but the sum and count of the steps.
            ++_step;
            _lived += seconds;
            if (!(_lived < _endsBy) || _step >= _countBy || _recount) {
                EndTheDue();
            }
        } else {
            Move(seconds);
        }
    }
    if (!_playing) {
        return;
    }
    _clock += seconds;
    if (_clock < 0) {
        return;
    }
    if (!_burstDue && _clock < _settings.duration) {
        if (!_emissionEnabled) {
            return;
        }
        const float owed = _owed + (_settings.rate * seconds + 0.0F);
        if (owed >= 0 && owed < 1) {
            _owed = owed;
            return;
        }
    }
    // What is due would have woken it: the step as it came, from where the emitter stood.
    const Vector3 position = _lastPosition.value_or(Object().Position());
    EmitDue(seconds, position, position);
}

void ParticleSystem::Step(float seconds) {
    if (!_particles.empty()) {
        Move(seconds);
    }
    if (_playing) {
        EmitOverTime(seconds);
    }
}

void ParticleSystem::Move(float seconds) {
    // The step is mostly the same from frame to frame, and so is the pull of a system that does not turn its
    // particles with it, or that has no gravity to pull them, whichever way it turns.
    const bool turning = _settings.local && _settings.gravity != 0;
    bool changed = turning;
    if (turning) {
        _pull = Inverse(Space().rotation) * Vector3::Down * _settings.gravity * seconds;
        _pulledBy = std::numeric_limits<float>::quiet_NaN();
    } else if (_settings.gravity != _pulledBy || seconds != _pulledFor) {
        _pulledBy = _settings.gravity;
        _pulledFor = seconds;
        _pull =
            _settings.local ? Vector3::Zero : Inverse(Space().rotation) * Vector3::Down * _settings.gravity * seconds;
        changed = true;
    }
    if (const float fade = -_settings.drag * seconds; fade != _keptFor) {
        _keptFor = fade;
        _kept = std::exp(fade);
        changed = true;
    }
    // Every particle owes this step until it is looked at. A step like the last joins it: unless the pull or what
    // the drag keeps were worked out again, they are those of the last.
    if (_owing.empty() || !SameBits(_owing.back().seconds, seconds) ||
        (changed && !SameMove(_owing.back(), {.seconds = seconds, .kept = _kept, .pull = _pull}))) {
        _owing.push_back({.seconds = seconds, .kept = _kept, .pull = _pull, .from = _step});
    }
    ++_step;
    _lived += seconds;
    // Only a step back or none at all could make a life outlast its bound.
    _recount |= !(seconds > 0);
    if (!(_lived < _endsBy) || _step >= _countBy || _recount) {
        EndTheDue();
    }
}

void ParticleSystem::EndTheDue() {
    const bool all = std::exchange(_recount, false) || _step >= _countBy;
    if (all) {
        _countBy = _step + CountEvery;
    }
    _endsBy = std::numeric_limits<double>::infinity();
    thread_local std::vector<std::size_t> ended;
    ended.clear();
    std::size_t first = 0;
    for (std::size_t index = _first, count = _particles.size(); index < count; ++index) {
        Particle& particle = _particles[index];
        if (all || !(_lastsTill[index] > _lived)) {
            std::uint32_t step = _livedTo[index];
            while (first + 1 < _owing.size() && _owing[first + 1].from <= step) {
                ++first;
            }
            float left = particle.remainingLifetime;
            for (std::size_t owed = first; step != _step; ++owed) {
                const float seconds = _owing[owed].seconds;
                const std::uint32_t end = owed + 1 < _owing.size() ? _owing[owed + 1].from : _step;
                std::uint32_t steps = end - step;
                for (; steps >= 4; steps -= 4) {
                    left -= seconds;
                    left -= seconds;
                    left -= seconds;
                    left -= seconds;
                }
                for (; steps > 0; --steps) {
                    left -= seconds;
                }
                step = end;
            }
            particle.remainingLifetime = left;
            _livedTo[index] = _step;
            if (left <= 0) {
                ended.push_back(index);
                continue;
            }
            _lastsTill[index] = LastsTill(left);
        }
        _endsBy = std::min(_endsBy, _lastsTill[index]);
    }
    if (!ended.empty()) {
        Drop(ended);
    }
    Forget();
}

void ParticleSystem::Drop(std::span<const std::size_t> ended) {
    const std::size_t count = _particles.size();
    const std::size_t gaps = ended.size() - 1;
    if (count - _first == ended.size()) {
        _particles.clear();
        _movedTo.clear();
        _livedTo.clear();
        _lastsTill.clear();
        _unborn = 0;
        _first = 0;
        return;
    }
    // The unborn are the last, and the others keep their order.
    const std::size_t unbornFrom = count - _unborn;
    for (auto last = ended.rbegin(); last != ended.rend() && *last >= unbornFrom; ++last) {
        --_unborn;
    }
    const std::size_t ahead = ended.back() - _first - gaps;      // The live ones ahead of the last that ended,
    const std::size_t behind = count - 1 - ended.front() - gaps; // and behind the first.
    if (behind <= ahead) {
        std::size_t to = ended.front();
        for (std::size_t k = 0; k < ended.size(); ++k) {
            for (std::size_t from = ended[k] + 1, end = k < gaps ? ended[k + 1] : count; from < end; ++from, ++to) {
                Shift(from, to);
            }
        }
        _particles.resize(to);
        _movedTo.resize(to);
        _livedTo.resize(to);
        _lastsTill.resize(to);
        return;
    }
    std::size_t to = ended.back();
    for (std::size_t k = ended.size(); k-- > 0;) {
        for (std::size_t from = ended[k], end = k > 0 ? ended[k - 1] + 1 : _first; from-- > end; --to) {
            Shift(from, to);
        }
    }
    _first = to + 1;
}

void ParticleSystem::Shift(std::size_t from, std::size_t to) {
    _particles[to] = _particles[from];
    _movedTo[to] = _movedTo[from];
    _livedTo[to] = _livedTo[from];
    _lastsTill[to] = _lastsTill[from];
}

void ParticleSystem::MakeFirstRoom(int count) {
    // A zone's tile starts fumes of a few particles each, fifty tiles in a frame: grown from nothing one particle at
    // a time, each of the four lists would be allocated three times over before its fourth particle.
    constexpr int FirstRoom = 4;
    const auto room = std::bit_ceil(static_cast<std::size_t>(std::max(count, FirstRoom)));
    // No more than the system may hold, which the count is within.
    const std::size_t reserved = std::min(room, static_cast<std::size_t>(_settings.maxParticles));
    _particles.reserve(reserved);
    _movedTo.reserve(reserved);
    _livedTo.reserve(reserved);
    _lastsTill.reserve(reserved);
}

void ParticleSystem::CloseUpFront() {
    const auto ended = static_cast<std::ptrdiff_t>(std::exchange(_first, 0));
    _particles.erase(_particles.begin(), _particles.begin() + ended);
    _movedTo.erase(_movedTo.begin(), _movedTo.begin() + ended);
    _livedTo.erase(_livedTo.begin(), _livedTo.begin() + ended);
    _lastsTill.erase(_lastsTill.begin(), _lastsTill.begin() + ended);
}

void ParticleSystem::BearNow() const {
    const Vector3 volume = _unbornVolume;
    for (std::size_t index = _particles.size() - std::exchange(_unborn, 0); index < _particles.size(); ++index) {
        Particle& particle = _particles[index];
        const Vector4 rotation = particle.custom[0];
        const Vector4 scale = particle.custom[1];
        const Pose emitter{
            particle.position, {rotation.x, rotation.y, rotation.z, rotation.w}, {scale.x, scale.y, scale.z}};
        if (particle.color.b != 0) {
            const Vector3 inBall = OnCone(particle.color.r, particle.color.g);
            particle.position = emitter.TransformPoint(Scale(inBall, volume) * std::cbrt(scale.w) / 2);
        }
        if (particle.color.a != 0) {
            const Vector3 drawn = particle.velocity;
            particle.velocity = emitter.TransformVector(OnCone(drawn.x, drawn.y)) * drawn.z;
        }
        particle.custom = {};
        particle.color = Color::White;
    }
}

void ParticleSystem::SettleOwed() const {
    // The particles are in the order of their steps, so the steps owed by each begin at or after those of the one
    // before.
    std::size_t first = 0;
    for (std::size_t index = _first; index < _particles.size(); ++index) {
        Particle& particle = _particles[index];
        std::uint32_t step = _movedTo[index];
        while (first + 1 < _owing.size() && _owing[first + 1].from <= step) {
            ++first;
        }
        for (std::size_t owed = first; step != _step; ++owed) {
            const Steps& steps = _owing[owed];
            const std::uint32_t end = owed + 1 < _owing.size() ? _owing[owed + 1].from : _step;
            for (; step != end; ++step) {
                particle.velocity = particle.velocity * steps.kept + steps.pull;
                particle.position += particle.velocity * steps.seconds;
                particle.roll += particle.spin * steps.seconds;
                if (step >= _livedTo[index]) {
                    particle.remainingLifetime -= steps.seconds;
                }
            }
        }
        _movedTo[index] = _livedTo[index] = _step;
    }
    // The last stays, so that a step like it joins it.
    _owing.erase(_owing.begin(), _owing.end() - 1);
}

void ParticleSystem::Forget() {
    if (_particles.empty()) {
        _movedTo.clear();
        _livedTo.clear();
        _lastsTill.clear();
        _unborn = 0;
        _first = 0;
        _owing.clear();
        _step = 0;
        _lived = 0;
        _endsBy = std::numeric_limits<double>::infinity();
        _countBy = CountEvery;
        _recount = false;
        return;
    }
    std::size_t done = 0;
    while (done + 1 < _owing.size() && _owing[done + 1].from <= _movedTo[_first]) {
        ++done;
    }
    _owing.erase(_owing.begin(), _owing.begin() + static_cast<std::ptrdiff_t>(done));
}

void ParticleSystem::EmitOverTime(float seconds) {
    // The way from where the emitter stood a frame before is followed only while particles are born along it: one
    // that is given a rate begins it where its emitter is then, whether or not it rested meanwhile.
    Vector3 start;
    Vector3 position;
    if (_settings.rate != 0 || _settings.ratePerMetre != 0) {
        position = Object().Position();
        start = std::exchange(_lastPosition, position).value_or(position);
        _still = SameBits(start.x, position.x) && SameBits(start.y, position.y) && SameBits(start.z, position.z);
    } else {
        _lastPosition.reset();
        _still = false;
    }
    _clock += seconds;
    if (_clock < 0) {
        return;
    }
    EmitDue(seconds, start, position);
}

void ParticleSystem::EmitDue(float seconds, Vector3 start, Vector3 position) {
    const int burst = std::exchange(_burstDue, false) ? _settings.burst : 0;
    if (_emissionEnabled) {
        if (burst > 0) {
            Emit(burst);
        }
        // The way travelled is measured only for a system that emits by it.
        const float travelled = _settings.ratePerMetre != 0 ? _settings.ratePerMetre * Distance(start, position) : 0;
        _owed += _settings.rate * seconds + travelled;
        // Most frames owe less than a particle: none is due, and what is owed stays as it is.
        float due = 0;
        if (!(_owed >= 0 && _owed < 1)) {
            due = std::min(std::floor(_owed), static_cast<float>(_settings.maxParticles));
            _owed = Repeat(_owed, 1);
        }
        // Born along the way travelled, so that a fast emitter leaves a line and not clumps.
        if (due >= 1 && LiveCount() < _settings.maxParticles) {
            Random& chance = World().Get<Graphics>().Chance();
            for (float born = 1; born <= due; ++born) {
                Emit(1, {.position = _settings.local ? Vector3::Zero : Lerp(start, position, born / due)}, chance);
            }
        }
    }
    if (_clock >= _settings.duration) {
        _clock = Repeat(_clock, _settings.duration);
        _playing = _burstDue = _settings.loop;
    }
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    return particle.size * _settings.growth.Evaluate(Age(particle));
}

Bounds ParticleSystem::WorldBounds() const {
    TakeRestedFrames();
    Settle();
    if (_particles.empty()) {
        return {Object().Position(), {}};
    }
    Bounds bounds{_particles[_first].position, {}};
    for (const Particle& particle : Live()) {
        const float size = particle.size * _settings.growth.Evaluate(Age(particle));
        bounds.Encapsulate(
            Bounds{particle.position, Vector3::One * (size + StreakLength(_settings, particle.velocity) / 2)});
    }
    return bounds.Transformed(Space());
}

void ParticleSystem::Draw(DrawSet& set) const {
    const Material& material = *SharedMaterial();
    const PieceLook look = TintedLook(set);
    const Pose space = Space();
    TakeRestedFrames();
    Settle();
    for (const Particle& particle : Live()) {
        if (particle.remainingLifetime <= 0) {
            continue;
        }
        Piece piece{ShapeOf(particle, _settings, space, set.View()), look};
        piece.look.Tint(ToLinear(particle.color * _settings.colors.Evaluate(Age(particle))));
        if (material.GetStyle() == Style::Smoke) {
            piece.look.detail.x = particle.seed;
        } else if (material.GetStyle() == Style::Beam) {
            piece.look.detail = std::exchange(piece.look.color, {});
        }
        set.Add(_settings.form == ParticleForm::Chunk ? Primitive::Boulder : Primitive::Patch, material, piece);
    }
}

} // namespace Qel::Platform
