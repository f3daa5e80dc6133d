/*
 * Shows the progress of a beacon's capture by colour and particles. Each run of `Handle` reads the
 * beacon's state and, when the amount of points has changed, repaints the renderers between the
 * neutral colour and that of the leading side. The capture effect loops from the first such change
 * until a new owner appears, which plays the finishing effect and ends the loop.
 */
#include "client/battle/combat_views/beacon_engine_view.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/rules/beacon_components.h"

namespace Qel::Lumo::Client {
namespace {

// Gives `Team::None` while the local player, its actor or the actor's team is absent. Neither sign
// of the points matches that, so the beacon is then painted as the enemy's.
Team LocalTeam(const Contexts& contexts) {
    const ServerEntity* actor =
        contexts.client().hasLocalPlayer() ? contexts.server().FindActor(contexts.client().localPlayer().Id) : nullptr;
    return actor != nullptr && actor->hasTeam() ? actor->team().value : Team::None;
}

} // namespace

void BeaconEngineView::Describe(Fields& fields) {
    fields("changeableColorProperty", _changeableColorProperty);
    fields("neutral", _neutral);
    fields("friend", _friend);
    fields("enemy", _enemy);
    fields("renderersWithChangeableColorProperty", _renderersWithChangeableColorProperty);
    fields("captureVfx", _captureVfx);
    fields("captureFinishVfx", _captureFinishVfx);
    fields("vfxRed", _vfxRed);
    fields("vfxBlue", _vfxBlue);
    fields("vfxRenderersWithChangeableColorProperty", _vfxRenderersWithChangeableColorProperty);
}

ProcessState BeaconEngineView::Handle(Contexts& contexts, Shared::Entity&, float) {
    constexpr float UntouchedPoints = 0.01F;
    const ServerEntity* beacon = contexts.server().GetEntityWithBeacon(beaconId);
    if (beacon == nullptr || !beacon->hasBeaconState()) {
        return ProcessState::Continue;
    }
    const BeaconStateComponent& state = beacon->beaconState();
    const float points = std::abs(state.points);
    if (Approximately(points, _lastAbsPoints)) {
        return ProcessState::Continue;
    }
    _lastAbsPoints = points;
    if (points < UntouchedPoints) {
        Paint(_renderersWithChangeableColorProperty, _neutral);
        return ProcessState::Continue;
    }

    // The sign of the points names the side and their size the progress. With -25 points of a
    // capacity of 100, a player of team B sees a quarter of the way from neutral to `_friend`.
    const bool isOurs = (state.points >= 0 ? Team::A : Team::B) == LocalTeam(contexts);
    const float capacity =
        Ref<MetaEntity>(contexts.meta().GetEntityWithBeacon(beaconId))->beaconDescription().pointsCapacity;
    Paint(_renderersWithChangeableColorProperty, Lerp(_neutral, isOurs ? _friend : _enemy, points / capacity));
    // Must come before the finishing effect, which switches the loop off again; the other way
    // round, the loop would start anew just after the capture.
    TryPlayCaptureEffect();
    // The exchange comes first so that the loss of an owner is recorded too, though it plays
    // nothing.
    if (std::exchange(_currentBeaconOwner, state.owner) != state.owner && state.owner) {
        PlayCaptureFinishEffect(isOurs ? _vfxBlue : _vfxRed);
    }
    return ProcessState::Continue;
}

void BeaconEngineView::Paint(const std::vector<Ref<Renderable>>& renderers, Color color) const {
    for (const Ref<Renderable>& renderer : renderers) {
        renderer->OwnMaterial()->SetColor(_changeableColorProperty, color);
    }
}

void BeaconEngineView::TryPlayCaptureEffect() {
    if (std::exchange(_captureVfxPlaying, true)) {
        return;
    }
    for (const Ref<ParticleSystem>& effect : _captureVfx) {
        effect->Settings().loop = true;
        effect->Play();
    }
}

void BeaconEngineView::PlayCaptureFinishEffect(Color color) {
    Paint(_vfxRenderersWithChangeableColorProperty, color);
    for (const Ref<ParticleSystem>& effect : _captureFinishVfx) {
        effect->Play();
    }
    for (const Ref<ParticleSystem>& effect : _captureVfx) {
        effect->Settings().loop = false;
    }
    // Lets the next change of points start the loop again.
    _captureVfxPlaying = false;
}

} // namespace Qel::Lumo::Client
