/*
 * Feeds the health bars and the status effect icons of one carrier model. HpBars builds a common
 * bar, an energy shield bar, a combined bar and the effect list, each attached to the carrier
 * under its own keys, and resets or renews them together. The bar controllers copy ready-made bar
 * data into their models, and setting data also makes a bar active. The effect list instead reads
 * the client context and brings its entries into line with it on each Sync.
 */
#include "client/battle/hud/bars/hp_bar_controllers.h"

#include "client/core/settings/view_settings.h"
#include "client/screens/item_view_descriptions.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/damage/damage_components.h"
#include "shared/foundation/resource_paths.h"

namespace Qel::Lumo::Client {
namespace {

std::shared_ptr<const HpBarSettings> LoadSettings(IResourceContextManager& resources) {
    const auto asset = resources.GetAsset<HpBarSettings>(HpBarSettings::AddressablePath, ResourcesContextsMap::Battle);
    // The shared pointer is taken before the holder is released, so the settings remain usable for
    // as long as the controller keeps them.
    const auto settings = asset.Share();
    resources.ReleaseAssetHolder(asset);
    return settings;
}

// Sets what the bars have in common. Recovered health and available segments are left to the
// caller.
void Fill(ModelComponentSegmentedHpBar& bar, const HpBarUiData& data) {
    bar.HealthProgress.Set(data.HealthProgress);
    bar.HealthExtraProgress.Set(data.ExtraHealthProgress);
    bar.DeferredDamageProgress.Set(data.DeferredDamageProgress);
    bar.Segments.Set(data.TotalSegments);
}

} // namespace

ControllerCommonHpBar::ControllerCommonHpBar(const Ids& ids, IResourceContextManager& resources,
                                             ModelsComponentContainer& carrier)
    : _settings(LoadSettings(resources)), _bar(_model->Registry<ModelComponentSegmentedHpBar>(ids.bar)),
      _isActive(_model->Bool(ids.isActive)) {
    // Attaching the bar's own model to the carrier is what lets the carrier's view reach the
    // values set here.
    carrier.SubContainer(ids.subView, _model);
}

void ControllerCommonHpBar::SetHealthBarData(const HpBarUiData& data) {
    ChangeActive(true);
    Fill(_bar, data);
    _bar.HealthRecoveredProgress.Set(data.HealthRecoveredProgress);
    _bar.AvailableSegments.Set(data.TotalSegments != 0 ? data.AvailableSegments : 1);
    // The number includes the extra health: 300 with 50 extra reads 350, in the extra colour. At 0
    // extra the normal colour returns.
    _hpText.Show(data.Health + data.ExtraHealth);
    _hpTextColor.Value.Set(data.ExtraHealth > 0 ? _settings->hpExtraTextColor : _settings->hpNormalTextColor);
}

void ControllerCommonHpBar::SetEnergyShieldBarData(const HpBarUiData& data, bool isDisabled) {
    // Only these three values are passed on. The remaining fields take their defaults, so segments
    // or extra health in the shield's data do not reach the bar.
    SetHealthBarData({.Health = data.Health,
                      .HealthProgress = data.HealthProgress,
                      .DeferredDamageProgress = data.DeferredDamageProgress});
    // An empty shield is marked as disabled even when isDisabled is false.
    _disable.Show(isDisabled || data.Health == 0);
}

ControllerHpBarWithShield::ControllerHpBarWithShield(ModelsComponentContainer& carrier) {
    carrier.SubContainer("hpBarAndShieldSubView", _model);
}

void ControllerHpBarWithShield::SetData(const HpBarUiData& health, const HpBarUiData& shield) {
    ChangeActive(true);
    Fill(_hpBar, health);
    _hpText.Show(health.Health);
    // The shield's amount is left out because Fill has no use for it; it goes to the text below.
    Fill(_shieldBar, {.HealthProgress = shield.HealthProgress,
                      .DeferredDamageProgress = shield.DeferredDamageProgress,
                      .TotalSegments = shield.TotalSegments});
    _shieldText.Show(shield.Health);
    _shieldAvailable.Show(shield.Health > 0);
}

// Touches the bars alone; the two texts and the shield flag keep their values until the next
// SetData.
void ControllerHpBarWithShield::Reset() {
    _hpBar.ResetView();
    _shieldBar.ResetView();
}

void ControllerHpBarWithShield::Renew() {
    _hpBar.RenewView();
    _shieldBar.RenewView();
}

// Works by mark and sweep: effects found in the context are marked as seen, then those left
// unmarked are removed. Entities with the same damage kind share one entry, and the last one
// visited decides its values.
void GuiControllerStatusEffect::Sync(const Contexts& contexts, RukEntityId entityId) {
    for (const ClientEntity& entity : contexts.client().GetEntitiesWithEffectState(entityId)) {
        const EffectStateComponent& state = entity.effectState();
        Effect& effect = GetOrAdd(state.damageKind);
        effect.isSeen = true;
        // The share of time left: with a duration of 8 and 2 to go it is 0.25.
        effect.shareLeft.Value.Set(InverseLerp(0, state.duration, state.timeToDestroy));
        // The exchange stores the new amount and returns the old one, so the text is rewritten
        // only on a change. A stack of 1 shows no number, a stack of 3 shows "3".
        if (std::exchange(effect.stack, state.stackAmount) != state.stackAmount) {
            effect.stackText.Text.Set(state.stackAmount > 1 ? ToText(state.stackAmount) : "");
        }
    }
    for (auto entry = _effects.begin(); entry != _effects.end();) {
        // Reading the mark also clears it, ready for the next Sync.
        if (std::exchange(entry->second.isSeen, false)) {
            ++entry;
        } else {
            // The model entry goes first, because its key is read from the map entry that the next
            // line destroys. The erase returns the following entry, so this branch does not
            // advance by itself.
            _entries.Model.Remove(ToText(entry->first));
            entry = _effects.erase(entry);
        }
    }
}

void GuiControllerStatusEffect::ClearAllEffects() {
    // Both collections must be emptied together: GetOrAdd adds a model entry only for a kind that
    // is new to _effects. Loaded icons are kept.
    _entries.Model.Clear();
    _effects.clear();
}

GuiControllerStatusEffect::Effect& GuiControllerStatusEffect::GetOrAdd(DamageKind kind) {
    const auto [entry, isNew] = _effects.try_emplace(kind);
    if (isNew) {
        // The icon is set before the model joins the list, so an entry does not appear without its
        // picture.
        entry->second.model->Image("effectIcon", IconOf(kind));
        _entries.Model.Add(ToText(kind), entry->second.model);
    }
    return entry->second;
}

const Sprite& GuiControllerStatusEffect::IconOf(DamageKind kind) {
    auto known = _icons.find(kind);
    if (known == _icons.end()) {
        // Loaded on the first use of a kind and then served from _icons. The icon is stored before
        // the holder is released, as it is read through that holder.
        const auto asset = _resources.GetAsset<ViewStatusEffectDescription>(
            ResourcesPathUtils::MakeStatusEffectPath(ToText(kind)), ResourcesContextsMap::Battle);
        known = _icons.emplace(kind, asset.Value().Icon).first;
        _resources.ReleaseAssetHolder(asset);
    }
    return known->second;
}

HpBars::HpBars(ModelsComponentContainer& carrier, IResourceContextManager& resources)
    : CommonHpBar({"hpBar", "hpBarSubView", "hpBarIsActive"}, resources, carrier),
      EnergyShieldHpBar({"activeShieldHpBar", "activeShieldBarSubView", "activeShieldBarIsActive"}, resources, carrier),
      EnergyShieldAndHpBar(carrier), StatusEffect(carrier.Container("statusEffects"), resources) {}

void HpBars::Reset() {
    // Effects are dropped here and in Renew, so none carry over; the next Sync adds those still in
    // the context.
    StatusEffect.ClearAllEffects();
    CommonHpBar.Reset();
    EnergyShieldHpBar.Reset();
    EnergyShieldAndHpBar.Reset();
}

void HpBars::Renew() {
    StatusEffect.ClearAllEffects();
    CommonHpBar.Renew();
    EnergyShieldHpBar.Renew();
    EnergyShieldAndHpBar.Renew();
}

} // namespace Qel::Lumo::Client
