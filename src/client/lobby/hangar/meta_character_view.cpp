/*
 * Builds the robots shown in the lobby and swaps the weapon models they carry. The factory lends a
 * pooled builder already bound to a description; the caller sets a pose and a weapon list, and
 * Build instantiates the template, strips it, attaches a view and mounts the weapons through that
 * view. Build then hands the builder back, so it must not be used afterwards. The view keeps one
 * holder for the robot's template and one per weapon, and releases them on removal or disposal.
 */
#include "client/lobby/hangar/meta_character_view.h"

#include "base/format.h"
#include "client/core/state_machine.h"
#include "client/lobby/hangar/meta_view_components.h"
#include "client/meta/player_facade.h"
#include "client/scene/meta_weapon_slot_component.h"
#include "client/scene/weapon_mounts.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/renderable.h"
#include "platform/graphics/virtual_camera.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/resource_paths.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Hangar.MetaCharacterView");

// The cast also matches classes derived from a listed kind, so a subclass of Collider is kept as a
// Collider.
template <class... TKinds>
bool IsAnyOf(const SceneComponent* component) {
    return ((dynamic_cast<const TKinds*>(component) != nullptr) || ...);
}

} // namespace

void StripBattleComponents(SceneObject& object) {
    // The list names what stays: a component of another type is destroyed, on inactive children
    // too. A new component that lobby models need has to be added here.
    for (SceneComponent* component : object.FindAllInChildren<SceneComponent>(Inactive::Include)) {
        if (!IsAnyOf<Renderable, Light, Animator, ClipPlayer, Collider, PhysicsBody, VirtualCamera, MetaViewEntity,
                     SlotContainer, ItemIdContainer, TagsContainer, MetaEntityReference, MetaViewPivotContainer,
                     MetaWeaponSlotComponent, MetaCharacterView, MetaResourceHolderComponent>(component)) {
            component->Destroy();
        }
    }
}

void MetaCharacterView::Setup(IResourceContextManager& resourceContextManager, SceneObject& view,
                              std::shared_ptr<HierarchyLocator> locator, ResourceHolder holder,
                              std::string debugCharacterPath) {
    _resourceContextManager = &resourceContextManager;
    _view = view;
    _locator = std::move(locator);
    _holder = std::move(holder);
    _debugCharacterPath = std::move(debugCharacterPath);
}

void MetaCharacterView::CreateWeapon(Model::SlotNumber weaponSlot, const Model::BlueprintId& weaponBlueprintId) {
    if (_weapons.contains(weaponSlot)) {
        throw LumoException(Format("{0} has a weapon in slot {1} already", _debugCharacterPath, weaponSlot.Number()));
    }
    const auto weaponTemplate = _resourceContextManager->GetAsset<SceneObject>(
        ResourcesPathUtils::MakeWeaponsPath(weaponBlueprintId.Value()), ResourcesContextsMap::Lobby);
    SceneObject& weapon = World().Instantiate(weaponTemplate.Value());
    SceneObjectExtensions::DestroySceneComponentsInChildren(weapon);
    // Recorded before the node lookup, so that after the early return below RemoveWeapon and
    // Dispose still find the template's holder.
    _weapons.emplace(weaponSlot, MountedWeapon{weaponTemplate, weapon});

    // The node's id is the slot number as text: weapon slot 2 looks for the id "2" under the
    // Weapon tag.
    const HierarchyId hierarchyId = HierarchyId::ValueOf(std::to_string(weaponSlot.Number()));
    IHierarchyNode* node = _locator->FindNode(hierarchyId, HierarchyNodeTag::Weapon);
    if (node == nullptr) {
        Log.Error("Not found node. TargetId: {0}, hierarchyId: {1}", _debugCharacterPath, weaponSlot.Number());
        return;
    }
    weapon.SetParent(&node->Transform(), Keep::LocalPose);
    weapon.SetLocalPosition(Vector3::Zero);
    weapon.SetLocalRotation(Quaternion::Identity);
    // The mount settings sit on the weapon's body, where the battle's mounting does not look for them.
    auto* settings = weapon.FindInChildren<WeaponMountSettings>(Inactive::Include);
    if (settings == nullptr) {
        Log.Error("Missing 'WeaponMountSettings' component. Weapon: {0}. Please add component to the weapon",
                  weaponBlueprintId.Value());
    } else {
        settings->ApplySettings();
    }
}

