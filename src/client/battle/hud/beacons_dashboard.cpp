#include "client/battle/hud/beacons_dashboard.h"

namespace Qel::Lumo::Client {

void GuiControllerComponentBeaconsDashboard::SetOwnerBeacon(const std::string& beaconName, std::uint32_t id,
                                                            Union owner) {
    const std::shared_ptr<Entry>* found = _beacons.Find(id);
    if (!found) {
        CreateBeacon(beaconName, id, owner);
        found = &_beacons.at(id);
    }
    Entry& beacon = **found;
    beacon.enemyOwner.Value.Set(owner == Union::Enemy);
    beacon.unionOwner.Value.Set(owner == Union::Union);
    beacon.neutralOwner.Value.Set(owner == Union::Neutral);
    if (std::exchange(beacon.lastOwner, owner) != owner && owner != Union::Neutral) {
        (owner == Union::Enemy ? beacon.enemyCaptureAnimation : beacon.alliesCaptureAnimation).OnEvent.Dispatch(this);
    }
}

void GuiControllerComponentBeaconsDashboard::CreateBeacon(const std::string& beaconName, std::uint32_t id,
                                                          Union owner) {
    const auto models = std::make_shared<ModelsComponentContainer>();
    const auto event = [&](const char* name) -> auto& { return models->Registry<ModelComponentEvent<>>(name); };
    models->Text("name", beaconName);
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
    RaiseWhenSet(beacon->unionOwner, event("unionBigWaveEvent"));
    RaiseWhenSet(beacon->enemyOwner, event("enemyBigWaveEvent"));
    RaiseWhenSet(beacon->invaderUnionState, event("unionSmallWaveEvent"));
    RaiseWhenSet(beacon->invaderEnemyState, event("enemySmallWaveEvent"));
    Subscriptions().RedispatchWithArg(models->Clicked("button").OnEvent, OnClickBeacon, id);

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
    const Entry& beacon = *_beacons.at(id);
    beacon.unionCaptureProgress.Value.Set(captureUnion == Union::Union ? progress : 0);
    beacon.enemyCaptureProgress.Value.Set(captureUnion == Union::Enemy ? progress : 0);
}

void GuiControllerComponentBeaconsDashboard::ChangeActiveCaptureProcess(std::uint32_t id, bool active, Union invader) {
    const Entry& beacon = *_beacons.at(id);
    beacon.invaderEnemyState.Value.Set(active && invader == Union::Enemy);
    beacon.invaderUnionState.Value.Set(active && invader == Union::Union);
}

void GuiControllerComponentBeaconsDashboard::RemoveBeacon(std::uint32_t id) {
    _beacons.erase(id);
    Model().Model.Remove(ToText(id));
}

void GuiControllerComponentBeaconsDashboard::Select(std::uint32_t id) {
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
