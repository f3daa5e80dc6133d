#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

constexpr int MostSlides = 4;
constexpr int MostPushes = 4;
constexpr float ShortestMove = 1e-4F;

/// Overlaps up to this depth are rounding errors, and are left alone.
constexpr float HarmlessOverlap = 0.005F;

/// In metres a second.
constexpr float SlipSpeed = 6;

/// Further than a sweep's length by this much, a shape is out of its reach however the sums round.
constexpr float UnreachableGap = 1e-3F;

/// The shortest way along an axis that takes `body` out of `obstacle`.
Vector3 WayOut(const Bounds& body, const Bounds& obstacle) {
    const Vector3 apart = body.center - obstacle.center;
    const Vector3 depth = body.extents + obstacle.extents - Abs(apart);
    if (depth.y < std::min(depth.x, depth.z)) {
        return Vector3::Up * Sign(apart.y);
    }
    return depth.x < depth.z ? Vector3::Right * Sign(apart.x) : Vector3::Forward * Sign(apart.z);
}

/// The gap between two boxes along the axes, which no two shapes inside them come closer than.
float GapBetween(const Bounds& a, const Bounds& b) {
    const Vector3 apart = Max(Abs(a.center - b.center) - a.extents - b.extents, Vector3::Zero);
    return Length(apart);
}

/// Whether shapes inside these boxes overlap by no more than what is harmless, however `Shapes::Nearest` rounds: moving
/// one box out of the other along an axis parts the shapes too, so they overlap by no more than the boxes do along any
/// axis. Boxes apart are so, and most that a capsule standing on a floor or against a wall meets.
bool IsShallowOverlap(const Bounds& a, const Bounds& b) {
    constexpr float Rounding = 1e-3F;
    const Vector3 depth = a.extents + b.extents - Abs(a.center - b.center);
    return std::min({depth.x, depth.y, depth.z}) <= HarmlessOverlap - Rounding;
}

