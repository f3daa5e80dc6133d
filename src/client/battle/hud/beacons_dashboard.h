#pragma once

#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/model_components.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Client {

/// A list with one entry for each beacon: its owner, its capture, and whether it is chosen to spawn at. The top panel,
/// the minimaps and the spawn panel each have one. An entry is made by `SetOwnerBeacon`; other calls throw without it.
class GuiControllerComponentBeaconsDashboard final
    : public GuiControllerComponentBase<ModelComponentDictionaryComponentsContainer> {
public:
    /// One beacon's model, and its components that change.
    struct Entry {
        SharedModels models;
        ModelComponentBool& enemyOwner;
        ModelComponentBool& unionOwner;
        ModelComponentBool& neutralOwner;
        ModelComponentFloat& unionCaptureProgress;
        ModelComponentFloat& enemyCaptureProgress;
        ModelComponentBool& invaderUnionState;
        ModelComponentBool& invaderEnemyState;
        ModelComponentReferences& references;
        ModelComponentEvent<>& alliesCaptureAnimation;
        ModelComponentEvent<>& enemyCaptureAnimation;
        ModelComponentBool& selected;
        ModelComponentBool& available;
        ModelComponentBool& disabled;
        Union lastOwner;
        /// What the owner's flags, the shares of the capture and the invaders' flags show, which only this list sets:
        /// a frame that changes none of them reads none of their components, which lie apart from the entry.
        struct Shown {
            bool enemyOwner = false;
            bool unionOwner = false;
            bool neutralOwner = false;
            bool invaderUnion = false;
            bool invaderEnemy = false;
            float unionProgress = 0;
            float enemyProgress = 0;
        } shown;
    };

    const OrderedMap<std::uint32_t, std::shared_ptr<Entry>>& Beacons() const { return _beacons; }

    /// A beacon that is first seen with an owner plays no capture animation.
    void SetOwnerBeacon(const std::string& beaconName, std::uint32_t id, Union owner);
    void SetCaptureProgress(std::uint32_t id, float progress, Union captureUnion);
    void ChangeActiveCaptureProcess(std::uint32_t id, bool active, Union invader);
    void SetAvailable(std::uint32_t id, bool available) { _beacons.at(id)->available.Value.Set(available); }
    void SetDisabled(std::uint32_t id, bool isDisabled) { _beacons.at(id)->disabled.Value.Set(isDisabled); }
    void RemoveBeacon(std::uint32_t id);

    void Select(std::uint32_t id);
    bool IsSelected(std::uint32_t id) const { return _beacons.at(id)->selected.Value.Value(); }
    Maybe<std::uint32_t> TryGetSelected() const;

    GameEvent<GameEventPairtArgs<std::uint32_t, SharedModels>> OnCreateBeacon;
    GameEvent<GameEventSimpleArg<std::uint32_t>> OnClickBeacon;

private:
    void CreateBeacon(const std::string& beaconName, std::uint32_t id, Union owner);
    void RaiseWhenSet(const ModelComponentBool& flag, ModelComponentEvent<>& wave);

    OrderedMap<std::uint32_t, std::shared_ptr<Entry>> _beacons;
};

} // namespace Qel::Lumo::Client
