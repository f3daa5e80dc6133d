/*
 * Keeps one entry for each beacon id and puts its model under the same id, as text, in this list's
 * model dictionary. The first SetOwnerBeacon for an id builds both through CreateBeacon; later
 * calls look the entry up and write its components, those of owner and capture through Show, which
 * skips unchanged values. RaiseWhenSet ties wave events to four of the flags, so setting such a
 * flag also raises its wave.
 */
#include "client/battle/hud/beacons_dashboard.h"

namespace Qel::Lumo::Client {

namespace {

/// Sets the component as `Set` would, by the entry's copy of what it shows.
template <class T>
void Show(T& shown, NotifierProperty<T>& property, T value) {
    // A new entry's copies are false and 0, so showing these on it leaves the component as it was
    // made.
    if (!IsSameValue(value, shown)) {
        shown = value;
        property.Set(value);
    }
}

} // namespace

void GuiControllerComponentBeaconsDashboard::SetOwnerBeacon(const std::string& beaconName, std::uint32_t id,
                                                            Union owner) {
    const std::shared_ptr<Entry>* found = _beacons.Find(id);
    if (!found) {
        CreateBeacon(beaconName, id, owner);
        // OnCreateBeacon has been dispatched by now, with none of the owner flags shown yet.
        found = &_beacons.at(id);
    }
    Entry& beacon = **found;
    Show(beacon.shown.enemyOwner, beacon.enemyOwner.Value, owner == Union::Enemy);
    Show(beacon.shown.unionOwner, beacon.unionOwner.Value, owner == Union::Union);
    Show(beacon.shown.neutralOwner, beacon.neutralOwner.Value, owner == Union::Neutral);
    // The exchange remembers Neutral too, so Enemy, Neutral, Enemy plays the enemy's animation
    // again on the return. An entry made just above already holds this owner, so the two are
    // equal.
    if (std::exchange(beacon.lastOwner, owner) != owner && owner != Union::Neutral) {
        (owner == Union::Enemy ? beacon.enemyCaptureAnimation : beacon.alliesCaptureAnimation).OnEvent.Dispatch(this);
    }
}

void GuiControllerComponentBeaconsDashboard::CreateBeacon(const std::string& beaconName, std::uint32_t id,
                                                          Union owner) {
    const auto models = std::make_shared<ModelsComponentContainer>();
    const auto event = [&](const char* name) -> auto& { return models->Registry<ModelComponentEvent<>>(name); };
    models->Text("name", beaconName);
    // The references point into the container, which the entry's own `models` keeps alive.
    const auto beacon = std::make_shared<Entry>(Entry{
        .models = models,
        .enemyOwner = models->Bool("enemyOwner"),
        .unionOwner = models->Bool("unionOwner"),
        .neutralOwner = models->Bool("neutralOwner"),
        .unionCaptureProgress = models->Float("unionCaptureProgress"),
        .enemyCaptureProgress = models->Float("enemyCaptureProgress"),
        .invaderUnionState = models->Bool("invaderUnionState"),
        .invaderEnemyState = models->Bool("invaderEnemyState"),
        .references = models->Registry<ModelComponentReferences>("references"),
        .alliesCaptureAnimation = event("alliesCaptureAnimation"),
        .enemyCaptureAnimation = event("enemyCaptureAnimation"),
        .selected = models->Bool("selected"),
        .available = models->Bool("available", true),
        .disabled = models->Bool("disabled"),
        .lastOwner = owner,
    });
    // Listening starts before the first owner is shown, so a beacon first seen as Enemy still
    // raises its big wave.
    RaiseWhenSet(beacon->unionOwner, event("unionBigWaveEvent"));
    RaiseWhenSet(beacon->enemyOwner, event("enemyBigWaveEvent"));
    RaiseWhenSet(beacon->invaderUnionState, event("unionSmallWaveEvent"));
    RaiseWhenSet(beacon->invaderEnemyState, event("enemySmallWaveEvent"));
    Subscriptions().RedispatchWithArg(models->Clicked("button").OnEvent, OnClickBeacon, id);

    // Model and entry are both stored before the dispatch, so a listener can already call back
    // with this id.
    Model().Model.Add(ToText(id), models);
    _beacons.Add(id, beacon);
    OnCreateBeacon.Dispatch(this, {id, models});
}

void GuiControllerComponentBeaconsDashboard::RaiseWhenSet(const ModelComponentBool& flag, ModelComponentEvent<>& wave) {
    Subscriptions().ListenEvent(flag.Value, [this, &wave](const GenericEventArg<bool>& isSet) {
        if (isSet.Value) {
            wave.OnEvent.Dispatch(this);
        }
    });
}

void GuiControllerComponentBeaconsDashboard::SetCaptureProgress(std::uint32_t id, float progress, Union captureUnion) {
    if (captureUnion > Union::Enemy) {
        throw ArgumentOutOfRangeException("captureUnion");
    }
    Entry& beacon = *_beacons.at(id);
    // Progress of one side clears the other's: 0.4 for Enemy shows 0 for Union and 0.4 for Enemy.
    Show(beacon.shown.unionProgress, beacon.unionCaptureProgress.Value, captureUnion == Union::Union ? progress : 0);
    Show(beacon.shown.enemyProgress, beacon.enemyCaptureProgress.Value, captureUnion == Union::Enemy ? progress : 0);
}

void GuiControllerComponentBeaconsDashboard::ChangeActiveCaptureProcess(std::uint32_t id, bool active, Union invader) {
    Entry& beacon = *_beacons.at(id);
    // An inactive capture clears both flags. While one goes on with the same invader nothing is
    // set again, so the small wave comes once for each start.
    Show(beacon.shown.invaderEnemy, beacon.invaderEnemyState.Value, active && invader == Union::Enemy);
    Show(beacon.shown.invaderUnion, beacon.invaderUnionState.Value, active && invader == Union::Union);
}

void GuiControllerComponentBeaconsDashboard::RemoveBeacon(std::uint32_t id) {
    _beacons.erase(id);
    Model().Model.Remove(ToText(id));
}

void GuiControllerComponentBeaconsDashboard::Select(std::uint32_t id) {
    // Goes through the whole list, so at most one entry stays chosen; an id that is not in it
    // leaves none.
    for (const auto& [beaconId, beacon] : _beacons) {
        beacon->selected.Value.Set(beaconId == id);
    }
}

Maybe<std::uint32_t> GuiControllerComponentBeaconsDashboard::TryGetSelected() const {
    for (const auto& [id, beacon] : _beacons) {
        if (beacon->selected.Value.Value()) {
            return id;
        }
    }
    return {};
}

} // namespace Qel::Lumo::Client
