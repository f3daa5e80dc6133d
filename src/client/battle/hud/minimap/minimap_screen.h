#pragma once

#include "client/battle/hud/beacons_dashboard.h"
#include "client/battle/hud/minimap/minimap_manager.h"
#include "client/gui/binding/animator_model.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Client {

/// The contest zone's marker on a minimap: a list with the one entry "contestZone".
class GuiControllerComponentMinimapContestZone final
    : public GuiControllerComponentBase<ModelComponentDictionaryComponentsContainer> {
public:
    /// The values of the animator's parameter "state". Blue is the local player's team.
    enum class State { Init, Activating, Contest, BlueWon, RedWon, Draw };

    void UpdateContestZone(const ServerEntity& zone, Vector2 mapPosition, Team playerTeam);
    void SetContestZoneMarkerState(bool isEnabled) { _isEnabled->Value.Set(isEnabled); }

private:
    void CustomInit() override;

    ModelComponentBool* _isEnabled = nullptr;
    ModelComponentVector2* _position = nullptr;
    GuiModelComponentAnimator* _animator = nullptr;
    std::shared_ptr<AnimateArgs> _animateArgs = std::make_shared<AnimateArgs>();
    float _dominatingTeam = 0;
};

/// A minimap: the one in the corner, the large one, or that of the spawn panel. It only shows what its processors tell
/// it. Positions are the world's x and z.
class GuiControllerMinimapScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// What a minimap, or a screen that contains one, must be opened with.
    static std::shared_ptr<GuiControllerSimpleParams> MakeParams(MinimapManager& manager);

    /// Call it once, before anything is placed: the picture calibrates the mapping.
    void LoadMap(const std::string& name);
    void SetMinimapCenter(Vector2 position) { _minimap->Position.Set(-_manager->ConvertPosition(position)); }
    void Show();
    /// `HideComplete` follows a second later, unless it is shown again first.
    void Hide();
    /// Puts the whole screen away at once, or back, with what it shows; it fades in again only with `Show`.
    void SetShown(bool isShown) { _isShown->Value.Set(isShown); }

    /// The angle is in degrees, counter-clockwise from the map's top.
    void UpdateMyCharacter(Vector2 position, float angle);
    void ChangeActiveMyCharacter(bool isActive) { _activeMyCharacter->Value.Set(isActive); }

    void CreateUnit(RukEntityId entityId, Union side, Vector2 position);
    void UpdatePosition(RukEntityId entityId, Vector2 position);
    void RemoveUnit(RukEntityId entityId);
    void CreateBoss(RukEntityId entityId, Vector2 position);
    void RemoveBoss(RukEntityId entityId) { _bossUnits->Model.Remove(entityId.ToString()); }
    void CreateBlockedArea(RukEntityId entityId, Vector2 position, const std::string& areaId);
    void RemoveBlockedArea(RukEntityId entityId) { _blockedAreas->Model.Remove(entityId.ToString()); }

    /// A beacon stays where it was first put.
    void TryCreateAndSetOwnerBeacon(const std::string& beaconName, std::uint32_t id, Union owner, Vector2 position);
    void SetCaptureProgress(std::uint32_t id, float progress, Union captureUnion);
    void ChangeActiveCaptureProgress(std::uint32_t id, bool active, Union captureUnion);
    void RemoveBeacon(std::uint32_t id);
    GuiControllerComponentBeaconsDashboard& BeaconsController() const { return *_beacons; }

    void UpdateContestZone(const ServerEntity& zone, Vector2 position, Team playerTeam);
    void SetContestZoneMarkerState(bool isEnabled) { _contestZone->SetContestZoneMarkerState(isEnabled); }

    GameEvent<> OnClick;
    GameEvent<> HideComplete;

private:
    /// Stands at the minimap's edge while its beacon lies beyond it.
    struct Pointer {
        ModelComponentVector3* position;
        ModelComponentBool* visible;
        ModelComponentBool* markerInWindow; ///< Whose badge gives way to the pointer's.
    };

    void CustomInit() override;
    void CustomUninit() override { _showAnimation->Value.Set(false); }
    SharedModels MarkerAt(Vector2 position) const;
    void Calibrate(const ModelComponentReferences& markers);
    Routine KeepPointersAtEdge();
    Routine HideProcess();

    MinimapManager* _manager = nullptr;
    ModelComponentMinimap* _minimap = nullptr;
    ModelComponentVector3* _visibleDirection = nullptr;
    ModelComponentVector2* _position = nullptr;
    ModelComponentBool* _activeMyCharacter = nullptr;
    ModelComponentDictionaryComponentsContainer* _unionUnits = nullptr;
    ModelComponentDictionaryComponentsContainer* _enemyUnits = nullptr;
    ModelComponentDictionaryComponentsContainer* _bossUnits = nullptr;
    ModelComponentDictionaryComponentsContainer* _blockedAreas = nullptr;
    ModelComponentDictionaryComponentsContainer* _mapLoader = nullptr;
    GuiControllerComponentBeaconsDashboard* _beacons = nullptr;
    GuiControllerComponentBeaconsDashboard* _beaconsPointer = nullptr;
    GuiControllerComponentMinimapContestZone* _contestZone = nullptr;
    ModelComponentBool* _showAnimation = nullptr;
    ModelComponentBool* _inputIsActive = nullptr;
    ModelComponentBool* _isShown = nullptr;
    ModelComponentReferences* _references = nullptr;

    OrderedMap<RukEntityId, ModelComponentVector2*> _units;
    OrderedMap<std::uint32_t, Pointer> _pointers;
    RoutineHandle _hideProcess;
};

} // namespace Qel::Lumo::Client