bool IsFiniteMotion(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A shape that a move may meet, the box around it, and its collider.
struct Obstacle {
    const Shapes::Shape* shape;
    Bounds bounds;
    const Collider* collider;
};

/// One move of a capsule among the shapes near its way.
class CapsuleMove {
public:
    CapsuleMove(Shapes::Capsule capsule, std::span<const Obstacle> obstacles, float slopeLimit, float stepOffset)
        : _capsule(capsule), _obstacles(obstacles),
          _walkableNormalY(std::cos(slopeLimit * RadiansPerDegree) - VectorTolerance), _stepOffset(stepOffset) {}

    Vector3 Offset() const { return _offset; }
    bool IsGrounded() const { return _grounded; }

    /// What the move came down on, if anything.
    const Shapes::Shape* Support() const { return _support; }

    void SlipOff(float length) {
        const Vector3 away = Normalized((_capsule.start + _offset - Shapes::BoundsOf(*_support).center).WithY(0));
        Slide((away != Vector3::Zero ? away : Vector3::Forward) * length, &CapsuleMove::AsWall);
        _grounded = false;
    }

    /// Whether a move straight down would end where it starts, however far it reached: the first thing that it meets
    /// going down touches it already and can be stood on, and nothing overlaps it enough to push it out. What the
    /// capsule does not touch has no say in that.
    bool StandsFirm() {
        PushOutOfOverlaps();
        if (_moved) {
            return false;
        }
        // The direction that a slide straight down takes, whatever its length, and one so short that the sweeps of
        // what lies apart end at their first step.
        const std::optional<Hit> hit = Advance(Vector3::Up * -UnreachableGap);
        return !_moved && hit && !AsSlide(*hit);
    }

    void Run(Vector3 motion) {
        PushOutOfOverlaps();
        if (motion.y > 0) {
            Advance(Vector3::Up * motion.y);
        }
        const Vector3 start = _offset;
        const Vector3 lateral = motion.WithY(0);
        if (Slide(lateral, &CapsuleMove::AsWall) && _stepOffset > 0) {
            const Vector3 blocked = std::exchange(_offset, start);
            if (!StepOver(lateral) || Dot(_offset - blocked, lateral) <= 0) {
                _offset = blocked;
            }
        }
        if (motion.y < 0) {
            Slide(Vector3::Up * motion.y, &CapsuleMove::AsSlide);
        }
    }

private:
    struct Hit {
        Shapes::Contact contact;
        const Shapes::Shape* shape;
    };

    /// Gives the plane to slide along after a hit, or nothing to stop there.
    using Response = std::optional<Vector3> (CapsuleMove::*)(const Hit&);

    bool IsWalkable(Vector3 normal) const { return normal.y >= _walkableNormalY; }

    /// On the edge of a step the capsule's round foot meets a steep normal, although the top is flat.
    bool CanStandOn(const Hit& hit) const {
        if (IsWalkable(hit.contact.normal)) {
            return true;
        }
        constexpr float Inset = 0.02F;
        constexpr float Height = 0.2F;
        const Vector3 inside = hit.contact.point - Normalized(hit.contact.normal.WithY(0)) * Inset;
        const auto top = Shapes::Raycast(*hit.shape, {inside + Vector3::Up * Height, Vector3::Down}, 2 * Height);
        return top && IsWalkable(top->normal) && hit.contact.point.y - FootHeight() <= _stepOffset;
    }

    float FootHeight() const { return _capsule.start.y + _offset.y - _capsule.radius; }

    /// What is too steep to walk on is an upright wall to a sideways move, so that sliding never climbs it.
    std::optional<Vector3> AsWall(const Hit& hit) {
        const Vector3 normal = hit.contact.normal;
        return IsWalkable(normal) ? normal : Normalized(normal.WithY(0));
    }

    std::optional<Vector3> AsSlide(const Hit& hit) {
        _support = hit.shape;
        _grounded = CanStandOn(hit);
        return _grounded ? std::nullopt : std::optional(hit.contact.normal);
    }

    /// Moves straight until something is in the way.
    std::optional<Hit> Advance(Vector3 motion) {
        const Vector3 direction = Normalized(motion);
        const Shapes::Capsule probe = _capsule.Moved(_offset);
        const Bounds probeBounds = Shapes::BoundsOf(probe);
        float length = Length(motion);
        std::optional<Hit> first;
        for (const Obstacle& obstacle : _obstacles) {
            // A sweep goes at least as far as the gap in its first step, so one further off than the length misses.
            if (GapBetween(probeBounds, obstacle.bounds) > length + UnreachableGap) {
                continue;
            }
            if (const auto contact = Shapes::Sweep(*obstacle.shape, probe, direction, length)) {
                first = Hit{*contact, obstacle.shape};
                length = contact->distance;
            }
        }
        _offset += direction * length;
        _moved = _moved || length > 0;
        return first;
    }

    /// Returns whether anything was in the way.
    bool Slide(Vector3 motion, Response respond) {
        Vector3 left = motion;
        Vector3 lastPlane;
        bool blocked = false;
        for (int i = 0; i < MostSlides && Length(left) > ShortestMove && Dot(left, motion) > 0; ++i) {
            const std::optional<Hit> hit = Advance(left);
            if (!hit) {
                break;
            }
            blocked = true;
            const std::optional<Vector3> plane = (this->*respond)(*hit);
            if (!plane) {
                break;
            }
            left = ProjectOnPlane(left * (1 - hit->contact.distance / Length(left)), *plane);
            if (Dot(left, lastPlane) < -VectorTolerance) {
                left = Project(left, Normalized(Cross(lastPlane, *plane)));
            }
            lastPlane = *plane;
        }
        return blocked;
    }

    /// Up, across and down again. False if that ends on something too steep or too high.
    bool StepOver(Vector3 lateral) {
        const float startHeight = FootHeight();
        Advance(Vector3::Up * _stepOffset);
        Slide(lateral, &CapsuleMove::AsWall);
        const std::optional<Hit> landing = Advance(Vector3::Down * (FootHeight() - startHeight));
        if (!landing) {
            return true;
        }
        const bool isLowEnough = landing->contact.point.y - startHeight <= _stepOffset;
        return IsWalkable(landing->contact.normal) || (isLowEnough && CanStandOn(*landing));
    }

    void PushOutOfOverlaps() {
        bool pushed = true;
        for (int i = 0; i < MostPushes && std::exchange(pushed, false); ++i) {
            Shapes::Capsule probe = _capsule.Moved(_offset);
            Bounds probeBounds = Shapes::BoundsOf(probe);
            for (const Obstacle& obstacle : _obstacles) {
                // Boxes apart or barely overlapping hold shapes that need no push.
                if (IsShallowOverlap(probeBounds, obstacle.bounds)) {
                    continue;
                }
                const Shapes::Contact nearest = Shapes::Nearest(*obstacle.shape, probe);
                if (nearest.distance < -HarmlessOverlap) {
                    const bool isDeep = nearest.normal == Vector3::Zero;
                    _offset -= nearest.distance * (isDeep ? WayOut(probeBounds, obstacle.bounds) : nearest.normal);
                    pushed = true;
                    _moved = true;
                    probe = _capsule.Moved(_offset);
                    probeBounds = Shapes::BoundsOf(probe);
                }
            }
        }
    }

    Shapes::Capsule _capsule;
    std::span<const Obstacle> _obstacles;
    float _walkableNormalY;
    float _stepOffset;
    Vector3 _offset;
    const Shapes::Shape* _support = nullptr;
    bool _grounded = false;
    bool _moved = false; ///< By a push or by any distance along the way.
};

/// Whether `support` is the shape of another's character controller, from whose head a move slips off.
bool IsController(std::span<const Obstacle> obstacles, const Shapes::Shape* support) {
    return support != nullptr && std::ranges::any_of(obstacles, [&](const Obstacle& obstacle) {
               return obstacle.shape == support &&
                      dynamic_cast<const CharacterController*>(obstacle.collider) != nullptr;
           });
}

bool Encloses(const Bounds& outer, const Bounds& inner) {
    const Vector3 room = outer.extents - inner.extents - Abs(outer.center - inner.center);
    return std::min({room.x, room.y, room.z}) >= 0;
}

/// Straight down and long enough that a slide takes it.
bool IsStraightDown(Vector3 motion) {
    return motion.x == 0 && motion.z == 0 && motion.y < -ShortestMove;
}

/// Of the obstacles, those within the sweeps' margin of the capsule's box: where they hold all that lies there, nothing
/// else can stop a move straight down at its start or push it out.
std::span<const Obstacle> Touching(const Shapes::Capsule& capsule, std::span<const Obstacle> near) {
    thread_local std::vector<Obstacle> touching;
    const Bounds bounds = Shapes::BoundsOf(capsule);
    touching.clear();
    for (const Obstacle& obstacle : near) {
        if (GapBetween(bounds, obstacle.bounds) <= UnreachableGap) {
            touching.push_back(obstacle);
        }
    }
    return touching;
}

/// Whether a move straight down from `capsule` would go nowhere, among what touches it.
bool StandsFirmOn(const Shapes::Capsule& capsule, std::span<const Obstacle> touching, float slopeLimit,
                  float stepOffset) {
    if (touching.empty()) {
        return false;
    }
    CapsuleMove probe(capsule, touching, slopeLimit, stepOffset);
    return probe.StandsFirm() && !IsController(touching, probe.Support());
}

/// The obstacles of the last full move on this thread, and its count of them.
thread_local std::vector<Obstacle> movesObstacles;
thread_local std::uint64_t movesMade = 0;

} // namespace

