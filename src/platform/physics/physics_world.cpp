#include "platform/physics/physics_world.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "base/exceptions.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

/// What stands in for a cast of unlimited length, in metres.
constexpr float LongestCast = 1e5F;

/// A collider can move this far before its place in the tree has to change.
constexpr float MovementMargin = 0.25F;

/// After this many arrivals at once (a map), the tree is rebuilt from the top, which makes it much better.
constexpr int RebuildThreshold = 64;

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

btDbvtVolume ToVolume(const Bounds& bounds) {
    return btDbvtVolume::FromCE(ToBullet(bounds.center), ToBullet(bounds.extents));
}

/// Tests the path of a cast against the volumes of the tree.
class PathTest {
public:
    PathTest(const Ray& ray, float radius)
        : _lowOrigin(ToArray(ray.origin + Vector3::One * radius)),
          _highOrigin(ToArray(ray.origin - Vector3::One * radius)),
          _inverse{Reciprocal(ray.direction.x), Reciprocal(ray.direction.y), Reciprocal(ray.direction.z)} {}

    /// Whether the path meets `volume` within `length`. `entry` tells where, which orders the walk.
    bool Reaches(const btDbvtVolume& volume, float length, float& entry) const {
        const btVector3& mins = volume.Mins();
        const btVector3& maxs = volume.Maxs();
        entry = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float low = (mins[axis] - _lowOrigin[axis]) * _inverse[axis];
            const float high = (maxs[axis] - _highOrigin[axis]) * _inverse[axis];
            entry = std::max(entry, std::min(low, high));
            length = std::min(length, std::max(low, high));
        }
        return entry <= length;
    }

private:
    static std::array<float, 3> ToArray(Vector3 v) { return {v.x, v.y, v.z}; }
    static float Reciprocal(float value) { return value == 0 ? BT_LARGE_FLOAT : 1 / value; }

    std::array<float, 3> _lowOrigin;
    std::array<float, 3> _highOrigin;
    std::array<float, 3> _inverse;
};

std::optional<Shapes::Contact> CastAgainst(const Shapes::Shape& shape, const Ray& ray, float radius, float length,
                                           bool reportOverlap) {
    if (radius == 0) {
        return Shapes::Raycast(shape, ray, length);
    }
    const Shapes::Capsule sphere{ray.origin, ray.origin, radius};
    if (Shapes::Nearest(shape, sphere).distance < 0) {
        return reportOverlap ? std::optional(Shapes::Contact{Vector3::Zero, -ray.direction, 0}) : std::nullopt;
    }
    return Shapes::Sweep(shape, sphere, ray.direction, length);
}

CastHit ToHit(Collider& collider, const Shapes::Contact& contact) {
    return {contact.point, contact.normal, contact.distance, &collider, &collider.Body()};
}

} // namespace

/// Each layer has a tree of its own, brought up to date only when it is asked. So a probe for the ground neither wades
/// through the hit boxes around it nor has to place them first.
struct PhysicsWorld::Layer {
    btDbvt tree;
    std::vector<Collider*> queued;
};

PhysicsWorld::PhysicsWorld() : _layers(LayerCount) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ForEachTree(LayerMask layers, const auto& walk) {
    for (auto left = static_cast<std::uint32_t>(layers & _usedLayers); left != 0; left &= left - 1) {
        Layer& layer = _layers[std::countr_zero(left)];
        UpdateTree(layer);
        if (layer.tree.m_root != nullptr) {
            walk(*layer.tree.m_root);
        }
    }
}

std::optional<CastHit> PhysicsWorld::Cast(const CastQuery& query) {
    FindHits(query, Wanted::Nearest);
    if (_candidates.empty()) {
        return std::nullopt;
    }
    return ToHit(*_candidates.front().collider, _candidates.front().contact);
}

int PhysicsWorld::CastAll(const CastQuery& query, std::span<CastHit> hits) {
    FindHits(query, Wanted::All);
    const std::size_t count = std::min(hits.size(), _candidates.size());
    for (std::size_t i = 0; i < count; ++i) {
        hits[i] = ToHit(*_candidates[i].collider, _candidates[i].contact);
    }
    return static_cast<int>(count);
}

