/*
 * Shows where a leap or a shell will go and which way a robot will drive. The guidelines follow
 * one cycle: Show makes or reveals their views, Execute rebuilds the picture from the current aim,
 * and Hide puts it away. Both arcs are made by stepping ParabolicTrajectory::Next and casting
 * along each step, so they end at the first obstacle met; the line view then draws the points and
 * the radius view marks the end. The leap's guideline also leaves its end point on the character
 * in Hide.
 */
#include "client/battle/combat_views/abilities/trajectory_guidelines.h"

#include "base/fields.h"
#include "client/battle/combat_views/damage_zones/client_damage_zones.h"
#include "client/battle/combat_views/damage_zones/hex_damage_zone_generator.h"
#include "client/battle/combat_views/weapons/projectile_descriptions.h"
#include "client/battle/combat_views/weapons/weapon_template_settings.h"
#include "client/battle/combat_views/weapons/weapon_view_controller.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/items/attributes.h"
#include "meta_model/items/upgrades.h"
#include "platform/assets/assets.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/leaper.h"
#include "shared/abilities/movement_ability_components.h"
#include "shared/camera/camera.h"
#include "shared/entities/twins.h"
#include "shared/foundation/maybe_extensions.h"
#include "shared/motion/character_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/sight.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/projectiles/trajectories.h"
#include "shared/weapons/projectiles/trajectory_factories.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float DirectionThreshold = 1e-5F;
constexpr LayerMask GuideCastMask = LayerMask::Of(GameLayers::Default);

// Steps no longer than the threshold give a zero vector rather than a division by nearly 0, so
// callers must allow for a direction of length 0.
Vector3 DirectionOf(Vector3 step) {
    const float length = Length(step);
    return length > DirectionThreshold ? step / length : Vector3::Zero;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

} // namespace

// Samples the flight in steps of deltaTime and returns the points, the end and the length along
// them. The path ends at the first hit, or at MaxIteration points if nothing is hit. The list is
// kept between calls, so it is cleared first, and it gets fromPosition at once, so there is a last
// point to read even without a step.
ParabolicTrajectoryBuildData ParabolicTrajectoryGuideline::Calc(Vector3 fromPosition, Vector3 velocity, float gravity,
                                                                float deltaTime) {
    _pointsList.clear();
    _pointsList.push_back(fromPosition);
    float distance = 0;
    Vector3 from = fromPosition;
    for (int i = 1; i < MaxIteration; ++i) {
        const Vector3 next = ParabolicTrajectory::Next(from, gravity, deltaTime, velocity);
        const Vector3 step = next - from;
        const float stepLength = Length(step);
        const int count =
            _physics.CastAll({from, DirectionOf(step), stepLength, 0, GuideCastMask, Triggers::Hit}, _raycastHits);
        if (count > 0) {
            const Vector3 hit = PhysicsUtils::GetNearHit(std::span(_raycastHits).first(count), from);
            _pointsList.push_back(hit);
            distance += Distance(from, hit);
            break;
        }
        _pointsList.push_back(next);
        distance += stepLength;
        from = next;
    }
    return {_pointsList, _pointsList.back(), distance};
}

void ViewParabolicTrajectoryGuideline::Describe(Fields& fields) {
    fields("lineRenderer", _lineRenderer);
    fields("clampStartDistance", _clampStartDistance);
    fields("startWidth", _startWidth);
    fields("endWidth", _endWidth);
    fields("minDistance", _minDistance);
    fields("maxDistance", _maxDistance);
}

