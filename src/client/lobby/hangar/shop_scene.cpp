/*
 * Fills the lobby's showcase scene with one robot or weapon model at a time and switches the scene
 * objects that go with it. Initialize finds the scene's references and has to succeed first: the
 * spawn, set-up and turn methods reach their platforms through them, while the camera methods do
 * nothing without them. Showing an item switches platform and lights to its kind, straightens the
 * turntable, removes the earlier model of that kind, then records the new one in the references.
 * The free functions below work on the references alone and keep no state.
 */
#include "client/lobby/hangar/shop_scene.h"

#include "client/scene/weapon_mounts.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Shop.ShopSceneController");

void SetActive(const Ref<SceneObject>& object, bool isActive) {
    if (object) {
        object->SetActive(isActive);
    }
}

// Both states come from the entry itself, so entering can switch an object off: with enterState
// false and exitState true it is hidden on entry and shown again on exit. Entries without a target
// are skipped.
void SwitchAll(const std::vector<SceneReferenceSceneObjectConfig>& list, bool toEnterState) {
    for (const SceneReferenceSceneObjectConfig& entry : list) {
        if (entry.target) {
            entry.target->SetActive(toEnterState ? entry.enterState : entry.exitState);
        }
    }
}

// Null settings reset the model to no offset, no rotation and unit scale, so a copy doesn't keep
// the transform of its template. A caller that wants the transform kept must not call this.
void Place(SceneObject& model, const ShopItemViewSettings* settings) {
    model.SetLocalPosition(settings ? settings->modelOffset : Vector3{0, 0, 0});
    model.SetLocalRotation(settings ? Quaternion::AngleAxis(settings->modelInitialRotation, Vector3::Up)
                                    : Quaternion::Identity);
    model.SetLocalScale(settings ? settings->modelScale : Vector3{1, 1, 1});
}

// Clearing the reference makes a second call harmless, which lets Dispose run whether or not a
// model is shown.
void DestroyAndForget(Ref<SceneObject>& object) {
    if (SceneObject* alive = object.Get()) {
        alive->Destroy();
    }
    object = nullptr;
}

} // namespace

void ShopItemViewSettings::Describe(Fields& fields) {
    fields("modelOffset", modelOffset);
    fields("modelScale", modelScale);
    fields("modelInitialRotation", modelInitialRotation);
}

void ShopSceneReferences::SetCharacter(const std::string& characterId, SceneObject& item) {
    CurrentItemId = characterId;
    CurrentItemObject = item;
    IsCharacter = true;
}

void ShopSceneReferences::SetWeapon(const std::string& weaponId, SceneObject& item) {
    CurrentItemId = weaponId;
    CurrentItemObject = item;
    IsCharacter = false;
}

// The keys are written apart from the member names, for example "camera" for ShowcaseCamera. The
// current item's id, object and kind are run-time state and are left out.
void ShopSceneReferences::Describe(Fields& fields) {
    fields("activeSceneObjectsList", activeSceneObjectsList);
    fields("factionActiveSceneObjects", factionActiveSceneObjects);
    fields("charactersPlatform", CharactersPlatform);
    fields("weaponsPlatform", WeaponsPlatform);
    fields("camera", ShowcaseCamera);
    fields("characterLights", CharacterLights);
    fields("weaponLights", WeaponLights);
}

void ShopSceneReferenceExtension::ChangeActiveSceneObjects(const ShopSceneReferences& references, bool isActive) {
    SwitchAll(references.activeSceneObjectsList, isActive);
}

void ShopSceneReferenceExtension::UpdateFactionSceneSceneObjects(const ShopSceneReferences& references,
                                                                 const std::string& faction) {
    // Visits every faction, so the lists of the faction shown before are put back without
    // remembering which it was. A name with no entry leaves all lists in their exit state. The map
    // goes in name order, so an object listed under two factions ends with the state given by the
    // later name.
    for (const auto& [name, list] : references.factionActiveSceneObjects) {
        SwitchAll(list, name == faction);
    }
}

void UpgradeSceneReferences::Describe(Fields& fields) {
    fields("activeSceneObjectsList", activeSceneObjectsList);
    fields("factionActiveSceneObjects", factionActiveSceneObjects);
    fields("charactersStateSceneObjects", charactersStateSceneObjects);
    fields("weaponsStateSceneObjects", weaponsStateSceneObjects);
}

void UpgradeSceneReferenceExtension::ChangeActiveSceneObjects(const UpgradeSceneReferences& references, bool isActive) {
    SwitchAll(references.activeSceneObjectsList, isActive);
}

void UpgradeSceneReferenceExtension::UpdateFactionSceneSceneObjects(const UpgradeSceneReferences& references,
                                                                    const std::string& faction) {
    for (const auto& [name, list] : references.factionActiveSceneObjects) {
        SwitchAll(list, name == faction);
    }
}