void PhysicsWorld::CastBatch(std::span<const CastQuery> queries, std::span<CastHit> hits) {
    if (hits.size() < queries.size()) {
        throw ArgumentException("A batch needs room for one hit a query");
    }
    std::ranges::transform(queries, hits.begin(),
                           [this](const CastQuery& query) { return Cast(query).value_or(CastHit{}); });
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask layers, Triggers triggers) {
    const Shapes::Shape sphere = Shapes::Capsule{center, center, radius};
    std::vector<Collider*> found = CollidersNear(Shapes::BoundsOf(sphere), layers, triggers);
    std::erase_if(found, [&](const Collider* collider) { return !Shapes::Overlap(collider->WorldShape(), sphere); });
    return found;
}

std::vector<Collider*> PhysicsWorld::CollidersNear(const Bounds& region, LayerMask layers, Triggers triggers) {
    std::vector<Collider*> found;
    CollidersNear(region, layers, triggers, found);
    return found;
}

void PhysicsWorld::CollidersNear(const Bounds& region, LayerMask layers, Triggers triggers,
                                 std::vector<Collider*>& found) {
    found.clear();
    const btDbvtVolume wanted = ToVolume(region);
    ForEachTree(layers, [&](const btDbvtNode& root) {
        _branches.assign(1, {&root, 0});
        while (!_branches.empty()) {
            const btDbvtNode* node = _branches.back().node;
            _branches.pop_back();
            if (!Intersect(node->volume, wanted)) {
                continue;
            }
            if (!node->isleaf()) {
                _branches.push_back({node->childs[1], 0});
                _branches.push_back({node->childs[0], 0});
            } else if (auto* collider = static_cast<Collider*>(node->data);
                       triggers == Triggers::Hit || !collider->IsTrigger()) {
                found.push_back(collider);
            }
        }
    });
    std::ranges::sort(found, {}, &Collider::_serial);
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Update) {
        return;
    }
    const std::vector<Touch> before = std::exchange(_touches, FindTouches());
    for (const Touch& touch : before) {
        if (std::ranges::find(_touches, touch) == _touches.end()) {
            Deliver(touch, &ITriggerListener::OnTriggerExit);
        }
    }
    for (const Touch& touch : _touches) {
        if (std::ranges::find(before, touch) == before.end()) {
            Deliver(touch, &ITriggerListener::OnTriggerEnter);
        }
        Deliver(touch, &ITriggerListener::OnTriggerStay);
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._serial == 0) {
        collider._serial = ++_lastSerial;
    }
    _colliders.insert(std::ranges::upper_bound(_colliders, collider._serial, {}, &Collider::_serial), &collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    std::erase(_colliders, &collider);
    Unfile(collider);
}

void PhysicsWorld::QueueUpdate(Collider& collider) {
    const int layer = collider.Object().Layer();
    if (collider._filedLayer != layer) {
        Unfile(collider);
        collider._filedLayer = layer;
    }
    collider._queued = true;
    _layers[layer].queued.push_back(&collider);
    _usedLayers = _usedLayers | LayerMask::Of(layer);
}

void PhysicsWorld::Unfile(Collider& collider) {
    Layer& layer = _layers[collider._filedLayer];
    if (std::exchange(collider._queued, false)) {
        std::erase(layer.queued, &collider);
    }
    if (collider._leaf != nullptr) {
        layer.tree.remove(std::exchange(collider._leaf, nullptr));
    }
}

void PhysicsWorld::UpdateTree(Layer& layer) {
    int arrivals = 0;
    for (Collider* collider : layer.queued) {
        collider->_queued = false;
        Bounds bounds = collider->WorldBounds();
        if (!IsFinite(bounds.center) || !IsFinite(bounds.extents)) {
            // It would poison the volumes of all its ancestors in the tree.
            bounds = {};
        }
        btDbvtVolume volume = ToVolume(bounds);
        if (collider->_leaf != nullptr) {
            layer.tree.update(collider->_leaf, volume, MovementMargin);
        } else {
            collider->_leaf = layer.tree.insert(volume, collider);
            ++arrivals;
        }
    }
    layer.queued.clear();
    if (arrivals >= RebuildThreshold) {
        constexpr int BottomUpLeaves = 16;
        layer.tree.optimizeTopDown(BottomUpLeaves);
    }
}

