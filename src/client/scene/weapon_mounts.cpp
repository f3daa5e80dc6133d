/*
 * Turns weapon mounts towards the aim, poses weapon slots by that turn, seats weapons on their
 * mounts, switches weapons by input and strips weapons down to display pieces. A mount device
 * prepares its joints, ray casts and correctors once, then in each frame finds the aim point,
 * turns the joints and runs the correctors in the order of their list. One corrector turns a
 * rotation into a progress and others pose slots by it, so a slot listed before its progress works
 * with the value of the frame before.
 */
#include "client/scene/weapon_mounts.h"

#include "base/fields.h"
#include "client/scene/lod_level_tracker.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/inverse_kinematics.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/renderable.h"
#include "platform/math/euler_angles.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/input/input_components.h"
#include "shared/motion/character_utils.h"
#include "shared/players/player_components.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/weapon_components.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {
namespace {

template <class... TKinds>
bool IsAnyOf(const SceneComponent* component) {
    // A derived type matches its base kind, and a null component matches none.
    return ((dynamic_cast<const TKinds*>(component) != nullptr) || ...);
}

const Logger Log("Qel.Lumo.Client.CoreGameplay.Features.Weapons.WeaponMountDevice");

constexpr int CastBatchSize = 10;
constexpr int MaxCorrectedLodLevel = 1;

} // namespace

void WeaponMountDevice::WeaponMountRotationParams::Describe(Fields& fields) {
    fields.Required("tower", tower);
    fields("offsetObject", offsetObject);
    fields("speed", speed);
}

void WeaponMountDevice::WeaponMountRotationParams::Init() {
    limit = tower->Find<HingeLimit>();
    if (limit) {
        // Switched off as a component, because TurnTo applies the limit itself after each turn. A
        // joint without a limit is logged and stays still, as TurnTo needs the limit's axis.
        limit->SetEnabled(false);
    } else {
        Log.Error("Cannot find rotation limit in {0}!", tower->Name());
    }
}

void WeaponMountDevice::WeaponMountRotationParams::TurnTo(Vector3 point, float deltaTime) const {
    if (!limit) {
        return;
    }
    const Vector3 offset = offsetObject ? tower->Position() - offsetObject->Position() : Vector3::Zero;
    // A joint ignores how far the point lies along its own axis.
    const Vector3 inPlane = Scale(tower->InverseTransformPoint(point) + offset, Vector3::One - Abs(limit->Axis()));
    // The speed caps the turn of one frame: 90 degrees per second over 0.02 seconds allow 1.8
    // degrees. The limit is applied afterwards, so that it has the last word on the pose.
    tower->SetRotation(
        RotateTowards(tower->Rotation(), Quaternion::LookRotation(tower->TransformVector(inPlane)), speed * deltaTime));
    limit->Apply();
}

void WeaponMountDevice::Describe(Fields& fields) {
    SubViewBehaviour::Describe(fields);
    fields("weaponMountPointDirection", _direction);
    fields("rotationParams", _rotationParams);
    fields("correctors", _correctors);
}

void WeaponMountDevice::SetWeaponEntity(ClientEntity* weapon) {
    // With null the device has no weapon, and OnExecute leaves the joints as they are.
    _weapon = weapon;
}

void WeaponMountDevice::OnInit(Contexts& contexts, ClientEntity&) {
    _client = &contexts.client();
    _lodTracker = Object().FindInParents<LodLevelTrackerControllerPart>();
    if (!_lodTracker) {
        Log.Error("Cannot find LodLevelTrackerControllerPart for {0}", Object().Name());
    }
    for (WeaponMountRotationParams& joint : _rotationParams) {
        joint.Init();
    }
    // Has to exist before the correctors are set up, since they receive a pointer into this
    // member. Emplacing it again later would replace the object behind that pointer.
    _hitScans.emplace(World().Get<PhysicsWorld>(), CastBatchSize, CastBatchSize);
    for (const Ref<BaseCorrector>& corrector : _correctors) {
        corrector->Init(&contexts, &*_hitScans);
    }
}

void WeaponMountDevice::OnActivate(ClientEntity& entity) {
    _owner = entity;
    // A repeated activation changes the owner but adds no second announcement.
    if (!_announcement) {
        _announcement = _client->CreateEntity();
        _announcement->AddWeaponMountDevice({this});
    }
}

void WeaponMountDevice::OnDeactivate(ClientEntity&) {
    if (_announcement) {
        _announcement->Destroy();
    }
}

void WeaponMountDevice::OnExecute(float deltaTime) {
    // No weapon, no owner or no aim point ends the frame here, with joints and correctors
    // untouched.
    const auto aim = _weapon && _owner ? WeaponUtils::TryGetWeaponAimPoint(*_client, *_weapon, *_owner,
                                                                           _lockWeaponRotation, _aimSettings)
                                       : std::nullopt;
    if (!aim) {
        return;
    }
    for (const WeaponMountRotationParams& joint : _rotationParams) {
        joint.TurnTo(aim->position, deltaTime);
    }
    // Levels 0 and 1 are corrected and higher ones are not, while the joints turn at every level.
    // Without a tracker the correctors run in every frame that has an aim.
    if (!_lodTracker || _lodTracker->LodLevel() <= MaxCorrectedLodLevel) {
        for (const Ref<BaseCorrector>& corrector : _correctors) {
            corrector->CustomUpdate(deltaTime);
        }
    }
}

