/*
 * Turns the camera's view into a world point for a dropped item, shows it with a marker and leaves
 * it on the client's ability entity. Show looks up the entities, Execute casts from the camera and
 * moves the marker, and Hide hands over the position and facing, then drops the contexts, without
 * which Execute returns at once. One guide casts a sphere, tests range, ground and sight itself,
 * and keeps its last good point until the next Show. The other passes a ray's hit to the turret's
 * placement rule and forgets its point at the start of each Execute.
 */
#include "client/battle/combat_views/abilities/drop_item_guidelines.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/scene/debug_lines.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/drop_items.h"
#include "shared/camera/camera.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/twins.h"
#include "shared/motion/character_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Client {
namespace {

// Lengths up to this count as zero, which keeps the divisions below away from tiny denominators.
constexpr float DirectionThreshold = 1e-5F;
// The casts made here see this layer alone. ShowMarker puts the marker on a different one, so it
// cannot get in the way of its own aim.
constexpr LayerMask GuideCastMask = LayerMask::Of(GameLayers::Default);
/// Degrees: the normal of a face as steep as allowed comes out of the casts a little off.
constexpr float SlopeTolerance = 0.01F;
/// A backward search that is fed absurd distances still ends.
constexpr int MaxBackwardSteps = 1000;

Vector3 Lateral(Vector3 vector) {
    return vector.WithY(0);
}

// Gives the zero vector for a length near zero, such as a target that coincides with the camera,
// instead of dividing by it.
Vector3 Normalize(Vector3 vector) {
    const float length = Length(vector);
    return length > DirectionThreshold ? vector / length : Vector3::Zero;
}

const SceneObject* CameraTransform(Contexts& contexts) {
    const Camera* camera = CameraComponentHelper::GetCamera(contexts.client());
    return camera != nullptr ? &camera->Object() : nullptr;
}

// Keeping the world pose means that the change of parent does not move the marker; its position
// comes from Execute.
void ShowMarker(SceneObject& marker, SceneObject& parent) {
    marker.SetParent(&parent, Keep::WorldPose);
    marker.SetActive(true);
    GameLayers::SetLayer(marker, GameLayers::IgnoreRaycast, true);
}

// Takes the heading alone, so the item stands upright however far the camera is pitched.
Quaternion YawRotation(const SceneObject& cameraTransform) {
    return Quaternion::Euler(0, cameraTransform.EulerAngles().y, 0);
}

void LeaveSpawnPosition(ClientEntity& ability, Vector3 position, const SceneObject& facing) {
    ability.ReplaceDropItemSpawnPosition({position, facing.Forward()});
}

} // namespace

void DropItemAbilityRaycastGuideline::Describe(Fields& fields) {
    fields.Required("marker", _marker);
    fields("preview", _preview);
    fields("sphereCastRadius", _sphereCastRadius);
    fields("groundSlopeAngle", _groundSlopeAngle);
    fields("backwardStepSize", _backwardStepSize);
    fields("itemHeight", _itemHeight);
    fields("itemVisibilityHeight", _itemVisibilityHeight);
    fields("itemBottomRadius", _itemBottomRadius);
    fields("itemBottomDownCastDepth", _itemBottomDownCastDepth);
    fields("debug", _debug);
}

void DropItemAbilityRaycastGuideline::OnCreated() {
    _marker->SetActive(false);
    // The marker has just been switched off, so the search must include inactive objects to find
    // the decal.
    _decalProjector = _marker->FindInChildren<Decal>(Inactive::Include);
}

// Showing puts the marker under the environment's parent, outside this object's own hierarchy, so
// it has to be destroyed explicitly. It may already be gone by then, hence the test.
void DropItemAbilityRaycastGuideline::OnDestroyed() {
    if (_marker) {
        _marker->Destroy();
    }
}

PhysicsWorld& DropItemAbilityRaycastGuideline::Physics() const {
    return World().Get<PhysicsWorld>();
}

// Resets the state of one aiming session. The marker stays hidden until SetGuideline gets its
// first usable point, because the flag cleared here is what lets it switch the marker on.
void DropItemAbilityRaycastGuideline::Show(const GuidelineEnvironment& environment) {
    _contexts = &environment.EcsContexts;
    _parent = &environment.Parent;
    _hasValidEndPoint = false;
    _markerAndPreviewInitialized = false;
    _isActive = true;
    _abilityClientEntity = FindTwin(environment.AbilityServerEntity, *_contexts);
    _character = CharacterUtils::GetLocalPlayerClientEntity(*_contexts);
    // Without the component the distances keep their earlier values. At the initial zeros
    // IsInRange accepts nothing, so no point is found.
    if (_abilityClientEntity && _abilityClientEntity->hasDropItemAbility()) {
        const DropItemAbilityComponent& settings = _abilityClientEntity->dropItemAbility();
        _minSpawnDistance = settings.minForwardDist;
        _maxSpawnDistance = settings.forwardDist;
        _downDistance = settings.downDist;
    }
    _minSpawnDistanceSqr = _minSpawnDistance * _minSpawnDistance;
    _maxSpawnDistanceSqr = _maxSpawnDistance * _maxSpawnDistance;
    if (_abilityClientEntity) {
        DropItemAbilityBehavior::ResetSpawnPosition(*_abilityClientEntity);
    }
}

