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

/// Calls `visit` for each collider below `node` whose volume `reaches` accepts.
template <class Reaches, class Visit>
void Walk(const btDbvtNode* node, const Reaches& reaches, const Visit& visit) {
    if (node == nullptr || !reaches(node->volume)) {
        return;
    }
    if (node->isleaf()) {
        visit(*static_cast<Collider*>(node->data));
        return;
    }
    Walk(node->childs[0], reaches, visit);
    Walk(node->childs[1], reaches, visit);
}

/// Tests the path of a cast against the volumes of the tree.
class PathTest {
public:
    PathTest(const Ray& ray, float radius)
        : _lowOrigin(ToBullet(ray.origin + Vector3::One * radius)),
          _highOrigin(ToBullet(ray.origin - Vector3::One * radius)),
          _inverse(Reciprocal(ray.direction.x), Reciprocal(ray.direction.y), Reciprocal(ray.direction.z)) {}

    bool Reaches(const btDbvtVolume& volume, float length) const {
        const btVector3 low = (volume.Mins() - _lowOrigin) * _inverse;
        const btVector3 high = (volume.Maxs() - _highOrigin) * _inverse;
        float entry = 0;
        for (int axis = 0; axis < 3; ++axis) {
            entry = std::max(entry, std::min(low[axis], high[axis]));
            length = std::min(length, std::max(low[axis], high[axis]));
        }
        return entry <= length;
    }

private:
    static float Reciprocal(float value) { return value == 0 ? BT_LARGE_FLOAT : 1 / value; }

    btVector3 _lowOrigin;
    btVector3 _highOrigin;
    btVector3 _inverse;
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

void PhysicsWorld::Search(LayerMask layers, Triggers triggers, const auto& reaches, const auto& visit) {
    for (auto left = static_cast<std::uint32_t>(layers & _usedLayers); left != 0; left &= left - 1) {
        Layer& layer = _layers[std::countr_zero(left)];
        UpdateTree(layer);
        Walk(layer.tree.m_root, reaches, [&](Collider& collider) {
            if (triggers == Triggers::Hit || !collider.IsTrigger()) {
                visit(collider);
            }
        });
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
    const btDbvtVolume wanted = ToVolume(region);
    std::vector<Collider*> found;
    Search(
        layers, triggers, [&](const btDbvtVolume& volume) { return Intersect(volume, wanted); },
        [&](Collider& collider) { found.push_back(&collider); });
    std::ranges::sort(found, {}, &Collider::_serial);
    return found;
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
    float length = std::min(query.distance, LongestCast);
    Search(
        query.layers, query.triggers, [&](const btDbvtVolume& volume) { return path.Reaches(volume, length); },
        [&](Collider& collider) {
            if (const auto contact = CastAgainst(collider.WorldShape(), ray, radius, length, wanted == Wanted::All)) {
                _candidates.push_back({&collider, *contact});
                length = wanted == Wanted::Nearest ? contact->distance : length;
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
        for (Collider* other : CollidersNear(trigger->WorldBounds(), LayerMask::All, Triggers::Ignore)) {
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