void CharacterController::Describe(Fields& fields) {
    CapsuleCollider::Describe(fields);
    fields("slopeLimit", _slopeLimit);
    fields("stepOffset", _stepOffset);
    fields("skinWidth", _skinWidth);
    fields("ignoredLayers", _ignoredLayers);
}

Vector3 CharacterController::Move(Vector3 motion) {
    _lastMove = 0;
    if (!IsRunning() || !IsFiniteMotion(motion)) {
        return Object().Position();
    }
    Shapes::Capsule capsule = std::get<Shapes::Capsule>(WorldShape());
    capsule.radius += _skinWidth;
    // Set down on what it stood firm on before, unchanged, as a robot is that walks or stands on the ground, it goes
    // nowhere: that is told by a search of only what touches it.
    if (IsStraightDown(motion) && StandsFirmAsBefore(capsule)) {
        _grounded = true;
        _velocity = Vector3::Zero;
        return Object().Position();
    }

    // Sliding can turn the motion any way, and a push out of an overlap adds to it.
    Bounds reach = Shapes::BoundsOf(capsule);
    reach.extents += Vector3::One * (Length(motion.WithY(0)) + std::abs(motion.y) + _stepOffset + capsule.radius);
    thread_local std::vector<Collider*> near;
    std::vector<Obstacle>& obstacles = movesObstacles;
    Physics().CollidersNear(reach, ~_ignoredLayers, Triggers::Ignore, near);
    const std::uint64_t changes = Physics().Changes();
    obstacles.clear();
    for (const Collider* other : near) {
        if (!other->Object().IsWithin(Object())) {
            obstacles.push_back({&other->WorldShape(), other->WorldBounds(), other});
        }
    }

    CapsuleMove move(capsule, obstacles, _slopeLimit, _stepOffset);
    move.Run(motion);
    // Nobody stays on another's head.
    if (IsController(obstacles, move.Support())) {
        move.SlipOff(SlipSpeed * Time().delta);
    }
    _grounded = move.IsGrounded();
    _velocity = Time().delta > 0 ? move.Offset() / Time().delta : Vector3::Zero;
    // A move makes the poses of all that hangs below stale, so one that went nowhere is spared.
    if (!Identical(move.Offset(), Vector3::Zero)) {
        Object().SetPosition(Object().Position() + move.Offset());
    }
    _lastMove = ++movesMade;
    _lastReach = reach;
    _lastReachChanges = changes;
    _movedTo = Object().Position();
    return Object().Position();
}