// Cuts the first _clampStartDistance off the path and gives the rest to the line. With points 1
// metre apart and a cut of 2.5, the third segment brings the sum from 2 to 3, so share is 0.5 and
// the line starts midway between points 2 and 3, counted from 0. Five points then leave three:
// that start and points 3 and 4.
void ViewParabolicTrajectoryGuideline::Draw(const ParabolicTrajectoryBuildData& data) {
    Line& line = *_lineRenderer;
    std::vector<Vector3>& positions = line.Points();
    line.SetInWorldSpace(true);

    // The first metres lie inside the robot or right before the camera.
    const std::span<const Vector3> points = data.Points;
    Maybe<std::size_t> startIndex;
    Vector3 start;
    float before = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float segment = Distance(points[i - 1], points[i]);
        if (before + segment >= _clampStartDistance) {
            // Two equal points make a segment of length 0, which must not be divided by.
            const float share = segment > 0 ? Clamp01((_clampStartDistance - before) / segment) : 0;
            start = Lerp(points[i - 1], points[i], share);
            startIndex = i - 1;
            break;
        }
        before += segment;
    }
    if (!startIndex) {
        // The whole path is shorter than the cut, or has under two points. A single point leaves
        // no line to draw, and the widths stay as they were.
        positions.assign(1, points.empty() ? Vector3::Zero : points.front());
        return;
    }

    positions.resize(points.size() - *startIndex);
    positions[0] = start;
    for (std::size_t k = 1; k < positions.size(); ++k) {
        positions[k] = points[*startIndex + k];
    }
    // The longer the arc, the nearer its far end comes to _endWidth: with _maxDistance 20, an arc
    // of 10 gives 0.5, so widths of 0.1 and 0.3 end at 0.2. A _maxDistance of 0 keeps the start
    // width throughout.
    const float t = _maxDistance == 0 ? 0 : Clamp01(data.Distance / _maxDistance);
    line.SetWidth(1);
    line.SetWidthCurve(Curve::Linear(0, _startWidth, 1, _startWidth + (_endWidth - _startWidth) * t));
}

void ViewParabolicTrajectoryGuideline::SetVisible(bool isVisible) {
    _lineRenderer->SetEnabled(isVisible);
}

void ViewRadiusGuideline::Config::Describe(Fields& fields) {
    fields("distance", distance);
    fields("thickness", thickness);
    fields("insideFill", insideFill);
    fields("outlineWidth", outlineWidth);
    fields("centralCircleSize", centralCircleSize);
}

void ViewRadiusGuideline::Describe(Fields& fields) {
    fields("projector", _projector);
    fields("minConfig", _minConfig);
    fields("maxConfig", _maxConfig);
}

// Remembers the shared material before the projector gets one of its own to write to; Uninit puts
// it back.
void ViewRadiusGuideline::Init() {
    _sharedMaterial = _projector->SharedMaterial();
    _projector->OwnMaterial();
}

// Styles the ring by its distance from the viewer, so the callers pass the camera's position and
// not the start of the flight. With configs at 10 and 30 metres, a ring 20 away is blended
// halfway.
void ViewRadiusGuideline::Draw(Vector3 fromPosition, Vector3 endPosition, float radius) {
    constexpr float MinRadius = 1e-4F;
    const float span = _maxConfig.distance - _minConfig.distance;
    const float t = span == 0 ? 0 : Clamp01((Distance(endPosition, fromPosition) - _minConfig.distance) / span);
    const auto blend = [&](float Config::* value) { return std::lerp(_minConfig.*value, _maxConfig.*value, t); };

    Material& material = *_projector->OwnMaterial();
    material.SetFloat(MaterialProperty::Thickness, blend(&Config::thickness));
    material.SetFloat(MaterialProperty::InsideFill, blend(&Config::insideFill));
    material.SetFloat(MaterialProperty::OutlineWidth, blend(&Config::outlineWidth));
    // Dividing by the radius keeps the central circle at one size while the ring grows: 0.5
    // becomes 0.1 at a radius of 5 and 0.05 at 10. A radius near 0 gives 0 instead of a huge
    // value.
    material.SetFloat(MaterialProperty::CentralCircleSize,
                      radius < MinRadius ? 0 : blend(&Config::centralCircleSize) * (1 / radius));
    _projector->Object().SetPosition(endPosition);
    _projector->SetSize({radius, radius});
}

void ViewRadiusGuideline::Uninit() {
    // The exchange empties the field, so a second call, or one without Init, changes nothing.
    if (_sharedMaterial) {
        _projector->SetSharedMaterial(std::exchange(_sharedMaterial, nullptr));
    }
}

