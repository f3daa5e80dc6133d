/*
 * Keeps the 3D objects standing on the hangar's slots and picks the one under the mouse. The
 * shared state is a map from slot to entity: showing something on a slot removes the old object,
 * creates a robot or a marker, and passes it to SetupEntity, which places, records and announces
 * it. Removal is announced as well, so listeners can follow the map by events. The weapon methods
 * reach their robot through the same map, while the picking group works without it, casting a ray
 * against its own layer.
 */
#include "client/lobby/hangar/hangar_view_controller.h"

#include <algorithm>

#include "base/format.h"
#include "client/core/settings/game_settings.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/hangar/meta_character_view.h"
#include "client/scene/camera_manager.h"
#include "client/scene/outline_target_system.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Client {
namespace {

constexpr const char* AvailableSlot = "available_slot";
constexpr const char* NotAvailableSlot = "not_available_slot";
constexpr int SelectedWeaponLayer = 24;

// Returns pointers to the slots rather than copies, so entries can be compared by address; the
// callers use the list only within one call. Sorting by Index is what gives "first locked slot"
// its meaning.
std::vector<const Model::PlayerDropTeamSlot*> SortedSlots(const Model::LumoPlayer& player, Model::Faction faction) {
    std::vector<const Model::PlayerDropTeamSlot*> slots;
    for (const Model::PlayerDropTeamSlot& slot : player.DropTeams.GetSlots(faction)) {
        slots.push_back(&slot);
    }
    std::ranges::stable_sort(slots, {}, &Model::PlayerDropTeamSlot::Index);
    return slots;
}

} // namespace

HangarViewController::HangarViewController(ICharacterBuilderFactory& characterBuilderFactory,
                                           IResourceContextManager& resourceContextManager,
                                           ISceneReferencesManager& sceneReferencesManager,
                                           const GameSettings& gameSettings, SceneWorld& world)
    : _characterBuilderFactory(characterBuilderFactory), _resourceContextManager(resourceContextManager),
      _sceneReferencesManager(sceneReferencesManager), _gameSettings(gameSettings), _world(world) {}

void HangarViewController::CreateDropTeam(const Model::LumoPlayer& playerState, Model::Faction faction) {
    // Collected first because RemoveEntityFromSlot erases from the map, which would invalidate the
    // iterator of a loop running over it.
    std::vector<Model::SlotNumber> shown;
    for (const auto& [slot, entity] : _viewEntities) {
        shown.push_back(slot);
    }
    for (const Model::SlotNumber slot : shown) {
        RemoveEntityFromSlot(slot);
    }
    const auto slots = SortedSlots(playerState, faction);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        InnerUpdateSlot(playerState, slots, i);
    }
}

// Passes on the whole sorted list, since the marker of a locked slot depends on the others. Only
// this slot is redrawn: when unlocking it makes the next slot the first locked one, that slot
// needs its own call.
void HangarViewController::UpdateSlot(const Model::LumoPlayer& playerState, Model::Faction faction,
                                      Model::SlotNumber slot) {
    const auto slots = SortedSlots(playerState, faction);
    const auto found = std::ranges::find(slots, slot.Index(), &Model::PlayerDropTeamSlot::Index);
    if (found == slots.end()) {
        throw LumoException(Format("The drop team of {0} has no slot {1}", faction.Name(), slot.Number()));
    }
    InnerUpdateSlot(playerState, slots, static_cast<std::size_t>(found - slots.begin()));
}

void HangarViewController::InnerUpdateSlot(const Model::LumoPlayer& playerState,
                                           const std::vector<const Model::PlayerDropTeamSlot*>& sortedSlots,
                                           std::size_t position) {
    const Model::PlayerDropTeamSlot& slot = *sortedSlots[position];
    const Model::SlotNumber number = Model::SlotNumber::FromIndex(slot.Index());
    if (_viewEntities.contains(number)) {
        RemoveEntityFromSlot(number);
    }
    // Only asked, never unlocked: the unlocker needs a writable player for that alone.
    const Model::LumoUnlocker unlocker(const_cast<Model::LumoPlayer&>(playerState));
    if (slot.IsLocked(unlocker)) {
        // This slot is itself locked, so the search finds at least one and the result can be
        // dereferenced. With slots 0 to 4 of which 3 and 4 are locked, slot 3 gets available_slot
        // and slot 4 gets not_available_slot.
        const auto firstLocked = std::ranges::find_if(
            sortedSlots, [&](const Model::PlayerDropTeamSlot* other) { return other->IsLocked(unlocker); });
        ShowMarker(number, *firstLocked == &slot ? AvailableSlot : NotAvailableSlot);
    } else if (const Maybe<Engine::ItemId> character = slot.TryGetEquipment()) {
        ReplaceCharacterAtSlot(number, playerState.Characters.GetCharacter(*character));
    } else {
        // An unlocked slot without a robot shares its marker with the first locked one.
        ShowMarker(number, AvailableSlot);
    }
}

