#include "client/battle/combat_views/abilities/energy_shield_controller.h"

#include "base/fields.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void ParameterAnimationCurve::FloatProperty::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("onActivateValue", onActivateValue);
    fields("onDeactivateValue", onDeactivateValue);
}

void ParameterAnimationCurve::Keyword::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("onActivateState", onActivateState);
    fields("onDeactivateState", onDeactivateState);
}

void ParameterAnimationCurve::Describe(Fields& fields) {
    fields("floatProperties", floatProperties);
    fields("keywords", keywords);
    fields("resetInputOnActivate", resetInputOnActivate);
    fields("speed", speed);
    fields.Required("curve", curve);
}

void ParameterAnimationCurve::Apply(Material& material, bool isActive) const {
    for (const FloatProperty& property : floatProperties) {
        material.SetFloat(property.name, isActive ? property.onActivateValue : property.onDeactivateValue);
    }
    for (const Keyword& keyword : keywords) {
        material.SetKeyword(keyword.name, isActive ? keyword.onActivateState : keyword.onDeactivateState);
    }
}

void EnergyShieldController::Describe(Fields& fields) {
    auto& [enabling, disabling, destruction] = _curves;
    fields("curvePropertyName", _curvePropertyName);
    fields("minCurveOutput", _minCurveOutput);
    fields.Required("enablingCurve", enabling);
    fields.Required("disablingCurve", disabling);
    fields.Required("destructionCurve", destruction);
    fields.Required("controlParticleSystem", _controlParticleSystem);
    fields.Required("shieldRenderersParent", _shieldRenderersParent);
    fields("detachShieldRendererOnStart", _detachShieldRendererOnStart);
    fields("enemyRenderers", _enemyRenderers);
    fields("enemyMaterials", _enemyMaterials);
}

void EnergyShieldController::Init(bool isEnemy, Contexts* contexts) {
    for (std::size_t i = 0; isEnemy && i < _enemyRenderers.size(); ++i) {
        _enemyRenderers[i]->SetSharedMaterial(World().Get<Graphics>().FindMaterial(_enemyMaterials.at(i)));
    }
    for (Renderable* renderer : _shieldRenderersParent->FindAllInChildren<Renderable>()) {
        _shieldRenderers.emplace_back(*renderer);
    }
    if (_detachShieldRendererOnStart) {
        _shieldRenderersParent->SetParent(nullptr);
    }
    _controlParticleSystem->Settings().maxParticles = MaxHitPointsCount;

    ChangeCurveMode(CurveToUse::Disable);
    Show();
    if (contexts != nullptr) {
        _process.Start(*contexts, "EnergyShieldController", *this);
    }
}

void EnergyShieldController::ChangeCurveMode(CurveToUse mode) {
    const ParameterAnimationCurve& previous = ActiveCurve();
    _curveToUse = mode;
    for (const Ref<Renderable>& renderer : _shieldRenderers) {
        previous.Apply(*renderer->OwnMaterial(), false);
        ActiveCurve().Apply(*renderer->OwnMaterial(), true);
    }
    if (ActiveCurve().resetInputOnActivate) {
        SetActiveCurveInputValue(0);
    }
}

void EnergyShieldController::FinishAnimationAndDestroy() {
    Object().SetParent(nullptr);
    _destroyWhenAnimationEnds = true;
}

void EnergyShieldController::Execute(float deltaTime) {
    if (!Show() && _destroyWhenAnimationEnds) {
        Object().Destroy();
    }
    SetActiveCurveInputValue(ActiveCurve().input + ActiveCurve().speed * deltaTime);
    if (_detachShieldRendererOnStart) {
        _shieldRenderersParent->SetPosition(Object().Position());
    }
}

ProcessState EnergyShieldController::Handle(Contexts&, Shared::Entity&, float deltaTime) {
    Execute(deltaTime);
    return ProcessState::Continue;
}

bool EnergyShieldController::Show() const {
    const float output = GetActiveCurveOutputValue();
    const bool isVisible = output > _minCurveOutput;
    for (const Ref<Renderable>& renderer : _shieldRenderers) {
        renderer->SetEnabled(isVisible);
        if (isVisible) {
            renderer->OwnMaterial()->SetFloat(_curvePropertyName, output);
        }
    }
    return isVisible;
}

void EnergyShieldController::OnDestroyed() {
    if (_shieldRenderersParent) {
        _shieldRenderersParent->Destroy();
    }
    _process.Stop();
}

} // namespace Qel::Lumo::Client
