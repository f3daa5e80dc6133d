#pragma once

#include <typeinfo>
#include <vector>

#include "base/maybe.h"
#include "client/core/observables/notifier_property.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/faction.h"
#include "meta_model/items/slot_number.h"
#include "platform/graphics/virtual_camera.h"

namespace Qel::Lumo::Client {

struct GameSettings;
class UpgradeSceneReferences;

/// What the hangar's upgrade screens are opened with: the item, and the hangar state to come back to.
struct HangarUpgradeRequest {
    const std::type_info* PreviousStateType = nullptr;
    Engine::ItemId ItemId;
};

/// The hangar machine's upgrade states, as the hangar registers them; each takes a `HangarUpgradeRequest`. The
/// other hangar states reach them through these alone, and offer no upgrade while one is unset.
struct HangarUpgradeStates {
    const std::type_info* Character = nullptr;
    const std::type_info* Weapon = nullptr;
};

/// What the hangar works on, carried from one of its states to the next for as long as the lobby lasts, and the
/// state in which its next entry starts.
class HangarModel {
public:
    Maybe<Model::SlotNumber> SelectedCharacterSlot;
    Maybe<Engine::ItemId> SelectedCharacterId;
    Maybe<Model::SlotNumber> SelectedWeaponSlot;
    Maybe<Engine::ItemId> SelectedWeaponId;
    int SelectedWeaponWeight = 0;
    /// Read once, by the next entry of the hangar, which clears it.
    const std::type_info* InitialState = nullptr;
    /// Set by each entry of the hangar.
    HangarUpgradeStates UpgradeStates;

    void ChangeSelectedCharacter(Model::SlotNumber slotNumber, Engine::ItemId characterId) {
        SelectedCharacterSlot = slotNumber;
        SelectedCharacterId = std::move(characterId);
    }
    void ChangeSelectedCharacterSlot(Model::SlotNumber slotNumber) {
        SelectedCharacterSlot = slotNumber;
        SelectedCharacterId = {};
    }
    void ChangeSelectedWeapon(Model::SlotNumber slotNumber, Engine::ItemId weaponId, int weight) {
        SelectedWeaponSlot = slotNumber;
        SelectedWeaponId = std::move(weaponId);
        SelectedWeaponWeight = weight;
    }
    /// The weight stays.
    void ClearSelectedWeapon() {
        SelectedWeaponSlot = {};
        SelectedWeaponId = {};
    }
    template <class TState>
    void SetupInitialState() {
        InitialState = &typeid(TState);
    }
    void ClearInitialState() { InitialState = nullptr; }
};

/// Where one drop-team slot's robot stands, and the camera that frames it.
struct HangarCharacterPlacement {
    Ref<SceneObject> pivot;
    Ref<VirtualCamera> overviewCamera;

    void Describe(Fields& fields);
};

/// A scene object that the hangar switches as it is entered and left.
struct SceneReferenceSceneObjectConfig {
    Ref<SceneObject> target;
    bool enterState = true;
    bool exitState = false;

    void Describe(Fields& fields);
};

/// The hangar scene's camera of the drop team, its robots' places, and what it switches on and off.
class HangarSceneReferences final : public SceneComponent {
public:
    Ref<VirtualCamera> virtualCamera;
    std::vector<HangarCharacterPlacement> characterPlacements;

    const std::vector<SceneReferenceSceneObjectConfig>& ActiveSceneObjectsList() const {
        return activeSceneObjectsList;
    }
    /// The placement that the game settings' `hangarSlotsOrder` gives the slot. Throws for a slot without one.
    const HangarCharacterPlacement& GetPlacementForSlot(Model::SlotNumber slot, const GameSettings& settings) const;
    /// Switches each listed object to its enter or its exit state, in list order.
    void ChangeActiveSceneObjects(bool isActive) const;

    void Describe(Fields& fields) override;

    std::vector<SceneReferenceSceneObjectConfig> activeSceneObjectsList;
};

/// Finds the lobby scenes' references once they are loaded.
class ISceneReferencesManager {
public:
    virtual ~ISceneReferencesManager() = default;
    /// Null when the loaded scenes have none.
    virtual HangarSceneReferences* HangarSceneReference() const = 0;
    virtual UpgradeSceneReferences* UpgradeSceneReference() const = 0;
    virtual void Rebuild() = 0;
};

class SceneReferencesManager final : public ISceneReferencesManager {
public:
    explicit SceneReferencesManager(SceneWorld& world) : _world(world) {}

    HangarSceneReferences* HangarSceneReference() const override { return _hangar.Get(); }
    UpgradeSceneReferences* UpgradeSceneReference() const override { return _upgrade.Get(); }
    void Rebuild() override;

private:
    SceneWorld& _world;
    Ref<HangarSceneReferences> _hangar;
    Ref<UpgradeSceneReferences> _upgrade;
};

/// The faction that the guidance requires for the next battle, if any; the first battle check reads it.
class GoToBattleRequirements {
public:
    NotifierProperty<Maybe<Model::Faction>> RequiredFaction;
};

} // namespace Qel::Lumo::Client