void PhysicsWorld::FindHits(const CastQuery& query, Wanted wanted) {
    _candidates.clear();
    const Ray ray(query.origin, query.direction);
    if (ray.direction == Vector3::Zero || !IsFinite(ray.origin + ray.direction) || !(query.distance >= 0)) {
        return;
    }
    const float radius = std::max(0.0F, query.radius);
    const PathTest path(ray, radius);
    const bool nearest = wanted == Wanted::Nearest;
    float length = std::min(query.distance, LongestCast);
    const auto test = [&](Collider& collider) {
        if (query.triggers == Triggers::Ignore && collider.IsTrigger()) {
            return;
        }
        if (const auto contact = CastAgainst(collider.WorldShape(), ray, radius, length, !nearest)) {
            _candidates.push_back({&collider, *contact});
            length = nearest ? contact->distance : length;
        }
    };
    // A branch that waited while the cast grew shorter is tested again. Nearest first, the first hits cut the rest.
    const auto nextBranch = [&]() -> const btDbvtNode* {
        while (!_branches.empty()) {
            const Branch branch = _branches.back();
            _branches.pop_back();
            float entry = 0;
            if (branch.length == length || path.Reaches(branch.node->volume, length, entry)) {
                return branch.node;
            }
        }
        return nullptr;
    };
    ForEachTree(query.layers, [&](const btDbvtNode& root) {
        float entry = 0;
        if (!path.Reaches(root.volume, length, entry)) {
            return;
        }
        _branches.clear();
        for (const btDbvtNode* node = &root; node != nullptr;) {
            if (node->isleaf()) {
                test(*static_cast<Collider*>(node->data));
                node = nextBranch();
                continue;
            }
            const btDbvtNode* first = node->childs[0];
            const btDbvtNode* second = node->childs[1];
            float firstEntry = 0;
            float secondEntry = 0;
            const bool reachesFirst = path.Reaches(first->volume, length, firstEntry);
            const bool reachesSecond = path.Reaches(second->volume, length, secondEntry);
            if (reachesFirst && reachesSecond) {
                if (nearest && secondEntry < firstEntry) {
                    std::swap(first, second);
                }
                _branches.push_back({second, length});
                node = first;
            } else if (reachesFirst || reachesSecond) {
                node = reachesFirst ? first : second;
            } else {
                node = nextBranch();
            }
        }
    });
    std::ranges::sort(_candidates, {},
                      [](const Candidate& hit) { return std::pair(hit.contact.distance, hit.collider->_serial); });
}

std::vector<PhysicsWorld::Touch> PhysicsWorld::FindTouches() {
    std::vector<Touch> touches;
    for (Collider* trigger : _colliders) {
        if (!trigger->IsTrigger() || trigger->Object().FindInParents<ITriggerListener>() == nullptr) {
            continue;
        }
        CollidersNear(trigger->WorldBounds(), LayerMask::All, Triggers::Ignore, _near);
        for (Collider* other : _near) {
            if (Shapes::Overlap(trigger->WorldShape(), other->WorldShape())) {
                touches.push_back({trigger, other});
            }
        }
    }
    return touches;
}

void PhysicsWorld::Deliver(const Touch& touch, void (ITriggerListener::*callback)(Collider&)) {
    if (!touch.trigger) {
        return;
    }
    for (ITriggerListener* listener : touch.trigger->Object().FindAllInParents<ITriggerListener>()) {
        if (touch.other && dynamic_cast<const SceneComponent&>(*listener).IsRunning()) {
            RunGuarded("A trigger listener failed", [&] { (listener->*callback)(*touch.other); });
        }
    }
}

} // namespace Qel::Platform
