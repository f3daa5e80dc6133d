/*
 * Turns battle facts such as owners, world positions and zone scores into values of a minimap's
 * view model. `CustomInit` fetches the manager and the models; `LoadMap` then brings in the
 * picture, whose two markers calibrate the manager's mapping, and `ConvertPosition` places
 * everything put on the map after that. Unit positions are cached by entity id, so a move needs no
 * search through the unit lists. Beacons live in two dashboards changed in step, and a routine
 * decides every frame whether a beacon shows as its marker or as a pointer at the edge.
 */
#include "client/battle/hud/minimap/minimap_screen.h"

#include "client/gui/widgets/transform_extensions.h"
#include "ecs_world/server_context.h"
#include "platform/ui/rect_transform.h"
#include "shared/rules/zone_components.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {
namespace {

using ZoneMarker = GuiControllerComponentMinimapContestZone;

// `Ending` is split by the winner as the local player sees it: their own team gives `BlueWon`,
// `Team::None` gives `Draw`, and another team gives `RedWon`. The result is cast to int for the
// animator, so the order of `State` matters.
ZoneMarker::State MarkerStateOf(const ServerEntity& zone, Team playerTeam) {
    using enum ContestZoneStateComponent::ZoneState;
    switch (zone.contestZoneState().State) {
    case Disabled:
        return ZoneMarker::State::Init;
    case Activating:
        return ZoneMarker::State::Activating;
    case Contest:
        return ZoneMarker::State::Contest;
    case Ending:
        const Team winner = zone.contestZoneScore().GetWinningTeam();
        return winner == playerTeam   ? ZoneMarker::State::BlueWon
               : winner == Team::None ? ZoneMarker::State::Draw
                                      : ZoneMarker::State::RedWon;
    }
    // Every case above returns, so only a value that none of them names gets here.
    throw ArgumentOutOfRangeException("state");
}

/// -1 when the player's team has more, 1 when the other has, else 0.
float Lead(const OrderedMap<Team, int>& counts, Team playerTeam) {
    const int own = counts.at(playerTeam);
    const int other = counts.at(TeamUtils::GetEnemyTeam(playerTeam));
    // Only the sign of the difference survives: 3 against 1 gives -1, 1 against 3 gives 1, and 2
    // against 2 gives 0.
    return own > other ? -1.0F : own < other ? 1.0F : 0.0F;
}

} // namespace

// The member pointers reach into `marker`, whose local reference ends with this method. They rely
// on the entry added last to keep it alive.
void GuiControllerComponentMinimapContestZone::CustomInit() {
    const auto marker = std::make_shared<ModelsComponentContainer>();
    _isEnabled = &marker->Bool("isEnabled");
    _position = &marker->Registry<ModelComponentVector2>("position");
    _animator = &marker->Registry<GuiModelComponentAnimator>("animator");
    Model().Model.Add("contestZone", marker);
}

void GuiControllerComponentMinimapContestZone::UpdateContestZone(const ServerEntity& zone, Vector2 mapPosition,
                                                                 Team playerTeam) {
    _position->Value.Set(mapPosition);
    _animator->SetInt.Dispatch(this, {_animateArgs, "state", static_cast<int>(MarkerStateOf(zone, playerTeam))});

    const ContestZoneScoreComponent& score = zone.contestZoneScore();
    const float dominating = Lead(score.playerCount, playerTeam);
    // Stores the new lead and compares it with the old one in one step. Exact comparison is sound
    // because `Lead` returns only -1, 0 or 1. The field starts at 0, so a zone that begins level
    // sends nothing.
    if (std::exchange(_dominatingTeam, dominating) != dominating) {
        _animator->SetFloat.Dispatch(this, {_animateArgs, "DominatingTeam", dominating});
        // The value is sent before the trigger, so a reaction to the trigger finds the new leader.
        // Going from -1 to 0 sends the value alone; going from 0 to 1 sends both.
        if (dominating != 0) {
            _animator->SetTrigger.Dispatch(this, {_animateArgs, "DominatingTeamChanged"});
        }
    }
    // This one compares scores, not players in the zone, and is sent on every call.
    _animator->SetFloat.Dispatch(this, {_animateArgs, "WinningTeam", Lead(score.score, playerTeam)});
}

// Passes a bare pointer, so the manager must outlive the screen opened with these parameters.
std::shared_ptr<GuiControllerSimpleParams> GuiControllerMinimapScreen::MakeParams(MinimapManager& manager) {
    return std::make_shared<GuiControllerSimpleParams>(
        std::map<std::string, std::any>{{MinimapManager::ParamsKey, &manager}});
}