void WeaponMountSettings::WeaponMountInfo::Describe(Fields& fields) {
    fields("weaponMountPointDirection", weaponMountPointDirection);
    fields.Required("mountPoint", mountPoint);
    fields("scale", scale);
    fields("localEulerRotation", localEulerRotation);
}

void WeaponMountSettings::Describe(Fields& fields) {
    fields("weaponMountInfos", _weaponMountInfos);
}

void WeaponMountSettings::ApplySettings() const {
    const auto* device = Object().FindInParents<WeaponMountDevice>(Inactive::Include);
    const auto info = device != nullptr ? std::ranges::find(_weaponMountInfos, device->Direction(),
                                                            &WeaponMountInfo::weaponMountPointDirection)
                                        : _weaponMountInfos.end();
    // Without a device above, or without an entry for its direction, the weapon keeps its pose.
    if (info != _weaponMountInfos.end()) {
        const Vector3 scale = info->scale == Vector3::Zero ? Vector3::One : info->scale;
        // The shift brings the mount point to where the weapon's origin was, so it grows with the
        // scale: a mount point at (0, 1, 0) and a scale of 2 move the weapon down by 2. It starts
        // from the present position and therefore adds up over calls.
        Object().SetLocalPose({Object().LocalPosition() - Scale(info->mountPoint->LocalPosition(), scale),
                               Quaternion::Euler(info->localEulerRotation), scale});
    }
}

void WeaponRotationProgress::Describe(Fields& fields) {
    fields("curve", _curve);
    fields("axis", _axis);
}

void WeaponRotationProgress::CustomUpdate(float) {
    // About the pitch axis, as the mounts turn, the angle is the pitch alone (which is never -0: the other two add
    // nothing to it).
    const Quaternion rotation = Object().LocalRotation();
    const float angle =
        Identical(_axis, Vector3::Right) ? PitchDegreesOf(rotation) : Dot(rotation.EulerAngles(), _axis);
    // The curve is read by the share of a full turn: 90 degrees give 90 / 360 = 0.25.
    _progress = _curve.Evaluate(MathExt::ClampAngle360(angle) / 360);
}

void WeaponSlotByProgress::Describe(Fields& fields) {
    fields.Required("weaponRotationProgress", _weaponRotationProgress);
}

void WeaponSlotByProgress::CustomUpdate(float) {
    // Compared with the progress last applied, not with that of the last frame, so a slow drift
    // adds up until it counts. As the last progress starts at 0, a slot keeps its pose until the
    // progress first leaves 0.
    if (const float progress = _weaponRotationProgress->GetProgress();
        std::abs(progress - _lastProgress) >= Constants::EpsilonT1) {
        _lastProgress = progress;
        Apply(progress);
    }
}

void WeaponSlotPositionByProgress::Describe(Fields& fields) {
    WeaponSlotByProgress::Describe(fields);
    fields.Required("startPosition", _startPosition);
    fields.Required("endPosition", _endPosition);
}

void WeaponSlotPositionByProgress::Apply(float progress) const {
    // All three positions are local, so the slot meets its end points only if they share its
    // parent space.
    Object().SetLocalPosition(Lerp(_startPosition->LocalPosition(), _endPosition->LocalPosition(), progress));
}

void WeaponSlotRotationByProgress::Describe(Fields& fields) {
    WeaponSlotByProgress::Describe(fields);
    fields("start", _start);
    fields("end", _end);
}

void WeaponSlotRotationByProgress::Init(Contexts* contexts, HitScansService* hitScans) {
    WeaponSlotByProgress::Init(contexts, hitScans);
    // The rest pose is read once, before the first Apply, so that the angles set later do not pile
    // up on each other.
    _startRotation = Object().LocalEulerAngles();
}

void WeaponSlotRotationByProgress::Apply(float progress) const {
    // With a rest angle of 10, a start of 0 and an end of 40, a progress of 0.5 gives 30.
    Object().SetLocalEulerAngles(_startRotation + Lerp(_start, _end, progress));
}

WeaponSwitchingSystem::WeaponSwitchingSystem(Contexts& contexts)
    : _contexts(contexts), _inputs(contexts.input().GetGroup(InputMatcher::UpdatePlayerPetalsInputEvent)) {}

void WeaponSwitchingSystem::Execute() {
    const auto characterId = CharacterUtils::GetLocalPlayerCharacterEntityIdentity(_contexts);
    if (!characterId || _inputs.IsEmpty()) {
        return;
    }
    const auto switched =
        static_cast<unsigned>(_inputs.GetSingleEntity()->updatePlayerPetalsInputEvent().SwitchedWeapons);
    for (ClientEntity& child : _contexts.client().GetEntitiesWithParent(*characterId)) {
        // Slot numbers count from 1 and bits from 0: a mask of 5, binary 101, toggles slots 1 and
        // 3. A slot number of 0 would shift by a negative count, which C++ leaves undefined.
        if (child.hasWeapon() && (switched >> (child.characterSlotNumber().value - 1) & 1U) != 0) {
            child.isDisabledWeapon(!child.isDisabledWeapon());
        }
    }
}

void SceneObjectExtensions::DestroySceneComponentsInChildren(SceneObject& object) {
    for (SceneComponent* component : object.FindAllInChildren<SceneComponent>()) {
        // The mount settings stay, so that the piece can still be seated on a mount device.
        if (!IsAnyOf<Renderable, Light, Animator, ClipPlayer, Collider, PhysicsBody, WeaponMountSettings>(component)) {
            component->Destroy();
        }
    }
}

} // namespace Qel::Lumo::Client
