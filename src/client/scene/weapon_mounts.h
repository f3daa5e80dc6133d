#pragma once

#include "client/scene/correctors.h"
#include "client/scene/sub_views.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/curve.h"
#include "shared/views/weapon_views.h"

namespace Qel::Lumo::Client {

class LodLevelTrackerControllerPart;

/// Where on its robot a mount sits.
enum class WeaponMountPointDirections { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Front };
QEL_ENUM_NAMES(WeaponMountPointDirections, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Front);

/// A part of a robot that swings its weapon towards the aim, joint by joint.
class WeaponMountDevice final : public SubViewBehaviour, public ISubViewOnExecute, public IMountDeviceViewController {
public:
    /// One joint. Its object carries a hinge limit.
    struct WeaponMountRotationParams {
        void Describe(Fields& fields);
        void Init();
        void TurnTo(Vector3 point, float deltaTime) const;

        Ref<SceneObject> tower;
        Ref<SceneObject> offsetObject; ///< what is to point at the aim, if not the joint itself
        float speed = 0;               ///< degrees per second
        Ref<HingeLimit> limit;
    };

    void Describe(Fields& fields) override;
    WeaponMountPointDirections Direction() const { return _direction; }

    void SetAimSettings(const IAimSettings& aimSettings) override { _aimSettings = &aimSettings; }
    void LockRotation(bool isLocked) override { _lockWeaponRotation = isLocked; }
    void SetWeaponEntity(ClientEntity* weapon) override;

    void OnInit(Contexts& contexts, ClientEntity& entity) override;
    void OnActivate(ClientEntity& entity) override;
    void OnDeactivate(ClientEntity& entity) override;
    void OnExecute(float deltaTime) override;

private:
    WeaponMountPointDirections _direction{};
    std::vector<WeaponMountRotationParams> _rotationParams;
    std::vector<Ref<BaseCorrector>> _correctors;

    ClientContext* _client = nullptr;
    Ref<ClientEntity> _owner;
    Ref<ClientEntity> _announcement;
    Ref<ClientEntity> _weapon;
    const IAimSettings* _aimSettings = nullptr;
    Ref<LodLevelTrackerControllerPart> _lodTracker;
    bool _lockWeaponRotation = false;
    std::optional<HitScansService> _hitScans;
};

/// How a weapon sits on the mount devices of each side. A weapon that has this leaves the aiming to its device.
class WeaponMountSettings final : public SceneComponent, public IHierarchyMountCallback {
public:
    struct WeaponMountInfo {
        void Describe(Fields& fields);

        WeaponMountPointDirections weaponMountPointDirection{};
        Ref<SceneObject> mountPoint; ///< the point of the weapon that sits on the mount
        Vector3 scale;               ///< zero stands for one
        Vector3 localEulerRotation;
    };

    void Describe(Fields& fields) override;
    void OnMounted(IHierarchyNode&) override { ApplySettings(); }
    void ApplySettings() const;

private:
    std::vector<WeaponMountInfo> _weaponMountInfos;
};

/// Reads how far its object has turned about an axis, through a curve over one full turn.
class WeaponRotationProgress final : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const override { return 10; }
    void Init(Contexts*, HitScansService*) override { _progress = 0; }
    void CustomUpdate(float deltaTime) override;
    float GetProgress() const { return _progress; }

private:
    Curve _curve;
    Vector3 _axis = Vector3::Right;
    float _progress = 0;
};

/// Poses a weapon slot by such a progress, whenever that has changed.
class WeaponSlotByProgress : public BaseCorrector {
public:
    void Describe(Fields& fields) override;
    int Priority() const final { return 5; }
    void Init(Contexts*, HitScansService*) override { _lastProgress = 0; }
    void CustomUpdate(float deltaTime) final;

private:
    virtual void Apply(float progress) const = 0;

    Ref<WeaponRotationProgress> _weaponRotationProgress;
    float _lastProgress = 0;
};

class WeaponSlotPositionByProgress final : public WeaponSlotByProgress {
public:
    void Describe(Fields& fields) override;

private:
    void Apply(float progress) const override;

    Ref<SceneObject> _startPosition;
    Ref<SceneObject> _endPosition;
};

/// Its angles count from the rest pose.
class WeaponSlotRotationByProgress final : public WeaponSlotByProgress {
public:
    void Describe(Fields& fields) override;
    void Init(Contexts* contexts, HitScansService* hitScans) override;

private:
    void Apply(float progress) const override;

    Vector3 _start;
    Vector3 _end;
    Vector3 _startRotation;
};

/// Switches the local player's weapons off and on by their buttons.
class WeaponSwitchingSystem final : public IExecuteSystem {
public:
    explicit WeaponSwitchingSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<InputEntity>& _inputs;
};

namespace SceneObjectExtensions {

/// Turns a weapon into a display piece: it keeps its looks, its shape and its mount settings, and loses the game's
/// logic. Inactive children are left alone.
void DestroySceneComponentsInChildren(SceneObject& object);

} // namespace SceneObjectExtensions

} // namespace Qel::Lumo::Client