// Tries the aimed point first and falls back to SearchBackwards. If both fail, the last good point
// and the marker stay as they are, since only Show clears _hasValidEndPoint.
void DropItemAbilityRaycastGuideline::Execute(float) {
    const SceneObject* cameraTransform = _contexts != nullptr ? CameraTransform(*_contexts) : nullptr;
    if (cameraTransform == nullptr || !_character || !_character->hasPosition()) {
        return;
    }
    const Vector3 camera = cameraTransform->Position();
    const Vector3 forward = cameraTransform->Forward();
    const Vector3 character = _character->position().value;
    const float height = camera.y - character.y;
    const float across = Length(Lateral(character) - Lateral(camera));
    // Length of the slanted line from the camera to the farthest allowed ground at the character's
    // level. A camera 5 above and 4 behind, with a maximum of 8, gives hypot(5, 12) = 13.
    const float farthest = std::hypot(height, across + _maxSpawnDistance);
    const float nearest = std::hypot(height, across + _minSpawnDistance);

    Vector3 direction = forward;
    float reach = farthest;
    const float lateralForward = Length(Lateral(forward));
    // A view straight down has almost no lateral part, so it is caught first and the slope is not
    // divided by it.
    if (Dot(forward, Vector3::Down) > 0 &&
        (lateralForward <= DirectionThreshold || std::abs(forward.y) / lateralForward > height / nearest)) {
        // Looking down past the nearest allowed point: aim at that point instead.
        const Vector3 away =
            across > DirectionThreshold ? (Lateral(character) - Lateral(camera)) / across : Vector3::Zero;
        // Raised by the radius because the cast moves the sphere's centre, which lies that far
        // above the ground when the sphere rests on it.
        const Vector3 target = character + away * _minSpawnDistance + Vector3(0, _sphereCastRadius, 0);
        direction = Normalize(target - camera);
        reach = nearest;
    }

    Vector3 start;
    if (const std::optional<CastHit> hit =
            Physics().SphereCast(camera, _sphereCastRadius, direction, reach, GuideCastMask, Triggers::Ignore)) {
        if (IsInRange(character, direction, *hit) && IsOnGround(*hit)) {
            SetGuideline(hit->point, character, *cameraTransform);
            return;
        }
        // Backs off from the surface by one radius, so that the first downward cast of the search
        // does not start on the obstacle itself.
        start = hit->point - direction * _sphereCastRadius;
    } else {
        start = camera + direction * reach;
    }
    SearchBackwards(camera, direction, start, character, *cameraTransform);
}

// Walks from the start towards the camera along the view and drops a sphere at each sample, so the
// first success is the usable point farthest along the view. Returns false, changing nothing, when
// no sample passes.
bool DropItemAbilityRaycastGuideline::SearchBackwards(Vector3 camera, Vector3 direction, Vector3 start,
                                                      Vector3 character, const SceneObject& cameraTransform) {
    const float theta = Angle(direction, Vector3::Down);
    const bool rises = theta > 90;
    const float sine = std::sin(theta / DegreesPerRadian);
    // Stretches the step along the view so that each one covers _backwardStepSize over the ground:
    // at 30 degrees from straight down, a step of 1 becomes 1 / 0.5 = 2. A nearly vertical view
    // would make this explode, so it uses the plain step.
    const float alongStep = theta == 90 || sine <= DirectionThreshold ? _backwardStepSize : _backwardStepSize / sine;
    float along = Distance(start, camera);
    // Ground distance from the camera of the sample after the current one. With a start at 5, a
    // step of 1 and a minimum of 3, the loop tests 5, 4 and 3, then stops because the next would
    // be at 2.
    float horizontal = Length(Lateral(start) - Lateral(camera)) - _backwardStepSize;
    for (int step = 0; step < MaxBackwardSteps; ++step) {
        const Vector3 sample = camera + direction * along;
        // On a rising view the samples climb above the character, so the cast grows by that
        // height: 4 above with a down distance of 10 casts 14 and still ends 10 below the
        // character's level.
        const float down = _downDistance + (rises ? sample.y - character.y : 0);
        // The tests run from cheap to dear: plain arithmetic, then one line cast, then the
        // footprint's three rays.
        if (const std::optional<CastHit> hit =
                Physics().SphereCast(sample, _sphereCastRadius, Vector3::Down, down, GuideCastMask, Triggers::Ignore);
            hit && IsInRange(Lateral(character), direction, *hit) && IsVisible(camera, *hit) && IsOnGround(*hit)) {
            SetGuideline(hit->point, character, cameraTransform);
            return true;
        }
        const float remembered = horizontal;
        horizontal = std::max(horizontal, _minSpawnDistance) - _backwardStepSize;
        along -= alongStep;
        if (remembered < _minSpawnDistance) {
            break;
        }
    }
    return false;
}