// The weapon list is handled last, so an object in both lists ends in the state that the weapon
// list gives it.
void UpgradeSceneReferenceExtension::ChangeState(const UpgradeSceneReferences& references, bool characterState) {
    for (const Ref<SceneObject>& object : references.charactersStateSceneObjects) {
        SetActive(object, characterState);
    }
    for (const Ref<SceneObject>& object : references.weaponsStateSceneObjects) {
        SetActive(object, !characterState);
    }
}

// On either failure the error is logged and the references stay unset, so later camera calls do
// nothing and spawning throws.
void ShopSceneController::Initialize() {
    Scene* scene = _world.FindScene(SceneName);
    if (scene == nullptr) {
        Log.Error("Can't prepare ShopScene. It isn't loaded!");
        return;
    }
    for (SceneObject* root : scene->Roots()) {
        // The first root that yields the references wins and the search ends there. The camera is
        // switched off at once, so the showcase stays dark until ActivateCamera.
        if (auto* references = root->Find<ShopSceneReferences>()) {
            _sceneReferences = references;
            DisableCamera();
            return;
        }
    }
    Log.Error("Can't find ShopSceneReferences in the root objects of the ShopScene");
}

void ShopSceneController::Dispose() {
    DestroyCurrentCharacter();
    DestroyCurrentWeapon();
    DisableCamera();
}

// Without the scene the showcase shows nothing: its screens still work, with an empty picture.
void ShopSceneController::ActivateCamera() {
    if (ShopSceneReferences* references = _sceneReferences.Get(); references && references->ShowcaseCamera) {
        references->ShowcaseCamera->Object().SetActive(true);
    }
}

void ShopSceneController::DisableCamera() {
    if (ShopSceneReferences* references = _sceneReferences.Get(); references && references->ShowcaseCamera) {
        references->ShowcaseCamera->Object().SetActive(false);
    }
}

// Switches platforms and lights together, so exactly one kind is visible. A model of the other
// kind isn't destroyed, only hidden with its platform.
void ShopSceneController::ShowKind(bool isCharacter) const {
    const ShopSceneReferences& references = References();
    SetActive(references.CharactersPlatform, isCharacter);
    SetActive(references.CharacterLights, isCharacter);
    SetActive(references.WeaponsPlatform, !isCharacter);
    SetActive(references.WeaponLights, !isCharacter);
}

SceneObject& ShopSceneController::SpawnCharacter(const std::string& characterId, const SceneObject& model,
                                                 const ShopItemViewSettings* settings) {
    // Comes first because it throws when the scene is missing, before the current model is
    // destroyed.
    ShowKind(true);
    // Undoes what RotateModel added for the previous model, so the new one starts from its own
    // initial rotation.
    CharacterPlatform().SetRotation(Quaternion::Identity);
    DestroyCurrentCharacter();
    SceneObject& copy = _world.Instantiate(model, &CharacterPlatform());
    Place(copy, settings);
    _currentCharacter = copy;
    References().SetCharacter(characterId, copy);
    return copy;
}

void ShopSceneController::SetUpCharacter(const std::string& characterId, SceneObject& model,
                                         const ShopItemViewSettings* settings) {
    ShowKind(true);
    CharacterPlatform().SetRotation(Quaternion::Identity);
    // The caller may pass the model that is already shown, to refresh its settings or id.
    // Destroying it then would leave the lines below working on a dead object.
    if (_currentCharacter.Get() != &model) {
        DestroyCurrentCharacter();
    }
    _currentCharacter = model;
    if (settings) {
        Place(model, settings);
    }
    References().SetCharacter(characterId, model);
}

void ShopSceneController::DestroyCurrentCharacter() {
    DestroyAndForget(_currentCharacter);
}

void ShopSceneController::SpawnWeapon(const std::string& weaponId, const SceneObject& model,
                                      const ShopItemViewSettings* settings) {
    ShowKind(false);
    WeaponPlatform().SetRotation(Quaternion::Identity);
    DestroyCurrentWeapon();
    SceneObject& copy = _world.Instantiate(model, &WeaponPlatform());
    // Strips the components from the copy, not from the template, so the weapon stands as a plain
    // model and the template can be spawned again.
    SceneObjectExtensions::DestroySceneComponentsInChildren(copy);
    Place(copy, settings);
    _currentWeapon = copy;
    References().SetWeapon(weaponId, copy);
}

void ShopSceneController::DestroyCurrentWeapon() {
    DestroyAndForget(_currentWeapon);
}

// Turns both platforms, so it needn't know which kind is shown; the hidden one is straightened
// when an item of its kind is next shown. The turn is added to the present rotation: two calls
// with delta.x of 30 give 60 degrees. delta.y is ignored.
void ShopSceneController::RotateModel(Vector2 delta) {
    const Quaternion turn = Quaternion::AngleAxis(delta.x, Vector3::Up);
    WeaponPlatform().SetLocalRotation(WeaponPlatform().LocalRotation() * turn);
    CharacterPlatform().SetLocalRotation(CharacterPlatform().LocalRotation() * turn);
}

} // namespace Qel::Lumo::Client