bool CharacterController::StandsWhereMoved() const {
    if (_lastMove == 0 || _lastMove != movesMade || !IsRunning() || !Identical(Object().Position(), _movedTo)) {
        return false;
    }
    Shapes::Capsule capsule = std::get<Shapes::Capsule>(WorldShape());
    capsule.radius += _skinWidth;
    Bounds margin = Shapes::BoundsOf(capsule);
    margin.extents += Vector3::One * (2 * UnreachableGap);
    // What touches it where it ended lies within what the move searched, so the move met it.
    if (!Encloses(_lastReach, margin)) {
        return false;
    }
    const std::span<const Obstacle> touching = Touching(capsule, movesObstacles);
    if (!StandsFirmOn(capsule, touching, _slopeLimit, _stepOffset)) {
        return false;
    }
    _firmCapsule = capsule;
    _firmSettings = {_slopeLimit, _stepOffset};
    _firmOn.clear();
    for (const Obstacle& obstacle : touching) {
        _firmOn.push_back({obstacle.collider, obstacle.collider->Serial(), obstacle.collider->ShapeRevision(),
                           PhysicsWorld::LayerOf(*obstacle.collider)});
    }
    _firmLayers = ~_ignoredLayers;
    // What it touched was found as the move searched.
    _firmChanges = _lastReachChanges;
    return true;
}

bool CharacterController::StandsFirmAsBefore(const Shapes::Capsule& capsule) const {
    if (_firmOn.empty() || std::memcmp(&capsule, &_firmCapsule, sizeof(capsule)) != 0 ||
        _firmSettings != std::pair(_slopeLimit, _stepOffset) || _firmLayers != ~_ignoredLayers) {
        return false;
    }
    PhysicsWorld& physics = Physics();
    // Only the layers whose colliders changed since are searched again: in the others the same colliders lie as they
    // lay. One taken under another parent is told of its placement too, as its pose is worked out afresh.
    const LayerMask changed = physics.ChangedSince(_firmLayers, _firmChanges);
    if (changed != 0) {
        const Bounds bounds = Shapes::BoundsOf(capsule);
        Bounds region = bounds;
        region.extents += Vector3::One * (2 * UnreachableGap);
        thread_local std::vector<Collider*> near;
        physics.CollidersNear(region, changed, Triggers::Ignore, near);
        // The same shapes in the same order touch it in those layers as in the others.
        auto firm = _firmOn.begin();
        const auto nextChanged = [&] {
            while (firm != _firmOn.end() && !changed.Contains(firm->layer)) {
                ++firm;
            }
        };
        nextChanged();
        for (const Collider* other : near) {
            if (other->Object().IsWithin(Object()) || GapBetween(bounds, other->WorldBounds()) > UnreachableGap) {
                continue;
            }
            if (firm == _firmOn.end() || other != firm->collider || other->Serial() != firm->serial ||
                other->ShapeRevision() != firm->revision) {
                return false;
            }
            ++firm;
            nextChanged();
        }
        if (firm != _firmOn.end()) {
            return false;
        }
    }
    _firmChanges = physics.Changes();
    return true;
}

Shapes::Shape CharacterController::BuildShape(const Pose& pose) const {
    // Upright and straight above the object's origin however the object leans, since a lean moves it through nothing.
    const Vector3 center = Scale(pose.scale, Center());
    const Vector3 origin = pose.position - pose.rotation * center;
    return CapsuleCollider::BuildShape({origin + center, Quaternion::Identity, pose.scale});
}

} // namespace Qel::Platform