void HangarViewController::ShowMarker(Model::SlotNumber slot, const char* markerName) {
    if (_viewEntities.contains(slot)) {
        RemoveEntityFromSlot(slot);
    }
    const auto marker =
        _resourceContextManager.GetAsset<SceneObject>(std::string("hangar/") + markerName, ResourcesContextsMap::Lobby);
    SceneObject& object = _world.Instantiate(marker.Value());
    // The object carries the handle to its own asset, because nothing else here remembers it.
    auto& holder = object.Add<MetaResourceHolderComponent>();
    holder.Setup(_resourceContextManager);
    holder.AddHolder(marker);
    // A marker stands for no item, so it is recorded with id 0.
    SetupEntity(slot, object, Engine::ItemId::ValueOf(0));
}

// The old object goes before the new one is built, so listeners hear of the removal before the
// creation.
void HangarViewController::ReplaceCharacterAtSlot(Model::SlotNumber slot, const Model::Character& character) {
    if (_viewEntities.contains(slot)) {
        RemoveEntityFromSlot(slot);
    }
    MetaCharacterView& view = _characterBuilderFactory.CreateCharacterBuilder(character.Description())
                                  .AddCurrentWeapons(character.Id())
                                  .Build();
    SetupEntity(slot, view.View(), character.Id());
}

// Shows a robot from its description alone. There is no character to take an item id from, so the
// description's id is converted into one, and the weapons are the default set.
void HangarViewController::ReplaceCharacterAtSlot(Model::SlotNumber slot,
                                                  const Model::CharacterDescription& characterDescription) {
    if (_viewEntities.contains(slot)) {
        RemoveEntityFromSlot(slot);
    }
    const Engine::ItemId itemId = Engine::ItemId::ValueOf(characterDescription.Id.Value());
    MetaCharacterView& view =
        _characterBuilderFactory.CreateCharacterBuilder(characterDescription).AddDefaultWeapons().Build();
    SetupEntity(slot, view.View(), itemId);
}

// Expects SlotContainer, MetaViewEntity and ItemIdContainer on the object, as it fetches them
// without a test. The event goes out last, so a listener sees the entity in place, with its ids
// set and already in the map.
void HangarViewController::SetupEntity(Model::SlotNumber slot, SceneObject& object, const Engine::ItemId& itemId) {
    HangarSceneReferences* references = _sceneReferencesManager.HangarSceneReference();
    if (references == nullptr) {
        throw LumoException("The hangar scene has no references");
    }
    const HangarCharacterPlacement& placement = references->GetPlacementForSlot(slot, _gameSettings);
    object.SetPositionAndRotation(placement.pivot->Position(), placement.pivot->Rotation());
    object.Get<SlotContainer>().Slot = slot;
    auto& entity = object.Get<MetaViewEntity>();
    entity.Id = itemId;
    object.Get<ItemIdContainer>().Id = itemId;
    _viewEntities[slot] = entity;
    _onCreateEntity.Dispatch(this, {slot, &entity});
}

// The order matters. Components are disposed first, then the map entry goes, then listeners are
// told, and the object is destroyed last. A listener asking for the slot thus finds it empty, yet
// the entity it receives still exists. An entry whose entity has already died is erased without an
// event, and an empty slot is ignored.
void HangarViewController::RemoveEntityFromSlot(Model::SlotNumber slot) {
    const auto found = _viewEntities.find(slot);
    if (found == _viewEntities.end()) {
        return;
    }
    MetaViewEntity* entity = found->second.Get();
    if (entity != nullptr) {
        DisposeComponents(entity->Object());
    }
    _viewEntities.erase(found);
    if (entity != nullptr) {
        _onRemoveEntity.Dispatch(this, {slot, entity});
        entity->Object().Destroy();
    }
}

// Throws for a slot with no entry and also for an entry whose entity has died, since the map isn't
// told when an object is destroyed elsewhere.
MetaViewEntity& HangarViewController::GetViewEntityBySlot(Model::SlotNumber slot) const {
    const auto found = _viewEntities.find(slot);
    if (found == _viewEntities.end() || !found->second) {
        throw LumoException(Format("The hangar shows nothing on slot {0}", slot.Number()));
    }
    return *found->second;
}

// Markers are entities too, so a filled slot doesn't prove that there is a robot; hence the second
// check.
MetaCharacterView& HangarViewController::CharacterViewAt(Model::SlotNumber slot) const {
    auto* view = GetViewEntityBySlot(slot).Object().Find<MetaCharacterView>();
    if (view == nullptr) {
        throw LumoException(Format("Slot {0} of the hangar shows no robot", slot.Number()));
    }
    return *view;
}

// Unlike the other weapon methods this one doesn't throw: on an empty slot or a marker there is no
// weapon to remove.
void HangarViewController::RemoveWeaponAtAtSlot(Model::SlotNumber slot, Model::SlotNumber weaponSlot) {
    const auto found = _viewEntities.find(slot);
    if (found == _viewEntities.end() || !found->second) {
        return;
    }
    if (auto* view = found->second->Object().Find<MetaCharacterView>()) {
        view->RemoveWeapon(weaponSlot);
    }
}