void LeaperAbilityGuideline::Describe(Fields& fields) {
    fields.Required("trajectoryViewTemplate", _trajectoryViewTemplate);
    fields.Required("radiusViewTemplate", _radiusViewTemplate);
    fields.Required("endPointViewTemplate", _endPointViewTemplate);
}

// Makes fresh views under the environment's parent, which Hide destroys through Terminate, so each
// Show needs a Hide before the next. Only the arc calculator is kept from one showing to another.
void LeaperAbilityGuideline::Show(const GuidelineEnvironment& environment) {
    _contexts = &environment.EcsContexts;
    _abilityClientEntity = FindTwin(environment.AbilityServerEntity, *_contexts);
    _character = CharacterUtils::GetLocalPlayerClientEntity(*_contexts);
    if (!_parabolicTrajectoryGuideline) {
        _parabolicTrajectoryGuideline.emplace(World().Get<PhysicsWorld>());
    }
    _trajectoryView = CreateView<ViewParabolicTrajectoryGuideline>(_trajectoryViewTemplate, environment.Parent);
    _radiusView = CreateView<ViewRadiusGuideline>(_radiusViewTemplate, environment.Parent);
    _endPointView = CreateSceneObject(_endPointViewTemplate, environment.Parent);
    _radiusView->Init();
    _isActive = true;
    if (_character && _character->hasLeaperGuidelineTarget()) {
        _character->RemoveLeaperGuidelineTarget();
    }
}

SceneObject& LeaperAbilityGuideline::CreateSceneObject(const AssetPath& path, SceneObject& parent) {
    SceneObject& made = World().Get<Assets>().Instantiate(path.path, &parent);
    made.SetPositionAndRotation(Vector3::Zero, Quaternion::Identity);
    return made;
}

// Pulls the aimed point into the leap's reach. The height is limited first, then the whole offset
// is shortened along its direction: with a height of 5 and a distance of 20, an offset of (30, 10,
// 0) becomes (30, 5, 0) and then about (19.7, 3.3, 0).
Vector3 LeaperAbilityGuideline::ClampEndPoint(const LeaperAbilityComponent& ability, Vector3 character,
                                              Vector3 endPoint) {
    Vector3 offset = endPoint - character;
    offset.y = std::clamp(offset.y, -ability.maxJumpHeight, ability.maxJumpHeight);
    if (Length(offset) > ability.jumpDistance) {
        offset = DirectionOf(offset) * ability.jumpDistance;
    }
    // A point too near is pushed out to the least distance at the character's own level: an offset
    // of (1, 2, 0) with a minimum of 4 becomes (4, 0, 0). Straight above or below there is no
    // level direction, and the result is the character's position.
    if (Length(offset) < ability.minJumpDistance) {
        return character + DirectionOf((endPoint - character).WithY(0)) * ability.minJumpDistance;
    }
    return character + offset;
}

