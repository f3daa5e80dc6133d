#pragma once

#include <map>
#include <memory>
#include <vector>

#include "client/core/utils/lifetime_hooks.h"
#include "meta_model/items/descriptions.h"
#include "meta_model/items/slot_number.h"
#include "platform/scene/scene_component.h"
#include "shared/foundation/resources.h"
#include "shared/views/hierarchy.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;
class CharacterBuilderFactory;

/// A robot shown in the lobby, with the weapon models on its slots. It owns the templates that it was made from.
class MetaCharacterView final : public SceneComponent, public IDisposable {
public:
    void Setup(IResourceContextManager& resourceContextManager, SceneObject& view,
               std::shared_ptr<HierarchyLocator> locator, ResourceHolder holder, std::string debugCharacterPath);

    SceneObject& View() const { return *_view; }

    /// Mounts the weapon's model on the slot's node; the slot must have none.
    void CreateWeapon(Model::SlotNumber weaponSlot, const Model::BlueprintId& weaponBlueprintId);
    void RemoveWeapon(Model::SlotNumber weaponSlot);
    void ReplaceWeapon(Model::SlotNumber weaponSlot, const Model::BlueprintId& weaponBlueprintId);
    /// The slot must have a weapon.
    SceneObject& GetWeapon(Model::SlotNumber slot) const;
    SceneObject* TryGetWeapon(Model::SlotNumber slot) const;

    /// Gives the templates back; the objects go with the robot.
    void Dispose() override;
    /// Disposes every disposable component of the robot, this one included, and removes this one.
    void DisposeAll();

private:
    struct MountedWeapon {
        ResourceHolder holder;
        Ref<SceneObject> object;
    };

    IResourceContextManager* _resourceContextManager = nullptr;
    Ref<SceneObject> _view;
    std::map<Model::SlotNumber, MountedWeapon> _weapons;
    ResourceHolder _holder;
    std::shared_ptr<HierarchyLocator> _locator;
    std::string _debugCharacterPath;
};

/// Builds one robot for the lobby. Taken from the factory, it goes back to it when it has built.
class IMetaCharacterModelBuilder {
public:
    using WeaponList = std::vector<std::pair<Model::SlotNumber, Model::BlueprintId>>;

    virtual ~IMetaCharacterModelBuilder() = default;
    virtual IMetaCharacterModelBuilder& SetParent(SceneObject* parent) = 0;
    virtual IMetaCharacterModelBuilder& SetInitialPos(Vector3 initialPosition) = 0;
    virtual IMetaCharacterModelBuilder& SetInitialRotation(Quaternion initialRotation) = 0;
    /// Each of the three replaces the weapons chosen before.
    virtual IMetaCharacterModelBuilder& AddDefaultWeapons() = 0;
    virtual IMetaCharacterModelBuilder& AddCurrentWeapons(const Engine::ItemId& characterItem) = 0;
    virtual IMetaCharacterModelBuilder& AddWeapons(WeaponList weapons) = 0;
    /// Needs a weapon list.
    virtual MetaCharacterView& Build() = 0;
};

class ICharacterBuilderFactory {
public:
    virtual ~ICharacterBuilderFactory() = default;
    /// The description must outlive the build.
    virtual IMetaCharacterModelBuilder& CreateCharacterBuilder(const Model::CharacterDescription& description) = 0;
    virtual void Return(IMetaCharacterModelBuilder& builder) = 0;
};

class MetaCharacterModelBuilder final : public IMetaCharacterModelBuilder {
public:
    MetaCharacterModelBuilder(CharacterBuilderFactory& factory, IResourceContextManager& resourceContextManager,
                              IPlayerManagerHighLevel& playerManager, SceneWorld& world);

    void SetDescription(const Model::CharacterDescription& description) { _description = &description; }
    void Reset();

    IMetaCharacterModelBuilder& SetParent(SceneObject* parent) override;
    IMetaCharacterModelBuilder& SetInitialPos(Vector3 initialPosition) override;
    IMetaCharacterModelBuilder& SetInitialRotation(Quaternion initialRotation) override;
    IMetaCharacterModelBuilder& AddDefaultWeapons() override;
    IMetaCharacterModelBuilder& AddCurrentWeapons(const Engine::ItemId& characterItem) override;
    IMetaCharacterModelBuilder& AddWeapons(WeaponList weapons) override;
    MetaCharacterView& Build() override;

private:
    CharacterBuilderFactory& _factory;
    IResourceContextManager& _resourceContextManager;
    IPlayerManagerHighLevel& _playerManager;
    SceneWorld& _world;
    const Model::CharacterDescription* _description = nullptr;
    Maybe<WeaponList> _weapons;
    SceneObject* _parent = nullptr;
    Vector3 _initialPosition;
    Quaternion _initialRotation = Quaternion::Identity;
};

/// Lends builders out of a pool, which grows to the number of builds at once and no further.
class CharacterBuilderFactory final : public ICharacterBuilderFactory {
public:
    CharacterBuilderFactory(IResourceContextManager& resourceContextManager, IPlayerManagerHighLevel& playerManager,
                            SceneWorld& world)
        : _resourceContextManager(resourceContextManager), _playerManager(playerManager), _world(world) {}

    IMetaCharacterModelBuilder& CreateCharacterBuilder(const Model::CharacterDescription& description) override;
    /// Only builders of this factory's kind.
    void Return(IMetaCharacterModelBuilder& builder) override;

private:
    IResourceContextManager& _resourceContextManager;
    IPlayerManagerHighLevel& _playerManager;
    SceneWorld& _world;
    std::vector<std::unique_ptr<MetaCharacterModelBuilder>> _all;
    std::vector<MetaCharacterModelBuilder*> _pool;
};

/// Takes the battle's parts off a lobby model, keeping what draws, animates, is picked or names a place.
void StripBattleComponents(SceneObject& object);

} // namespace Qel::Lumo::Client