void HangarViewController::ReplaceWeaponAtSlot(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot,
                                               const Model::BlueprintId& newWeaponDescriptionId) {
    CharacterViewAt(characterSlot).ReplaceWeapon(weaponSlot, newWeaponDescriptionId);
}

// Entries whose entity has died are left out. The pointers stay valid only until their slot is
// next cleared or replaced.
std::vector<IHangarViewService::Entry> HangarViewController::Entities() const {
    std::vector<Entry> entries;
    for (const auto& [slot, entity] : _viewEntities) {
        if (entity) {
            entries.emplace_back(slot, entity.Get());
        }
    }
    return entries;
}

void HangarViewController::ChangeSelectWeapon(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot,
                                              bool selected) {
    MetaCharacterView& view = CharacterViewAt(characterSlot);
    // Deselecting puts the weapon back on the default layer. A missing weapon is passed over,
    // whereas a missing robot has already thrown above.
    if (SceneObject* weapon = view.TryGetWeapon(weaponSlot)) {
        GameLayers::SetLayer(*weapon, selected ? SelectedWeaponLayer : GameLayers::Default, true);
    }
    // Loaded on first use and kept until Dispose, so repeated selections don't request it again.
    if (!_targetSelectorHolder) {
        _targetSelectorHolder = _resourceContextManager.GetAsset<TargetSelectorSettings>(
            TargetSelectorSettings::Path, ResourcesContextsMap::CommonUi);
    }
    _targetSelectorHolder.Value().SetHangarSelectedWeaponColor();
}

// False means that the robot has no weapon there; a slot without a robot throws instead.
bool HangarViewController::CheckHasWeaponOnCharacterSlot(Model::SlotNumber characterSlot,
                                                         Model::SlotNumber weaponSlot) {
    return CharacterViewAt(characterSlot).TryGetWeapon(weaponSlot) != nullptr;
}

// Clears the slots through RemoveEntityFromSlot, so listeners get their removal events at teardown
// too.
void HangarViewController::Dispose() {
    std::vector<Model::SlotNumber> shown;
    for (const auto& [slot, entity] : _viewEntities) {
        shown.push_back(slot);
    }
    for (const Model::SlotNumber slot : shown) {
        RemoveEntityFromSlot(slot);
    }
    if (_targetSelectorHolder) {
        _resourceContextManager.ReleaseAssetHolder(std::exchange(_targetSelectorHolder, {}));
    }
}

// The mask holds just the given layer, so objects on other layers neither match nor block the ray.
InteractableGroup::InteractableGroup(SceneWorld& world, IMetaCameraManager& cameraManager, int layer)
    : _world(world), _cameraManager(cameraManager), _layer(layer), _castMask(LayerMask::Of(layer)) {}

// True only if the nearest hit belongs to an entity with the tag. The outputs are reset first, but
// false doesn't mean they are empty: a hit without a reference fills hit, and an entity lacking
// the tag fills both. Callers must go by the return value.
bool InteractableGroup::GetSelectedEntity(std::string_view tag, Maybe<CastHit>& hit, MetaViewEntity*& entity) {
    hit = {};
    entity = nullptr;
    if (!_isActive) {
        return false;
    }
    const Ray ray = _cameraManager.Camera().Camera().ScreenToRay(_world.Get<Input>().MousePosition());
    const int count = _world.Get<PhysicsWorld>().CastAll(
        {ray.origin, ray.direction, CastDistance, 0, _castMask, Triggers::Hit}, _hitsArray);
    if (count == 0) {
        return false;
    }
    // Nearest first; of equal distances the first reported wins.
    const CastHit* nearest = &_hitsArray[0];
    // Only the first count entries belong to this cast. Distances 7, 3 and 3 pick index 1, because
    // the comparison is strict.
    for (int i = 1; i < count; ++i) {
        if (_hitsArray[static_cast<std::size_t>(i)].distance < nearest->distance) {
            nearest = &_hitsArray[static_cast<std::size_t>(i)];
        }
    }
    hit = *nearest;
    if (!nearest->collider) {
        return false;
    }
    // The collider may sit on a child of the object that holds the reference, so the search climbs
    // through the parents, inactive ones included.
    auto* reference = nearest->collider->Object().FindInParents<MetaEntityReference>(Inactive::Include);
    if (reference == nullptr) {
        return false;
    }
    // No reference at all just means that something else was hit; a reference without an owner is
    // a broken setup and throws.
    if (!reference->owner) {
        throw LumoException(Format("The pick on layer {0} hit {1}, whose reference names no object", _layer,
                                   nearest->collider->Object().Name()));
    }
    entity = reference->owner.Get();
    // Farther hits aren't tried, so a nearer entity without the tag hides a matching one behind
    // it.
    const auto* tags = entity->Object().Find<TagsContainer>();
    return tags != nullptr && tags->Contains(tag);
}

} // namespace Qel::Lumo::Client