void GuiControllerMinimapScreen::CustomInit() {
    const auto* params = GetInitialParams<GuiControllerSimpleParams>();
    if (!params) {
        throw ArgumentNullException("initialParams");
    }
    // The cast must name exactly the type that `MakeParams` stored, since `std::any` converts
    // nothing.
    _manager = std::any_cast<MinimapManager*>(params->Data.at(MinimapManager::ParamsKey));

    ModelsComponentContainer& model = ViewModel();
    _minimap = &model.Registry<ModelComponentMinimap>("minimap");
    _visibleDirection = &model.Registry<ModelComponentVector3>("visibleDirection");
    _position = &model.Registry<ModelComponentVector2>("position");
    _activeMyCharacter = &model.Bool("activeMyCharacter");
    _unionUnits = &model.Container("unionUnits");
    _enemyUnits = &model.Container("enemyUnits");
    _bossUnits = &model.Container("bossUnits");
    _blockedAreas = &model.Container("blockedAreas");
    _mapLoader = &model.Container("mapLoader");
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    // Two dashboards hold the same beacons: one for the markers on the map, one for the pointers
    // at its edge.
    _beacons = &controllers.Registry<GuiControllerComponentBeaconsDashboard>("beacons");
    _beaconsPointer = &controllers.Registry<GuiControllerComponentBeaconsDashboard>("beaconsPointer");
    _contestZone = &controllers.Registry<GuiControllerComponentMinimapContestZone>("contestZone");
    _showAnimation = &model.Bool("showAnimation");
    _inputIsActive = &model.Bool("inputIsActive");
    _isShown = &model.Bool("isShown", true);
    Subscriptions().Redispatch(model.Clicked("button").OnEvent, OnClick);
    _references = &model.Registry<ModelComponentReferences>("references");
    // Registered last, because the routine reads `_references` and `_beacons`.
    Processes().Register(KeepPointersAtEdge());
}

void GuiControllerMinimapScreen::LoadMap(const std::string& name) {
    const auto map = std::make_shared<ModelsComponentContainer>();
    map->Text("viewDescription", "UI/Battle/Minimap/" + name);
    const auto& markers = map->Registry<ModelComponentReferences>("markers");
    // `markers` names a component inside `map`, which `_mapLoader` holds from the last line on, so
    // the captured reference stays good after this method returns.
    const auto calibrate = [this, &markers] { Calibrate(markers); };
    // Subscribed before the map joins the model, or references filled in on joining would go
    // unheard.
    Subscriptions().ListenEvent(markers.References.OnAddItem, calibrate);
    Subscriptions().ListenEvent(markers.References.OnAddRange, calibrate);
    Subscriptions().ListenEvent(markers.References.OnElementChange, calibrate);
    _mapLoader->Model.Add("map", map);
}

// Markers may arrive one at a time: with only A there nothing happens, and the call that finds B
// as well sets the mapping. Positions converted earlier are not converted again.
void GuiControllerMinimapScreen::Calibrate(const ModelComponentReferences& markers) {
    const Ref<RectTransform> a = markers.References.GetSafe("MarkerA");
    const Ref<RectTransform> b = markers.References.GetSafe("MarkerB");
    if (a && b) {
        _manager->SetMinimapUIMarkerPosition(a->AnchoredPosition(), b->AnchoredPosition());
    }
}

void GuiControllerMinimapScreen::Show() {
    _inputIsActive->Value.Set(true);
    _showAnimation->Value.Set(true);
    // Stops a pending hide before it can raise `HideComplete`, and clears the handle so that
    // `Hide` can start a new one.
    Processes().UnregisterIEnumerateProcessor(std::exchange(_hideProcess, nullptr));
}

void GuiControllerMinimapScreen::Hide() {
    // A second call during the wait neither restarts it nor adds another `HideComplete`.
    if (!_hideProcess) {
        _hideProcess = Processes().Register(HideProcess());
    }
}

Routine GuiControllerMinimapScreen::HideProcess() {
    _inputIsActive->Value.Set(false);
    _showAnimation->Value.Set(false);
    co_yield Delays::OneSecond;
    HideComplete.Dispatch(this);
}

void GuiControllerMinimapScreen::UpdateMyCharacter(Vector2 position, float angle) {
    // The angle goes into z, which turns the marker within the plane of the screen.
    _visibleDirection->Value.Set({0, 0, angle});
    _position->Value.Set(_manager->ConvertPosition(position));
}

// The position is set before the caller adds the marker to a list, so it never appears there
// without one.
SharedModels GuiControllerMinimapScreen::MarkerAt(Vector2 position) const {
    const auto marker = std::make_shared<ModelsComponentContainer>();
    marker->Registry<ModelComponentVector2>("position").Value.Set(_manager->ConvertPosition(position));
    return marker;
}

void GuiControllerMinimapScreen::CreateUnit(RukEntityId entityId, Union side, Vector2 position) {
    // Checked before anything is added, so a wrong side leaves no half-made unit.
    if (side != Union::Enemy && side != Union::Union) {
        throw ArgumentOutOfRangeException("union");
    }
    const SharedModels marker = MarkerAt(position);
    // A bare pointer into the marker, which the list on the next line owns. `RemoveUnit` must
    // therefore drop both together.
    _units.Add(entityId, &marker->Get<ModelComponentVector2>("position"));
    (side == Union::Enemy ? _enemyUnits : _unionUnits)->Model.Add(entityId.ToString(), marker);
}

