/*
 * Keeps a fading power for each attacker, from which the glow at the screen's edges is drawn.
 * VisualizeHit adds to the entry of an attacker in the model's HitDict and starts the Fade routine
 * if none is running; Fade then lowers the entries frame by frame and ends when the last is gone.
 * The config loaded in CustomInit sets the scale and speed of both, so it has to be there before
 * the first hit.
 */
#include "client/battle/hud/common/hit_directions.h"

#include "client/gui/core/resources_aggregator.h"

namespace Qel::Lumo::Client {

void RectScreenHitVisualizerConfig::Describe(Fields& fields) {
    fields("damageToFullPower", damageToFullPower);
    fields("damageSaveTimer", damageSaveTimer);
    fields("powerDecreaseSpeed", powerDecreaseSpeed);
}

GuiControllerRectScreenHitVisualizer::GuiControllerRectScreenHitVisualizer(ModelsComponentContainer& screenModel)
    : _vezavidActive(screenModel.Bool("vezavidActive")), _imperialActive(screenModel.Bool("imperialActive")),
      _hermitActive(screenModel.Bool("hermitActive")) {}

void GuiControllerRectScreenHitVisualizer::CustomInit() {
    _config =
        Resources()
            .GetAsset<RectScreenHitVisualizerConfig>(RectScreenHitVisualizerConfig::Path, ResourcesContextsMap::Battle)
            .Share();
}

// At most one flag is true; a faction other than these three clears them all.
void GuiControllerRectScreenHitVisualizer::SetFaction(FactionType faction) {
    _vezavidActive.Value.Set(faction == FactionType::Vezavid);
    _hermitActive.Value.Set(faction == FactionType::Hermit);
    _imperialActive.Value.Set(faction == FactionType::Empyreal);
}

void GuiControllerRectScreenHitVisualizer::VisualizeHit(int id, std::uint32_t damage, Vector3 sourceHitPosition) {
    // With damageToFullPower at 1500, a hit of 300 adds 0.2. It then holds for 0.5 seconds and, at
    // a speed of 1, takes another 0.2 seconds to fade.
    const float step = static_cast<float>(damage) / static_cast<float>(_config->damageToFullPower);
    if (const auto hit = Model().HitDict.GetSafe(id)) {
        hit->power = Clamp01(hit->power + step);
        hit->timer = _config->damageSaveTimer;
        return;
    }
    Model().HitDict.Add(id, std::make_shared<HitInfo>(step, _config->damageSaveTimer, sourceHitPosition));
    // One routine serves all entries, so a second attacker joins the running fade; a second
    // routine would drain them twice as fast.
    if (!_fade || _fade->IsCompleted()) {
        _fade = Processes().Register(Fade());
    }
}

Routine GuiControllerRectScreenHitVisualizer::Fade() {
    for (auto& hits = Model().HitDict; hits.Count() > 0;) {
        const float delta = Processes().DeltaTime();
        for (const auto& [id, hit] : hits) {
            if (hit->timer > 0) {
                hit->timer -= delta;
                continue;
            }
            hit->power = Clamp01(hit->power - _config->powerDecreaseSpeed * delta);
            // The exact comparison works because Clamp01 turns anything below zero into 0.
            if (hit->power == 0) {
                // The dictionary is being iterated here, so removals are queued and take effect in
                // Apply after the loop.
                hits.RemoveLate(id);
            }
        }
        hits.Apply();
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
