#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"

#include <cmath>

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
    _points = GridUtils::GetHexagonPoints(std::nearbyint(zone.zoneRadius));
    _maxHeight = zone.zoneHeight;
    _snapToGroundCenterPoint = zone.zoneToGroundCenterPoint;
    _radius = _points.empty() ? 0 : Length(_points.back());
    _scale = World().Get<Assets>().Template(elementTemplate.path).LocalScale().x * 0.5F;
    const Vector3 seed = entity.hasPosition() ? entity.position().value : Vector3{};
    _random = Random(static_cast<std::int32_t>(std::hash<float>{}(seed.x * 31 + seed.z)));
    CreatePoints();
}

void HexDamageZoneGenerator::CreatePoints() {
    ClearChildren();
    _placing = Placing::Waiting;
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
    if (!hit || (slopeLimit < 90 && SlopeOf(hit->normal) > slopeLimit)) {
        return;
    }
    const float minDist = _scale * MinScaleDist;
    const float nearDist = (_scale + neighborRadius) * (_scale + neighborRadius);
    const std::vector<SceneObject*>& children = Object().Children();
    for (std::size_t i = 1; i < children.size(); ++i) {
        if (DistanceSquared(children[i]->Position(), hit->point) < minDist) {
            return;
        }
    }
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
    const float t = _radius > 0 ? Length(point) / _radius : 0;
    element.Init(EcsContexts(), intensity.Evaluate(t), neighbours, maxNeighborCount);
    element.SetColliderState(true);
    FindCrossElements(element, _scale * _scale * FindMul);
    _elements.emplace_back(element);
}

void HexDamageZoneGenerator::FindCrossZones() {
    _crossElements.clear();
    for (HexDamageZoneGenerator* other : Pool().ZonesOf(elementTemplate.path)) {
        if (other == this) {
            continue;
        }
        const float reach = other->_radius * other->_scale + _radius * _scale;
        if (Length(other->_startPosition - _startPosition) > reach) {
            continue;
        }
        const float own = _radius * _scale;
        for (const Ref<DamageZoneElement>& element : other->_elements) {
            if (element && DistanceSquared(element->Position(), _startPosition) <= own * own * FindMul) {
                _crossElements.push_back({element, element.Get(), {}});
            }
        }
    }
}

void HexDamageZoneGenerator::ReadCrossPositions() {
    // Those gone are gone for good, and keep no place: the others keep their order.
    std::erase_if(_crossElements, [](CrossTile& cross) {
        const DamageZoneElement* tile = cross.element.Get();
        if (tile != nullptr) {
            cross.position = tile->Position();
        }
        return tile == nullptr;
    });
}

void HexDamageZoneGenerator::FindCrossElements(DamageZoneElement& element, float sqrDist) {
    if (_crossElements.empty()) {
        return;
    }
    const Vector3 position = element.Position();
    _below.clear();
    for (CrossTile& cross : _crossElements) {
        // A tile handed out this frame, this one among them, may be one of them, in its new place.
        if (cross.tile == &element) {
            cross.position = position;
        }
        if (DistanceSquared(cross.position, position) <= sqrDist) {
            if (DamageZoneElement* tile = cross.element.Get()) {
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
    _placing = Placing::Idle;
    ClearChildren();
    ViewControllerBase::DestroyView();
}

} // namespace Qel::Lumo::Client
