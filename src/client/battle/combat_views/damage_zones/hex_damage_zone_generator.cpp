/*
 * Lays pooled tiles on the ground over a hexagon of points and takes them back when the view ends.
 * InitializeView reads the zone's size and works out the points; OnUpdate then places them over
 * several frames, going from Waiting through Running to Idle. When placing starts, the nearby
 * tiles of registered zones with the same template are collected once. Each placing frame
 * refreshes their positions before it lays a tile, and each new tile is told which of them it lies
 * over. Registration with the pool is separate from placing and is undone on detaching or
 * destruction.
 */
#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"

#include <cmath>
#include <cstring>

#include "base/fields.h"
#include "client/battle/combat_views/damage_zones/damage_zone_elements.h"
#include "ecs_world/client_entity.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/foundation/scene_geometry.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr LayerMask GroundLayers = LayerMask::Of(0);

/// Degrees between the normal and up; 0 for a normal of no length.
float SlopeOf(Vector3 normal) {
    const float lengths = Length(normal);
    if (lengths < 1e-15F) {
        return 0;
    }
    // The normal (0, 1, 1) gives a cosine of 0.707 and so 45 degrees. Rounding can push the cosine
    // just past 1, where acos would return NaN, hence the clamp.
    return std::acos(std::clamp(Dot(normal, Vector3::Up) / lengths, -1.0F, 1.0F)) * 180.0F / static_cast<float>(M_PI);
}

} // namespace

void HexDamageZoneGenerator::Describe(Fields& fields) {
    fields.Required("template", elementTemplate);
    fields("spawnCountPerFrame", spawnCountPerFrame);
    fields("useNormals", useNormals);
    fields("returnDelay", returnDelay);
    fields("slopeLimit", slopeLimit);
    fields("intensity", intensity);
    fields("maxNeighborCount", maxNeighborCount);
    fields("neighborRadius", neighborRadius);
}

DamageZoneElementPool& HexDamageZoneGenerator::Pool() {
    if (!_pool) {
        _pool = DamageZoneElementPool::Instance(World());
    }
    return *_pool;
}

void HexDamageZoneGenerator::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                            ClientEntity& entity) {
    ViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    const DamageZoneGeneratorComponent& zone = entity.damageZoneGenerator();
    // The radius is rounded to a whole number, by default with halves going to the even one: 2.5
    // gives 2 and 3.5 gives 4.
    _points = GridUtils::GetHexagonPoints(std::nearbyint(zone.zoneRadius));
    _maxHeight = zone.zoneHeight;
    _snapToGroundCenterPoint = zone.zoneToGroundCenterPoint;
    // The last point stands for the rim, so the points have to run from the centre outwards. The
    // length is in grid units, before `_scale`.
    _radius = _points.empty() ? 0 : Length(_points.back());
    _scale = World().Get<Assets>().Template(elementTemplate.path).LocalScale().x * 0.5F;
    const Vector3 seed = entity.hasPosition() ? entity.position().value : Vector3{};
    // Seeded from the position, so that a zone at the same place draws the same return delays.
    // This has to precede CreatePoints, which draws from it when it clears old tiles.
    _random = Random(static_cast<std::int32_t>(std::hash<float>{}(seed.x * 31 + seed.z)));
    CreatePoints();
}

void HexDamageZoneGenerator::CreatePoints() {
    ClearChildren();
    _placing = Placing::Waiting;
    // The object's position is first read a frame later, in OnUpdate, so it may still be set after
    // InitializeView.
    _waitUntilFrame = Time().frame + 1;
}

void HexDamageZoneGenerator::OnUpdate() {
    if (_placing == Placing::Idle || Time().frame < _waitUntilFrame) {
        return;
    }
    if (_placing == Placing::Waiting) {
        _startPosition = Object().Position();
        FindCrossZones();
        _center = _startPosition;
        if (_snapToGroundCenterPoint) {
            // The line goes down `GroundFindMul` times the zone's height, 50 units for a height of
            // 10. On a miss the centre stays at the object's position.
            if (const auto hit = World().Get<PhysicsWorld>().Linecast(
                    _center, _center + Vector3::Down * (_maxHeight * GroundFindMul), GroundLayers)) {
                _center = hit->point;
            }
        }
        _nextPoint = 0;
        _spawnCount = 0;
        _placing = Placing::Running;
    }
    ReadCrossPositions();
    while (_nextPoint < _points.size()) {
        const std::size_t before = _elements.size();
        PlacePoint(_points[_nextPoint++], _center);
        // PlacePoint returns nothing, so a longer list is the sign that a tile was laid. Rejected
        // points do not use up the frame's share: with a share of 10 and 25 accepted points, the
        // frames lay 10, 10 and 5. A share of 0 or less still lays one tile a frame.
        if (_elements.size() != before && ++_spawnCount >= spawnCountPerFrame) {
            _spawnCount = 0;
            _waitUntilFrame = Time().frame + 1;
            return;
        }
    }
    _placing = Placing::Idle;
}