void LeaperAbilityGuideline::Execute(float) {
    // Cleared first, so that each way out before an arc is drawn leaves no end point for
    // PrepareAbility to hand over.
    _hasValidEndPoint = false;
    const Camera* camera = _contexts != nullptr ? CameraComponentHelper::GetCamera(_contexts->client()) : nullptr;
    const LeaperAbilityComponent* ability = _abilityClientEntity && _abilityClientEntity->hasLeaperAbility()
                                                ? &_abilityClientEntity->leaperAbility()
                                                : nullptr;
    if (camera == nullptr || ability == nullptr || !_character || !_character->hasPosition()) {
        _trajectoryView->SetVisible(false);
        return;
    }
    const SceneObject& eye = camera->Object();
    // The aim is the nearest hit along the camera's forward axis, at any distance; a look at the
    // open sky hits nothing and hides the arc.
    const int count = World().Get<PhysicsWorld>().CastAll(
        {eye.Position(), DirectionOf(eye.Forward()), Infinity, 0, GuideCastMask, Triggers::Hit}, _hits);
    Vector3 velocity;
    float gravity = 0;
    const Vector3 from = _character->position().value;
    if (count > 0) {
        const Vector3 aimed = PhysicsUtils::GetNearHit(std::span(_hits).first(count), eye.Position());
        const Vector3 end = ClampEndPoint(*ability, from, aimed);
        if (LeaperAbilitySharedLogic::CalcJumpParams(*ability, *_character, end, velocity, gravity)) {
            const ParabolicTrajectoryBuildData arc =
                _parabolicTrajectoryGuideline->Calc(from, velocity, gravity, World().Time().fixedDelta);
            _trajectoryView->Draw(arc);
            _trajectoryView->SetVisible(true);
            // The end of the traced arc, which can lie short of the aimed point when something
            // stands in the way.
            _endPointView->SetPosition(arc.EndPoint);
            _hasValidEndPoint = true;
            _radiusView->Draw(eye.Position(), arc.EndPoint, ability->aoeRadius);
            return;
        }
    }
    _trajectoryView->SetVisible(false);
}

bool LeaperAbilityGuideline::Hide() {
    _isActive = false;
    // Must come before Terminate, which destroys the end point view whose position is read here.
    PrepareAbility();
    Terminate();
    return true;
}

// Leaves the character with the last valid end point as its target, or with none if the last
// Execute found no leap.
void LeaperAbilityGuideline::PrepareAbility() {
    if (!_character) {
        return;
    }
    if (_hasValidEndPoint) {
        _character->ReplaceLeaperGuidelineTarget({_endPointView->Position()});
    } else if (_character->hasLeaperGuidelineTarget()) {
        _character->RemoveLeaperGuidelineTarget();
    }
}

// The radius view gives back its shared material before its object goes. The references are
// emptied so that a repeated call destroys nothing twice.
void LeaperAbilityGuideline::Terminate() {
    if (_radiusView) {
        _radiusView->Uninit();
        _radiusView->Object().Destroy();
    }
    if (_trajectoryView) {
        _trajectoryView->Object().Destroy();
    }
    if (_endPointView) {
        _endPointView->Destroy();
    }
    _radiusView = {};
    _trajectoryView = {};
    _endPointView = {};
    _contexts = nullptr;
}

void SpitfireAbilityGuideline::Trajectory::Clear() {
    Points.clear();
    Distance = 0;
}

void SpitfireAbilityGuideline::Trajectory::AddPoint(Vector3 point) {
    // The first point has no predecessor, so it adds no length; LastPoint may still hold a value
    // from before Clear.
    if (!Points.empty()) {
        Distance += Length(point - LastPoint);
    }
    LastPoint = point;
    Points.push_back(point);
}

void SpitfireAbilityGuideline::Describe(Fields& fields) {
    fields.Required("trajectoryViewTemplate", _trajectoryViewTemplate);
    fields.Required("weaponViewController", _weaponViewController);
    fields.Required("radiusGuideline", _radiusGuideline);
    fields("maxLength", _maxLength);
}

void SpitfireAbilityGuideline::OnCreated() {
    _radiusGuideline->Init();
}

void SpitfireAbilityGuideline::OnDestroyed() {
    if (_radiusGuideline) {
        _radiusGuideline->Uninit();
    }
}

