#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/core/utils/lifetime_hooks.h"
#include "meta_engine/model/keys.h"
#include "meta_model/economy/requirements.h"
#include "meta_model/items/slot_number.h"
#include "platform/scene/scene_component.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

class MetaWeaponSlotComponent;

/// The tags by which the hangar picks its objects.
namespace MetaConstants::ViewTags {
inline constexpr const char* Character = "character";
inline constexpr const char* Slot = "slot";
} // namespace MetaConstants::ViewTags

/// The root of an object that the hangar shows: a robot, or the marker of an empty or locked slot.
class MetaViewEntity final : public SceneComponent {
public:
    /// The item shown; 0 for a slot marker. Set when the object is placed.
    Engine::ItemId Id;
};

/// The drop-team slot on which an object stands. Set when it is placed.
class SlotContainer final : public SceneComponent {
public:
    Model::SlotNumber Slot;
};

/// The shown item's id, for whoever picks the object.
class ItemIdContainer final : public SceneComponent {
public:
    Engine::ItemId Id;
};

/// What a pick may ask of an object: "character" on robots, "slot" on slot markers.
class TagsContainer final : public SceneComponent {
public:
    std::vector<std::string> tags;

    bool Contains(std::string_view tag) const;
    void Describe(Fields& fields) override { fields("tags", tags); }
};

/// Sits beside a collider that picks may hit, and names the object that it belongs to.
class MetaEntityReference final : public SceneComponent {
public:
    Ref<MetaViewEntity> owner;

    void Describe(Fields& fields) override { fields("owner", owner); }
};

/// A named point of a hangar object; the slot titles hang over the one named "titlePivot".
class MetaViewPivotContainer final : public SceneComponent {
public:
    std::string id;
    Ref<SceneObject> pivot;

    const std::string& ID() const { return id; }
    void Describe(Fields& fields) override;
};

/// Keeps the templates of an object that is not a robot loaded for as long as the object lives.
class MetaResourceHolderComponent final : public SceneComponent, public IDisposable {
public:
    void Setup(IResourceContextManager& resourceContextManager) { _resourceContextManager = &resourceContextManager; }
    /// Refuses a second holder with the same id.
    void AddHolder(const ResourceHolder& holder);
    void Dispose() override;

private:
    std::map<int, ResourceHolder> _holders;
    IResourceContextManager* _resourceContextManager = nullptr;
};

/// Small lookups over hangar objects.
namespace MetaViewExtensions {
/// Levels are stored from 0 and shown from 1.
int LevelView(int level);
int LevelView(const Model::AccountLevelRequirement& requirement);
int LevelView(const Model::FactionLevelRequirement& requirement);

MetaWeaponSlotComponent* TryGetWeaponSlot(const MetaViewEntity& viewEntity, Model::SlotNumber slot);
/// Null when none has the id; throws when two have.
MetaViewPivotContainer* TryGetPivot(const MetaViewEntity& viewEntity, std::string_view id);
} // namespace MetaViewExtensions

/// Calls `Dispose` on every disposable component of the object and below it.
void DisposeComponents(SceneObject& object);

} // namespace Qel::Lumo::Client