void HexDamageZoneGenerator::PlacePoint(Vector3 point, Vector3 center) {
    const Vector3 top = center + Vector3::Up * TopStartOffset;
    const auto hit = GridUtils::SnapPointToGround(World().Get<PhysicsWorld>(), top, center + point * _scale, _maxHeight,
                                                  GroundLayers);
    // A point with no ground gets no tile, nor does one steeper than the limit. A limit of 90 or
    // more switches the slope test off.
    if (!hit || (slopeLimit < 90 && SlopeOf(hit->normal) > slopeLimit)) {
        return;
    }
    const float minDist = _scale * MinScaleDist;
    // Squared to match DistanceSquared: a scale of 0.5 and a neighbour radius of 1 give 2.25,
    // which is a distance of 1.5.
    const float nearDist = (_scale + neighborRadius) * (_scale + neighborRadius);
    const std::vector<SceneObject*>& children = Object().Children();
    for (std::size_t i = 1; i < children.size(); ++i) {
        if (DistanceSquared(children[i]->Position(), hit->point) < minDist) {
            return;
        }
    }
    // Counting goes both ways: nearby tiles are told of the new one, and the new one gets their
    // number in Init. Every rejection has to come before this, or tiles would count a neighbour
    // that is never laid. The new tile is not yet a child, so it does not count itself.
    int neighbours = 0;
    for (SceneObject* child : children) {
        if (DistanceSquared(child->Position(), hit->point) <= nearDist) {
            if (auto* tile = child->Find<IDamageZoneElementIntensity>()) {
                tile->IncNeighborCount();
                ++neighbours;
            }
        }
    }

    SceneObject& object = Pool().GetFromPool(elementTemplate.path);
    object.SetPosition(hit->point);
    if (useNormals) {
        Vector3 along = Cross(Object().Right(), hit->normal);
        if (along.y < 0) {
            along = -along;
        }
        object.SetRotation(Quaternion::LookRotation(along + hit->point, hit->normal));
    }
    object.SetParent(&Object());
    auto& element = object.Get<DamageZoneElement>();
    // Runs from 0 at the centre to 1 at the rim, so the default curve fades from 1 to 0.25.
    const float t = _radius > 0 ? Length(point) / _radius : 0;
    element.Init(EcsContexts(), intensity.Evaluate(t), neighbours, maxNeighborCount);
    element.SetColliderState(true);
    // Measures from the element's position, which must be set by now. The limit is squared: a
    // scale of 0.5 gives 0.375, about 0.61 units.
    FindCrossElements(element, _scale * _scale * FindMul);
    _elements.emplace_back(element);
}

void HexDamageZoneGenerator::FindCrossZones() {
    _crossElements.clear();
    for (HexDamageZoneGenerator* other : Pool().ZonesOf(elementTemplate.path)) {
        if (other == this) {
            continue;
        }
        // Zones whose circles do not meet are skipped before their tiles are looked at. Each
        // radius is in grid units and takes its own zone's scale.
        const float reach = other->_radius * other->_scale + _radius * _scale;
        if (Length(other->_startPosition - _startPosition) > reach) {
            continue;
        }
        const float own = _radius * _scale;
        for (const Ref<DamageZoneElement>& element : other->_elements) {
            // A radius of 4 and a scale of 0.5 make `own` 2 and the limit 6, so tiles up to about
            // 2.45 units away are kept. Tiles that the other zone lays later do not enter the
            // list.
            if (element && DistanceSquared(element->Position(), _startPosition) <= own * own * FindMul) {
                _crossElements.push_back(element);
            }
        }
    }
}