// An empty slot is left as it is, so ReplaceWeapon also works for a slot's first weapon.
void MetaCharacterView::RemoveWeapon(Model::SlotNumber weaponSlot) {
    const auto found = _weapons.find(weaponSlot);
    if (found == _weapons.end()) {
        return;
    }
    // A copy, because erasing the entry destroys the holder and the reference that are still
    // needed below. The model goes before the template it was made from is released.
    const MountedWeapon weapon = found->second;
    _weapons.erase(found);
    if (weapon.object) {
        weapon.object->Destroy();
    }
    _resourceContextManager->ReleaseAssetHolder(weapon.holder);
}

void MetaCharacterView::ReplaceWeapon(Model::SlotNumber weaponSlot, const Model::BlueprintId& weaponBlueprintId) {
    // Removal comes first because CreateWeapon throws on an occupied slot.
    RemoveWeapon(weaponSlot);
    CreateWeapon(weaponSlot, weaponBlueprintId);
}

SceneObject& MetaCharacterView::GetWeapon(Model::SlotNumber slot) const {
    SceneObject* weapon = TryGetWeapon(slot);
    if (weapon == nullptr) {
        throw LumoException(Format("{0} has no weapon in slot {1}", _debugCharacterPath, slot.Number()));
    }
    return *weapon;
}

// Null both for a slot without an entry and for an entry whose object reference is no longer set.
SceneObject* MetaCharacterView::TryGetWeapon(Model::SlotNumber slot) const {
    const auto found = _weapons.find(slot);
    return found != _weapons.end() && found->second.object ? found->second.object.Get() : nullptr;
}

void MetaCharacterView::Dispose() {
    if (_resourceContextManager == nullptr) {
        return;
    }
    _resourceContextManager->ReleaseAssetHolder(std::exchange(_holder, {}));
    // The exchange empties the map before the loop, so a repeated call releases no weapon's holder
    // twice.
    for (const auto& [slot, weapon] : std::exchange(_weapons, {})) {
        _resourceContextManager->ReleaseAssetHolder(weapon.holder);
    }
}

void MetaCharacterView::DisposeAll() {
    // The walk starts at the object this component sits on and so reaches Dispose above; the
    // component can be destroyed only after that.
    DisposeComponents(Object());
    Destroy();
}

MetaCharacterModelBuilder::MetaCharacterModelBuilder(CharacterBuilderFactory& factory,
                                                     IResourceContextManager& resourceContextManager,
                                                     IPlayerManagerHighLevel& playerManager, SceneWorld& world)
    : _factory(factory), _resourceContextManager(resourceContextManager), _playerManager(playerManager), _world(world) {
}

// Puts a builder back to its defaults, so that the next borrower inherits no parent, pose or
// weapons. The description stays null until the factory sets one.
void MetaCharacterModelBuilder::Reset() {
    _description = nullptr;
    _weapons = {};
    _parent = nullptr;
    _initialPosition = Vector3::Zero;
    _initialRotation = Quaternion::Identity;
}

IMetaCharacterModelBuilder& MetaCharacterModelBuilder::SetParent(SceneObject* parent) {
    _parent = parent;
    return *this;
}

IMetaCharacterModelBuilder& MetaCharacterModelBuilder::SetInitialPos(Vector3 initialPosition) {
    _initialPosition = initialPosition;
    return *this;
}

IMetaCharacterModelBuilder& MetaCharacterModelBuilder::SetInitialRotation(Quaternion initialRotation) {
    _initialRotation = initialRotation;
    return *this;
}