bool DropItemAbilityRaycastGuideline::IsInRange(Vector3 reference, Vector3 aim, const CastHit& hit) const {
    // Both over the ground, so that the robot's height does not count as distance.
    const Vector3 offset = Lateral(hit.point) - Lateral(reference);
    const float distanceSqr = LengthSquared(offset);
    // The offset is flat, so the pitch of the aim cannot change the sign of the product. Both
    // limits are inclusive: with a maximum of 5, an offset of 3 and 4 gives 25 and passes.
    return Dot(aim, offset) > 0 && distanceSqr >= _minSpawnDistanceSqr && distanceSqr <= _maxSpawnDistanceSqr;
}

bool DropItemAbilityRaycastGuideline::IsOnGround(const CastHit& hit) {
    const float steepest = _groundSlopeAngle + SlopeTolerance;
    if (!GameLayers::IsGround(hit, steepest)) {
        return false;
    }
    // The rays start above the surface by the item's height, so they can also meet ground that is
    // higher than the hit.
    const Vector3 centre = hit.point + Vector3(0, _itemHeight, 0);
    _bottomCheckPoints.clear();
    bool missed = false;
    // Three points a third of a turn apart are just enough to define the plane under the item.
    // With the defaults each ray is 3 + 3 = 6 long and ends 3 below the hit.
    for (const float angle : {0.0F, 120.0F, 240.0F}) {
        const float radians = angle / DegreesPerRadian;
        const Vector3 from = centre + Vector3(std::sin(radians), 0, std::cos(radians)) * _itemBottomRadius;
        const std::optional<CastHit> below = Physics().Raycast(
            from, Vector3::Down, _itemHeight + _itemBottomDownCastDepth, GuideCastMask, Triggers::Ignore);
        if (!below) {
            missed = true;
            // One miss already decides the answer; debugging carries on only so that the remaining
            // points can be drawn.
            if (!_debug) {
                return false;
            }
            continue;
        }
        _bottomCheckPoints.push_back(below->point);
    }
    if (_debug) {
        for (const Vector3 point : _bottomCheckPoints) {
            World().Get<DebugLines>().Draw(centre, point, Color::Yellow);
        }
    }
    // Must come before the indexing below, which needs all three points.
    if (missed) {
        return false;
    }
    // Tests the ground across the whole footprint, not just the face that was hit. At a radius of
    // 2, one point 3 higher than the other two tilts the plane by 45 degrees, which the default of
    // 40 refuses.
    const Vector3 normal =
        Normalize(Cross(_bottomCheckPoints[1] - _bottomCheckPoints[0], _bottomCheckPoints[2] - _bottomCheckPoints[0]));
    const float tilt = Angle(normal, Vector3::Up);
    // The normal may point to either side of the plane, so 170 degrees counts as a tilt of 10.
    return std::min(tilt, 180 - tilt) <= steepest;
}

bool DropItemAbilityRaycastGuideline::IsVisible(Vector3 cameraPosition, const CastHit& hit) const {
    // Aims above the hit, so the ground at that spot does not block the line and the item's upper
    // part decides whether it is seen.
    const Vector3 top = hit.point + Vector3(0, _itemVisibilityHeight, 0);
    return !Physics().Linecast(cameraPosition, top, GuideCastMask, Triggers::Ignore).has_value();
}