void HexDamageZoneGenerator::ReadCrossPositions() {
    // Those gone are gone for good, and keep no place: the others keep their order.
    std::erase_if(_crossElements, [](const Ref<DamageZoneElement>& cross) { return !cross; });
    // The arrays share their index with `_crossElements`, so the erasing has to come first. It is
    // also why the tiles below are used without a null test.
    const std::size_t count = _crossElements.size();
    _cross.tiles.resize(count);
    _cross.x.resize(count);
    _cross.y.resize(count);
    _cross.z.resize(count);
    _cross.near.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const DamageZoneElement* tile = _crossElements[i].Get();
        const Vector3 position = tile->Position();
        _cross.tiles[i] = tile;
        _cross.x[i] = position.x;
        _cross.y[i] = position.y;
        _cross.z[i] = position.z;
    }
}

void HexDamageZoneGenerator::FindCrossElements(DamageZoneElement& element, float sqrDist) {
    const std::size_t count = _crossElements.size();
    if (count == 0) {
        return;
    }
    const Vector3 position = element.Position();
    // A tile handed out this frame, this one among them, may be one of them, in its new place. Most are not: all of
    // them are looked at side by side before any is.
    const DamageZoneElement* const* tiles = _cross.tiles.data();
    bool listed = false;
    for (std::size_t i = 0; i < count; ++i) {
        listed |= tiles[i] == &element;
    }
    for (std::size_t i = 0; listed && i < count; ++i) {
        if (tiles[i] == &element) {
            _cross.x[i] = position.x;
            _cross.y[i] = position.y;
            _cross.z[i] = position.z;
        }
    }
    // `DistanceSquared` of each place and this one, the same sums in the same order.
    const float* xs = _cross.x.data();
    const float* ys = _cross.y.data();
    const float* zs = _cross.z.data();
    std::uint8_t* near = _cross.near.data();
    for (std::size_t i = 0; i < count; ++i) {
        const float dx = xs[i] - position.x;
        const float dy = ys[i] - position.y;
        const float dz = zs[i] - position.z;
        near[i] = static_cast<std::uint8_t>(dx * dx + dy * dy + dz * dz <= sqrDist);
    }
    // Some twenty of them are near: eight marks are passed over at once where none is.
    _below.clear();
    for (std::size_t i = 0; i < count; ++i) {
        // With 20 marks, 0 to 7 and 8 to 15 are tested as blocks and 16 to 19 one by one. Skipping
        // adds 7 because the loop's own step adds the eighth.
        if (i % 8 == 0 && i + 8 <= count) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, near + i, sizeof eight);
            if (eight == 0) {
                i += 7;
                continue;
            }
        }
        if (near[i] != 0) {
            if (DamageZoneElement* tile = _crossElements[i].Get()) {
                _below.push_back(tile);
            }
        }
    }
    element.AddTrackerElements(_below);
    element.UpdateIntensity();
}

void HexDamageZoneGenerator::ClearChildren() {
    for (const Ref<DamageZoneElement>& handle : _elements) {
        if (DamageZoneElement* element = handle.Get()) {
            // Once out of the children, the tile no longer blocks or counts as a neighbour in
            // PlacePoint. Its collider goes off at once, while its return may wait up to
            // `returnDelay` seconds.
            element->SetParent(nullptr);
            element->SetColliderState(false);
            element->SetIntensity(0);
            Pool().ReturnToPool(elementTemplate.path, *element, _random.NextFloat(0, returnDelay));
        }
    }
    _elements.clear();
}

void HexDamageZoneGenerator::EmbedToEntity(Contexts&, ClientEntity&) {
    Pool().ZonesOf(elementTemplate.path).insert(this);
    _isRegistered = true;
}

void HexDamageZoneGenerator::Unregister() {
    // Registering found the pool; if it has gone since, with its world, there is nothing left to forget.
    if (std::exchange(_isRegistered, false)) {
        if (DamageZoneElementPool* pool = _pool.Get()) {
            pool->Forget(elementTemplate.path, *this);
        }
    }
}

void HexDamageZoneGenerator::DetachFromEntity(ClientEntity&) {
    Unregister();
}

void HexDamageZoneGenerator::OnDestroyed() {
    Unregister();
}

void HexDamageZoneGenerator::DestroyView() {
    // Idle comes first, so that OnUpdate lays no more tiles after the clearing.
    _placing = Placing::Idle;
    ClearChildren();
    ViewControllerBase::DestroyView();
}

} // namespace Qel::Lumo::Client
