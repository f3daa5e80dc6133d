#pragma once

#include <map>

#include "client/battle/hud/bars/hp_bar_ui_data.h"
#include "client/battle/hud/number_text.h"
#include "client/battle/hud/shown_value.h"
#include "client/gui/binding/model_components.h"
#include "platform/ui/sprite.h"
#include "shared/combat/damage_types.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

struct HpBarSettings;

/// A segmented bar with its number, in a nested view: health, or an energy shield.
class ControllerCommonHpBar {
public:
    struct Ids {
        const char* bar;
        const char* subView;
        const char* isActive;
    };

    ControllerCommonHpBar(const Ids& ids, IResourceContextManager& resources, ModelsComponentContainer& carrier);

    /// Each also shows the bar. The number counts extra health in, and then has a colour of its own.
    void SetHealthBarData(const HpBarUiData& data);
    void SetEnergyShieldBarData(const HpBarUiData& data, bool isDisabled);
    void ChangeActive(bool isActive) { _isActive.Show(isActive); }
    void Reset() { _bar.ResetView(); }
    void Renew() { _bar.RenewView(); }

private:
    std::shared_ptr<const HpBarSettings> _settings;
    SharedModels _model = std::make_shared<ModelsComponentContainer>();
    ModelComponentSegmentedHpBar& _bar;
    ShownValue<ModelComponentBool> _isActive;
    NumberText _hpText{*_model, "hpText"};
    ModelComponentColor& _hpTextColor = _model->Color("hpTextColor");
    ShownValue<ModelComponentBool> _disable{_model->Bool("disable")};
};

/// Health and a passive shield together, in one nested view.
class ControllerHpBarWithShield {
public:
    explicit ControllerHpBarWithShield(ModelsComponentContainer& carrier);

    /// Also shows the bar.
    void SetData(const HpBarUiData& health, const HpBarUiData& shield);
    void ChangeActive(bool isActive) { _isActive.Show(isActive); }
    void Reset();
    void Renew();

private:
    SharedModels _model = std::make_shared<ModelsComponentContainer>();
    ModelComponentSegmentedHpBar& _hpBar = _model->Registry<ModelComponentSegmentedHpBar>("hpBar");
    ModelComponentSegmentedHpBar& _shieldBar = _model->Registry<ModelComponentSegmentedHpBar>("shieldBar");
    ShownValue<ModelComponentBool> _isActive{_model->Bool("barIsActive")};
    ShownValue<ModelComponentBool> _shieldAvailable{_model->Bool("shieldAvailable")};
    NumberText _hpText{*_model, "hpText"};
    NumberText _shieldText{*_model, "shieldText"};
};

/// One icon for each kind of lasting effect on an entity.
class GuiControllerStatusEffect {
public:
    GuiControllerStatusEffect(ModelComponentDictionaryComponentsContainer& entries, IResourceContextManager& resources)
        : _entries(entries), _resources(resources) {}

    void Sync(const Contexts& contexts, RukEntityId entityId);
    void ClearAllEffects();

private:
    struct Effect {
        SharedModels model = std::make_shared<ModelsComponentContainer>();
        ModelComponentFloat& shareLeft = model->Float("effectValue");
        ModelComponentText& stackText = model->Text("stackAmount", "");
        std::uint32_t stack = 0;
        bool isSeen = false;
    };

    Effect& GetOrAdd(DamageKind kind);
    /// Its description is read from its template, which the resources let go of at once, so it is kept.
    const Sprite& IconOf(DamageKind kind);

    ModelComponentDictionaryComponentsContainer& _entries;
    IResourceContextManager& _resources;
    std::map<DamageKind, Effect> _effects;
    std::map<DamageKind, Sprite> _icons;
};

/// The three bars and the effect icons, registered in the view model of whatever carries them.
struct HpBars {
    HpBars(ModelsComponentContainer& carrier, IResourceContextManager& resources);

    /// Makes ready for another entity.
    void Reset();
    /// The same, and each bar then shows its next values as one just made would.
    void Renew();

    ControllerCommonHpBar CommonHpBar;
    ControllerCommonHpBar EnergyShieldHpBar;
    ControllerHpBarWithShield EnergyShieldAndHpBar;
    GuiControllerStatusEffect StatusEffect;
};

} // namespace Qel::Lumo::Client
