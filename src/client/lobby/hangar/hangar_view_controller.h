#pragma once

#include <array>
#include <map>

#include "client/core/events/game_event.h"
#include "client/core/utils/lifetime_hooks.h"
#include "client/lobby/hangar/meta_view_components.h"
#include "meta_model/items/faction.h"
#include "platform/physics/physics_world.h"

namespace Qel::Lumo::Meta::Model {
class Character;
class LumoPlayer;
class PlayerDropTeamSlot;
struct CharacterDescription;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Client {

class ICharacterBuilderFactory;
class IMetaCameraManager;
class ISceneReferencesManager;
class MetaCharacterView;
struct GameSettings;
struct TargetSelectorSettings;

/// An object of the hangar, and the slot it stands on.
struct HangarEntityEventArgs {
    Model::SlotNumber Slot;
    MetaViewEntity* Entity = nullptr;
};

/// The drop team of one faction, standing in the hangar: a robot on each slot that holds one, a marker on the others.
/// Each object is announced once when it is made and once when it goes.
class IHangarViewService {
public:
    using Entry = std::pair<Model::SlotNumber, MetaViewEntity*>;

    virtual ~IHangarViewService() = default;

    virtual GameEvent<HangarEntityEventArgs>& OnCreateEntity() = 0;
    virtual GameEvent<HangarEntityEventArgs>& OnRemoveEntity() = 0;
    virtual void CreateDropTeam(const Model::LumoPlayer& playerState, Model::Faction faction) = 0;
    /// With its equipped weapons.
    virtual void ReplaceCharacterAtSlot(Model::SlotNumber slot, const Model::Character& character) = 0;
    /// With its default weapons.
    virtual void ReplaceCharacterAtSlot(Model::SlotNumber slot,
                                        const Model::CharacterDescription& characterDescription) = 0;
    /// Nothing for a slot that shows no robot.
    virtual void RemoveWeaponAtAtSlot(Model::SlotNumber slot, Model::SlotNumber weaponSlot) = 0;
    /// Throws for a slot with nothing on it.
    virtual MetaViewEntity& GetViewEntityBySlot(Model::SlotNumber slot) const = 0;
    virtual void ReplaceWeaponAtSlot(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot,
                                     const Model::BlueprintId& newWeaponDescriptionId) = 0;
    /// In slot order. The objects must not change while the list is walked.
    virtual std::vector<Entry> Entities() const = 0;
    virtual void ChangeSelectWeapon(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot, bool selected) = 0;
    virtual bool CheckHasWeaponOnCharacterSlot(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot) = 0;
    virtual void UpdateSlot(const Model::LumoPlayer& playerState, Model::Faction faction, Model::SlotNumber slot) = 0;
};

class HangarViewController final : public IHangarViewService, public IDisposable {
public:
    HangarViewController(ICharacterBuilderFactory& characterBuilderFactory,
                         IResourceContextManager& resourceContextManager,
                         ISceneReferencesManager& sceneReferencesManager, const GameSettings& gameSettings,
                         SceneWorld& world);

    GameEvent<HangarEntityEventArgs>& OnCreateEntity() override { return _onCreateEntity; }
    GameEvent<HangarEntityEventArgs>& OnRemoveEntity() override { return _onRemoveEntity; }
    void CreateDropTeam(const Model::LumoPlayer& playerState, Model::Faction faction) override;
    void ReplaceCharacterAtSlot(Model::SlotNumber slot, const Model::Character& character) override;
    void ReplaceCharacterAtSlot(Model::SlotNumber slot,
                                const Model::CharacterDescription& characterDescription) override;
    void RemoveWeaponAtAtSlot(Model::SlotNumber slot, Model::SlotNumber weaponSlot) override;
    MetaViewEntity& GetViewEntityBySlot(Model::SlotNumber slot) const override;
    void ReplaceWeaponAtSlot(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot,
                             const Model::BlueprintId& newWeaponDescriptionId) override;
    std::vector<Entry> Entities() const override;
    void ChangeSelectWeapon(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot, bool selected) override;
    bool CheckHasWeaponOnCharacterSlot(Model::SlotNumber characterSlot, Model::SlotNumber weaponSlot) override;
    void UpdateSlot(const Model::LumoPlayer& playerState, Model::Faction faction, Model::SlotNumber slot) override;
    void Dispose() override;

private:
    void InnerUpdateSlot(const Model::LumoPlayer& playerState,
                         const std::vector<const Model::PlayerDropTeamSlot*>& sortedSlots, std::size_t position);
    void ShowMarker(Model::SlotNumber slot, const char* markerName);
    void SetupEntity(Model::SlotNumber slot, SceneObject& object, const Engine::ItemId& itemId);
    void RemoveEntityFromSlot(Model::SlotNumber slot);
    MetaCharacterView& CharacterViewAt(Model::SlotNumber slot) const;

    ICharacterBuilderFactory& _characterBuilderFactory;
    IResourceContextManager& _resourceContextManager;
    ISceneReferencesManager& _sceneReferencesManager;
    const GameSettings& _gameSettings;
    SceneWorld& _world;
    std::map<Model::SlotNumber, Ref<MetaViewEntity>> _viewEntities;
    ResourceRequestHandle<TargetSelectorSettings> _targetSelectorHolder;
    GameEvent<HangarEntityEventArgs> _onCreateEntity;
    GameEvent<HangarEntityEventArgs> _onRemoveEntity;
};

/// Finds the hangar object under the pointer: the nearest hit of a ray from the lobby's camera on one layer.
class InteractableGroup {
public:
    static constexpr float CastDistance = 1000;
    static constexpr int MaxHits = 10;

    InteractableGroup(SceneWorld& world, IMetaCameraManager& cameraManager, int layer);

    /// `entity` is also given when the object lacks the tag. Never true while the group is inactive.
    bool GetSelectedEntity(std::string_view tag, Maybe<CastHit>& hit, MetaViewEntity*& entity);
    void ChangeActive(bool isActive) { _isActive = isActive; }

private:
    SceneWorld& _world;
    IMetaCameraManager& _cameraManager;
    int _layer;
    LayerMask _castMask;
    std::array<CastHit, MaxHits> _hitsArray;
    bool _isActive = true;
};

} // namespace Qel::Lumo::Client