// Reads the weapon's settings once, at the first Show, and throws when one is missing. The flag is
// set last, so after a failure the next Show tries again; after a success the radius and speed
// stay fixed, even if the weapon's level changes.
void SpitfireAbilityGuideline::CheckAndInitView(const Model::LumoGameConfig& gameConfig) {
    if (_isInitialized) {
        return;
    }
    const SceneObject& weapon = _weaponViewController->Object();
    _ballisticTrajectorySettings = WeaponSettingsPart<BallisticTrajectorySettings>::Of(weapon);
    if (_ballisticTrajectorySettings == nullptr) {
        throw InvalidOperationException(
            "Failed to find IBallisticTrajectorySettings component in weaponViewController");
    }
    const auto* projectile = weapon.Find<SimpleProjectileDescription>();
    if (projectile == nullptr) {
        throw InvalidOperationException("Failed to find SimpleProjectileDescription component in weaponViewController");
    }
    const auto* zoneSettings = weapon.Find<WeaponDamageZoneSettings>();
    if (zoneSettings == nullptr) {
        throw InvalidOperationException("Failed to find WeaponDamageZoneSettings component in weaponViewController");
    }
    if (!zoneSettings->damageZone) {
        throw InvalidOperationException(
            "Component WeaponDamageZoneSettings should reference HexagonDamageZoneDescription zone");
    }
    const HexagonDamageZoneDescription& zone = *zoneSettings->damageZone;
    float zoneRadius = zone.zoneRadius;
    // The shell flies at its table's speed where that gives one, as the arc must show the flight that it will take.
    float speed = projectile->Speed();
    // The values from the scene are the fallback: they hold when the view has no entity, the
    // entity has no weapon, or the config doesn't know its id. The radius also falls back when the
    // lookup yields no number.
    if (const ClientEntity* entity = _weaponViewController->FindEntity(); entity != nullptr && entity->hasWeapon()) {
        const WeaponComponent& owned = entity->weapon();
        if (const auto* description = gameConfig.Weapons.Find(owned.id)) {
            namespace Lookup = Model::UpgradableItemDescriptionTraitLogic;
            zoneRadius = MapAsFloat(Lookup::GetActualValue(**description, owned.level, owned.perksLevels,
                                                           Engine::BundleKey("DamageZone.Radius")))
                             .GetOrElse(zoneRadius);
            speed = Lookup::GetActualValue(**description, owned.level, owned.perksLevels, projectile->SpeedAttr());
        }
    }
    InitTrajectoryDrawer();
    InitMarker();
    _radius = GetFullRadius(zone, zoneRadius);
    _speed = speed;
    _isInitialized = true;
}

void SpitfireAbilityGuideline::InitTrajectoryDrawer() {
    // The line set in the field is itself the one shown, not a copy made from it, so it has to be
    // hidden until Show.
    _trajectoryViewTemplate->SetVisible(false);
}

void SpitfireAbilityGuideline::InitMarker() {
    _radiusGuideline->Object().SetActive(false);
}

float SpitfireAbilityGuideline::GetFullRadius(const HexagonDamageZoneDescription& zone, float zoneRadius) const {
    const auto* generator = World().Get<Assets>().Template("DamageZones/" + zone.asset).Find<HexDamageZoneGenerator>();
    if (generator == nullptr) {
        throw InvalidOperationException(
            "this method is not implemented for any different case other than ClientDamageZoneViewController");
    }
    // A zone radius of 4 with a NeighborRadius of 1.5 gives 6.
    return generator->NeighborRadius() * zoneRadius;
}

void SpitfireAbilityGuideline::Show(const GuidelineEnvironment& environment) {
    CheckAndInitView(environment.GameConfig);
    _contexts = &environment.EcsContexts;
    _character = CharacterUtils::GetLocalPlayerClientEntity(*_contexts);
    _isActive = true;
    _trajectoryViewTemplate->Object().SetParent(&environment.Parent, Keep::LocalPose);
    _trajectoryViewTemplate->Object().SetLocalPosition(Vector3::Zero);
    _trajectoryViewTemplate->Object().SetLocalRotation(Quaternion::Identity);
    _radiusGuideline->Object().SetParent(&environment.Parent, Keep::LocalPose);
    _trajectoryViewTemplate->Object().SetActive(true);
    // InitTrajectoryDrawer switched the line itself off, so activating its object isn't enough.
    _trajectoryViewTemplate->SetVisible(true);
    _radiusGuideline->Object().SetActive(true);
}

void SpitfireAbilityGuideline::Execute(float) {
    if (!_character || !_character->hasAimPoint() || _contexts == nullptr) {
        return;
    }
    BuildTrajectory();
    if (const Camera* camera = CameraComponentHelper::GetCamera(_contexts->client())) {
        _radiusGuideline->Draw(camera->Object().Position(), _trajectory.LastPoint, _radius);
    }
}