IMetaCharacterModelBuilder& MetaCharacterModelBuilder::AddDefaultWeapons() {
    WeaponList weapons;
    for (const Model::CharacterWeaponSlot& slot : _description->WeaponSlotsForEquipment) {
        weapons.emplace_back(slot.Number, slot.DefaultWeaponId);
    }
    _weapons = std::move(weapons);
    return *this;
}

IMetaCharacterModelBuilder& MetaCharacterModelBuilder::AddCurrentWeapons(const Engine::ItemId& characterItem) {
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    WeaponList weapons;
    // Equipped weapons are referenced by the player's item ids, but CreateWeapon makes its path
    // from a blueprint id, so each one is looked up among the player's weapons. The caller must
    // pass an item that fits the description, as the two are not compared.
    for (const Model::CharacterWeaponRef& weapon : player.Characters.GetCharacter(characterItem).GetEquippedWeapons()) {
        weapons.emplace_back(weapon.Slot, player.Weapons.GetWeapon(weapon.WeaponId).Description().Id);
    }
    _weapons = std::move(weapons);
    return *this;
}

IMetaCharacterModelBuilder& MetaCharacterModelBuilder::AddWeapons(WeaponList weapons) {
    _weapons = std::move(weapons);
    return *this;
}

MetaCharacterView& MetaCharacterModelBuilder::Build() {
    // An empty list is still a choice and builds a robot without weapons; this stops a build for
    // which no list was set.
    if (!_weapons) {
        throw LumoException(Format("No weapons were chosen for {0}", _description->Id.Value()));
    }
    std::string path = ResourcesPathUtils::MakeMetaCharacterPath(_description->Id.Value());
    const auto characterTemplate = _resourceContextManager.GetAsset<SceneObject>(path, ResourcesContextsMap::Lobby);
    SceneObject& object = _world.Instantiate(characterTemplate.Value(), _parent);
    // Stripping comes before the weapons are mounted, because WeaponMountSettings is not on the
    // kept list and CreateWeapon needs it.
    StripBattleComponents(object);
    object.SetLocalPosition(_initialPosition);
    object.SetLocalRotation(_initialRotation);
    auto& view = object.Add<MetaCharacterView>();
    view.Setup(_resourceContextManager, object, HierarchyLocator::CreateFrom(object), characterTemplate,
               std::move(path));
    // A list that names a slot twice makes CreateWeapon throw on the second entry.
    for (const auto& [slot, weapon] : *_weapons) {
        view.CreateWeapon(slot, weapon);
    }
    // Comes last because Return resets the builder, and with it the list that the loop walks.
    _factory.Return(*this);
    return view;
}

IMetaCharacterModelBuilder&
CharacterBuilderFactory::CreateCharacterBuilder(const Model::CharacterDescription& description) {
    MetaCharacterModelBuilder* builder = nullptr;
    // _all owns the builders and _pool lists the free ones; unique_ptr keeps their addresses valid
    // while _all grows. Two builds open at once make two builders, and a later build reuses the
    // one returned last.
    if (_pool.empty()) {
        builder = _all.emplace_back(std::make_unique<MetaCharacterModelBuilder>(*this, _resourceContextManager,
                                                                                _playerManager, _world))
                      .get();
    } else {
        builder = _pool.back();
        _pool.pop_back();
    }
    builder->SetDescription(description);
    return *builder;
}

// Build calls this itself, so callers must not return a builder that has built: a second return
// would put it in the pool twice and lend it to two borrowers.
void CharacterBuilderFactory::Return(IMetaCharacterModelBuilder& builder) {
    auto* ours = dynamic_cast<MetaCharacterModelBuilder*>(&builder);
    if (ours == nullptr) {
        throw LumoException(Format("Got unsupported character builder type: {0}", ShortNameOf(typeid(builder))));
    }
    ours->Reset();
    _pool.push_back(ours);
}

} // namespace Qel::Lumo::Client