void DropItemAbilityRaycastGuideline::SetGuideline(Vector3 position, Vector3 characterPosition,
                                                   const SceneObject& cameraTransform) {
    _position = position;
    _hasValidEndPoint = true;
    if (!_markerAndPreviewInitialized && _parent != nullptr) {
        _markerAndPreviewInitialized = true;
        ShowMarker(*_marker, *_parent);
        if (_preview) {
            _preview->SetActive(true);
        }
    }
    const Quaternion yaw = YawRotation(cameraTransform);
    // With a preview the marker stays on the character as a range display, its decal as wide as
    // twice the maximum distance, and the preview stands at the drop point. Without one the marker
    // itself goes there.
    if (_preview) {
        _marker->SetPosition(characterPosition);
        _preview->SetPositionAndRotation(position, yaw);
        if (_decalProjector) {
            _decalProjector->SetSize({2 * _maxSpawnDistance, 2 * _maxSpawnDistance});
        }
    } else {
        _marker->SetPositionAndRotation(position, yaw);
    }
}

// The result tells whether a usable point was found since Show, even if the latest aim was not
// usable.
bool DropItemAbilityRaycastGuideline::Hide() {
    const bool shouldApplyAbility = _hasValidEndPoint;
    _isActive = false;
    PrepareAbility();
    _marker->SetActive(false);
    if (_preview) {
        _preview->SetActive(false);
    }
    _contexts = nullptr;
    _parent = nullptr;
    return shouldApplyAbility;
}

void DropItemAbilityRaycastGuideline::PrepareAbility() {
    if (_hasValidEndPoint && _abilityClientEntity) {
        // The facing comes from whichever object SetGuideline placed at the drop point and turned
        // with the camera.
        LeaveSpawnPosition(*_abilityClientEntity, _position, _preview ? *_preview : *_marker);
    }
}

void DropItemAbilityGuideline::Describe(Fields& fields) {
    fields.Required("marker", _marker);
    fields("preview", _preview);
}

void DropItemAbilityGuideline::OnCreated() {
    _marker->SetActive(false);
    _decalProjector = _marker->FindInChildren<Decal>(Inactive::Include);
}

void DropItemAbilityGuideline::OnDestroyed() {
    if (_marker) {
        _marker->Destroy();
    }
}

// Shows the marker at once, before any point is known, and reads no distances: Execute takes them
// fresh from the ability each time.
void DropItemAbilityGuideline::Show(const GuidelineEnvironment& environment) {
    _contexts = &environment.EcsContexts;
    _isActive = true;
    _abilityClientEntity = FindTwin(environment.AbilityServerEntity, *_contexts);
    _character = CharacterUtils::GetLocalPlayerClientEntity(*_contexts);
    ShowMarker(*_marker, environment.Parent);
    if (_abilityClientEntity) {
        DropItemAbilityBehavior::ResetSpawnPosition(*_abilityClientEntity);
    }
}

void DropItemAbilityGuideline::Execute(float) {
    // Cleared before the early returns, so losing the camera or the ground under the crosshair
    // also discards the earlier point.
    _hasValidEndPoint = false;
    const SceneObject* cameraTransform = _contexts != nullptr ? CameraTransform(*_contexts) : nullptr;
    if (cameraTransform == nullptr || !_character || !_character->hasPosition() || !_abilityClientEntity ||
        !_abilityClientEntity->hasDropItemAbility()) {
        return;
    }
    const DropItemAbilityComponent& settings = _abilityClientEntity->dropItemAbility();
    const Vector3 character = _character->position().value;
    const std::optional<CastHit> hit = World().Get<PhysicsWorld>().Raycast(
        cameraTransform->Position(), Normalize(cameraTransform->Forward()), Infinity, GuideCastMask, Triggers::Ignore);
    if (!hit) {
        return;
    }
    Vector3 placed;
    // When the rule finds no place, the marker or preview keeps its last position but still turns
    // with the camera below.
    if (DropItemTurretAbilityBehavior::GetPoint(World().Get<DropItemCasts>(), character, hit->point,
                                                settings.minForwardDist, settings.forwardDist, placed)) {
        _position = placed;
        _hasValidEndPoint = true;
        (_preview ? *_preview : *_marker).SetPosition(placed);
    }
    const Quaternion yaw = YawRotation(*cameraTransform);
    if (_preview) {
        _marker->SetPosition(character);
        _preview->SetRotation(yaw);
        if (_decalProjector) {
            _decalProjector->SetSize({2 * settings.forwardDist, 2 * settings.forwardDist});
        }
    } else {
        _marker->SetRotation(yaw);
    }
}

bool DropItemAbilityGuideline::Hide() {
    _isActive = false;
    // Only a point from the latest Execute is left on the ability.
    if (_hasValidEndPoint && _abilityClientEntity) {
        LeaveSpawnPosition(*_abilityClientEntity, _position, _preview ? *_preview : *_marker);
    }
    _marker->SetActive(false);
    _contexts = nullptr;
    return true;
}

} // namespace Qel::Lumo::Client
