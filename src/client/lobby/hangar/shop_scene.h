#pragma once

#include <map>

#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/flow/hangar_model.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_component.h"

namespace Qel::Lumo::Client {

/// How an item's model stands on its turntable; on the item's view description.
class ShopItemViewSettings final : public SceneComponent {
public:
    Vector3 modelOffset{0, 0, 0};
    Vector3 modelScale{1, 1, 1};
    float modelInitialRotation = 0; ///< degrees about the up axis

    void Describe(Fields& fields) override;
};

/// The showcase scene's turntables, light rigs and camera, and the item it shows. On a root object of "ShopScene".
class ShopSceneReferences final : public SceneComponent {
public:
    std::vector<SceneReferenceSceneObjectConfig> activeSceneObjectsList;
    /// By faction name.
    std::map<std::string, std::vector<SceneReferenceSceneObjectConfig>> factionActiveSceneObjects;
    Ref<SceneObject> CharactersPlatform;
    Ref<SceneObject> WeaponsPlatform;
    Ref<Camera> ShowcaseCamera;
    Ref<SceneObject> CharacterLights;
    Ref<SceneObject> WeaponLights;

    // The shown item; kept when its model is destroyed.
    std::string CurrentItemId;
    Ref<SceneObject> CurrentItemObject;
    bool IsCharacter = false;

    void SetCharacter(const std::string& characterId, SceneObject& item);
    void SetWeapon(const std::string& weaponId, SceneObject& item);

    void Describe(Fields& fields) override;
};

namespace ShopSceneReferenceExtension {

/// Each listed object takes its enter state when `isActive`, else its exit state.
void ChangeActiveSceneObjects(const ShopSceneReferences& references, bool isActive);
/// The faction's objects take their enter state, every other faction's their exit state.
void UpdateFactionSceneSceneObjects(const ShopSceneReferences& references, const std::string& faction);

} // namespace ShopSceneReferenceExtension

/// What the upgrade screens switch in the showcase scene: objects of their own, those of the shown faction, and those
/// of a robot's or a weapon's upgrade. On an object of "ShopScene".
class UpgradeSceneReferences final : public SceneComponent {
public:
    std::vector<SceneReferenceSceneObjectConfig> activeSceneObjectsList;
    /// By faction name.
    std::map<std::string, std::vector<SceneReferenceSceneObjectConfig>> factionActiveSceneObjects;
    std::vector<Ref<SceneObject>> charactersStateSceneObjects;
    std::vector<Ref<SceneObject>> weaponsStateSceneObjects;

    void Describe(Fields& fields) override;
};

namespace UpgradeSceneReferenceExtension {

void ChangeActiveSceneObjects(const UpgradeSceneReferences& references, bool isActive);
void UpdateFactionSceneSceneObjects(const UpgradeSceneReferences& references, const std::string& faction);
/// The robot's objects on and the weapon's off when `characterState`, else the reverse.
void ChangeState(const UpgradeSceneReferences& references, bool characterState);
inline void ToCharacterState(const UpgradeSceneReferences& references) {
    ChangeState(references, true);
}
inline void ToWeaponState(const UpgradeSceneReferences& references) {
    ChangeState(references, false);
}

} // namespace UpgradeSceneReferenceExtension

/// Places, replaces and turns the model that the armory and upgrade screens show.
class IShopSceneController {
public:
    virtual ~IShopSceneController() = default;

    virtual void ActivateCamera() = 0;
    virtual void DisableCamera() = 0;
    virtual SceneObject& CharacterPlatform() const = 0;
    virtual SceneObject& WeaponPlatform() const = 0;
    /// Null when the showcase scene was not found.
    virtual ShopSceneReferences* SceneReferences() const = 0;
    /// A copy of a robot template on the robot turntable.
    virtual SceneObject& SpawnCharacter(const std::string& characterId, const SceneObject& model,
                                        const ShopItemViewSettings* settings) = 0;
    /// A robot that the caller built under `CharacterPlatform`; without settings it keeps its transform.
    virtual void SetUpCharacter(const std::string& characterId, SceneObject& model,
                                const ShopItemViewSettings* settings) = 0;
    virtual void DestroyCurrentCharacter() = 0;
    /// A static copy of a weapon template on the weapon turntable.
    virtual void SpawnWeapon(const std::string& weaponId, const SceneObject& model,
                             const ShopItemViewSettings* settings) = 0;
    virtual void DestroyCurrentWeapon() = 0;
    /// Turns both turntables by `delta.x` degrees.
    virtual void RotateModel(Vector2 delta) = 0;
};

class ShopSceneController final : public IShopSceneController, public IInitializable, public IDisposable {
public:
    static constexpr const char* SceneName = "ShopScene";

    explicit ShopSceneController(SceneWorld& world) : _world(world) {}

    void Initialize() override;
    void Dispose() override;

    void ActivateCamera() override;
    void DisableCamera() override;
    SceneObject& CharacterPlatform() const override { return *References().CharactersPlatform; }
    SceneObject& WeaponPlatform() const override { return *References().WeaponsPlatform; }
    ShopSceneReferences* SceneReferences() const override { return _sceneReferences.Get(); }
    SceneObject& SpawnCharacter(const std::string& characterId, const SceneObject& model,
                                const ShopItemViewSettings* settings) override;
    void SetUpCharacter(const std::string& characterId, SceneObject& model,
                        const ShopItemViewSettings* settings) override;
    void DestroyCurrentCharacter() override;
    void SpawnWeapon(const std::string& weaponId, const SceneObject& model,
                     const ShopItemViewSettings* settings) override;
    void DestroyCurrentWeapon() override;
    void RotateModel(Vector2 delta) override;

private:
    /// Throws while the showcase scene is missing.
    ShopSceneReferences& References() const { return *_sceneReferences; }
    void ShowKind(bool isCharacter) const;

    SceneWorld& _world;
    Ref<ShopSceneReferences> _sceneReferences;
    Ref<SceneObject> _currentCharacter;
    Ref<SceneObject> _currentWeapon;
};

} // namespace Qel::Lumo::Client