void SpitfireAbilityGuideline::BuildTrajectory() {
    const Vector3 destination = _character->aimPoint().value;
    const auto& spawns = _weaponViewController->ProjectileSpawnPoints().NotRestricted;
    const Vector3 origin = spawns.empty() ? _weaponViewController->Object().Position() : spawns.front().Position();
    const float elevation =
        BallisticTrajectoryFactory(*_ballisticTrajectorySettings).GetInitialAngle(_speed, origin, destination);
    // The launch velocity joins a level direction to the target with the elevation in degrees: 30
    // degrees at a speed of 20 gives about 17.3 across and 10 up. A target straight above or below
    // leaves no level part.
    const Vector3 across = DirectionOf((destination - origin).WithY(0));
    const float radians = elevation / DegreesPerRadian;
    const Vector3 velocity = (across * std::cos(radians) + Vector3::Up * std::sin(radians)) * _speed;
    BuildArc(World().Get<PhysicsWorld>(), origin, velocity, _ballisticTrajectorySettings->gravitation,
             World().Time().fixedDelta, _maxLength, _trajectory);
    _trajectoryViewTemplate->Draw(_trajectory.ToTrajectoryData());
}

// Traces the flight into the given trajectory, which gets at least the origin. It ends at a hit,
// after MaxShellSteps steps, or once the length is over maxLength. The length is tested before a
// step is taken, so the last step can pass it: at 49.5 of 50, one more full step is added.
void SpitfireAbilityGuideline::BuildArc(PhysicsWorld& physics, Vector3 origin, Vector3 velocity, float gravitation,
                                        float step, float maxLength, Trajectory& trajectory) {
    trajectory.Clear();
    trajectory.AddPoint(origin);
    for (int steps = 0; steps < MaxShellSteps && trajectory.Distance <= maxLength; ++steps) {
        const Vector3 from = trajectory.LastPoint;
        const Vector3 next = ParabolicTrajectory::Next(from, gravitation, step, velocity);
        if (const auto hit = physics.Raycast(from, DirectionOf(next - from), Distance(from, next), GuideCastMask)) {
            trajectory.AddPoint(hit->point);
            return;
        }
        trajectory.AddPoint(next);
    }
}

// Only switches the views off; they stay under the parent given to Show and are used again by the
// next one.
bool SpitfireAbilityGuideline::Hide() {
    _radiusGuideline->Object().SetActive(false);
    _trajectoryViewTemplate->Object().SetActive(false);
    _isActive = false;
    return true;
}

void TransportModeAbilityGuideline::Describe(Fields& fields) {
    fields("projector", _projector);
}

void TransportModeAbilityGuideline::OnCreated() {
    _projector->SetEnabled(false);
}

void TransportModeAbilityGuideline::Show(const GuidelineEnvironment&) {
    _isActive = true;
    _projector->SetEnabled(true);
    _viewController = Object().FindInParents<Shared::IViewController>();
}

void TransportModeAbilityGuideline::Execute(float) {
    const ClientEntity* entity = _viewController != nullptr ? _viewController->FindEntity() : nullptr;
    if (entity == nullptr) {
        return;
    }
    const float targetAngle = SightComponentHelper::GetViewAngle(*entity);
    const float yaw = _viewController->Transform().EulerAngles().y;
    const bool reverse = ReverseMovementComponentHelper::IsReverse(*entity, yaw, targetAngle);
    const Vector3 angles = Object().LocalEulerAngles();
    // Turns the marker half round when the robot would drive in reverse, and leaves the other two
    // angles alone. The angle is local, so it is relative to the parent's heading.
    Object().SetLocalEulerAngles({angles.x, reverse ? 180.0F : 0.0F, angles.z});
}

bool TransportModeAbilityGuideline::Hide() {
    _isActive = false;
    _projector->SetEnabled(false);
    return true;
}

} // namespace Qel::Lumo::Client