// The unit must have come from `CreateUnit`; bosses and blocked areas are not in `_units`.
void GuiControllerMinimapScreen::UpdatePosition(RukEntityId entityId, Vector2 position) {
    _units.at(entityId)->Value.Set(_manager->ConvertPosition(position));
}

void GuiControllerMinimapScreen::RemoveUnit(RukEntityId entityId) {
    // The side is not remembered, so both lists are told to drop the id. The cached pointer goes
    // before the model it points into.
    _units.erase(entityId);
    _unionUnits->Model.Remove(entityId.ToString());
    _enemyUnits->Model.Remove(entityId.ToString());
}

void GuiControllerMinimapScreen::CreateBoss(RukEntityId entityId, Vector2 position) {
    _bossUnits->Model.Add(entityId.ToString(), MarkerAt(position));
}

void GuiControllerMinimapScreen::CreateBlockedArea(RukEntityId entityId, Vector2 position, const std::string& areaId) {
    const SharedModels area = MarkerAt(position);
    area->Text("viewDescription", "UI/Battle/Minimap/BlockedArea_" + areaId);
    _blockedAreas->Model.Add(entityId.ToString(), area);
}

void GuiControllerMinimapScreen::TryCreateAndSetOwnerBeacon(const std::string& beaconName, std::uint32_t id,
                                                            Union owner, Vector2 position) {
    _beacons->SetOwnerBeacon(beaconName, id, owner);
    _beaconsPointer->SetOwnerBeacon(beaconName, id, owner);
    // `_pointers` also records which beacons have been placed. A later call for the same id
    // changes the owner and ignores `position`.
    if (!_pointers.contains(id)) {
        // This lookup and the one for the pointer rely on `SetOwnerBeacon` having made the entries
        // just above.
        ModelsComponentContainer& marker = *_beacons->Beacons().at(id)->models;
        marker.Registry<ModelComponentVector2>("position").Value.Set(_manager->ConvertPosition(position));
        ModelsComponentContainer& pointer = *_beaconsPointer->Beacons().at(id)->models;
        _pointers.Add(id, Pointer{&pointer.Registry<ModelComponentVector3>("position"), &pointer.Bool("visible"),
                                  &marker.Bool("inWindow", true)});
    }
}

void GuiControllerMinimapScreen::SetCaptureProgress(std::uint32_t id, float progress, Union captureUnion) {
    _beacons->SetCaptureProgress(id, progress, captureUnion);
    _beaconsPointer->SetCaptureProgress(id, progress, captureUnion);
}

void GuiControllerMinimapScreen::ChangeActiveCaptureProgress(std::uint32_t id, bool active, Union captureUnion) {
    _beacons->ChangeActiveCaptureProcess(id, active, captureUnion);
    _beaconsPointer->ChangeActiveCaptureProcess(id, active, captureUnion);
}

void GuiControllerMinimapScreen::RemoveBeacon(std::uint32_t id) {
    // The entry points into models of both dashboards, so it goes before they do.
    // `KeepPointersAtEdge` expects one for each beacon, so all three removals belong in one call.
    _pointers.erase(id);
    _beacons->RemoveBeacon(id);
    _beaconsPointer->RemoveBeacon(id);
}

void GuiControllerMinimapScreen::UpdateContestZone(const ServerEntity& zone, Vector2 position, Team playerTeam) {
    _contestZone->UpdateContestZone(zone, _manager->ConvertPosition(position), playerTeam);
}

Routine GuiControllerMinimapScreen::KeepPointersAtEdge() {
    Ref<RectTransform> watcher;
    // The view supplies this reference in its own time, so the routine asks again each frame until
    // it is there.
    while (!(watcher = _references->References.GetSafe("minimapSizeWatcher"))) {
        co_yield NextFrame;
    }
    while (watcher) {
        // Read anew every frame, since the minimap may move or change size.
        const Rect shown = watcher->ScreenRect();
        for (const auto& [id, beacon] : _beacons->Beacons()) {
            // A beacon whose view has not supplied its root yet is passed over for this frame.
            if (const Ref<RectTransform> marker = beacon->references.References.GetSafe("root")) {
                const Vector2 place = marker->Object().Position().XY();
                const Vector2 edge = GetNearPositionOnRect(shown, place);
                const Pointer& pointer = _pointers.at(id);
                // Exactly one of the two badges shows. With a window from 0 to 200 both ways, a
                // marker at (250, 100) is outside: the pointer becomes visible and the marker's
                // badge gives way.
                const bool isInside = shown.Contains(place);
                pointer.position->Value.Set({edge.x, edge.y, 0});
                pointer.visible->Value.Set(!isInside);
                pointer.markerInWindow->Value.Set(isInside);
            }
        }
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
