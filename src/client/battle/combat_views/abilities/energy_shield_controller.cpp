/*
 * Runs a shield's look through one of three curves and writes the output, with the hit spots, into
 * private copies of the shield materials. `Init` comes first: it computes the property ids,
 * collects the renderers and makes the copies that the other methods write to. Each `Execute` then
 * draws the current output and moves the curve's input on for the next call. `ChangeCurveMode`
 * switches the phase, and after `FinishAnimationAndDestroy` the object goes once its output is low
 * enough to hide it. Disabling gives the renderers their original materials back, and enabling
 * makes new copies.
 */
#include "client/battle/combat_views/abilities/energy_shield_controller.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/fields.h"
#include "platform/graphics/graphics.h"
#include "platform/render/renderer.h"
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

void ParameterAnimationCurve::Apply(Material& material, bool isActive) {
    for (const FloatProperty& property : floatProperties) {
        material.SetFloat(property.name, isActive ? property.onActivateValue : property.onDeactivateValue);
    }
    for (const Keyword& keyword : keywords) {
        material.SetKeyword(keyword.name, isActive ? keyword.onActivateState : keyword.onDeactivateState);
    }
    // `ChangeCurveMode` calls this once for each material, and repeating the reset within one
    // change gives the same result. Without the reset, a phase resumes from the input it last had.
    if (isActive && resetInputOnActivate) {
        SetInput(0);
    }
}

// Clamping keeps a curve that has run out on its end value, however long `Execute` goes on adding
// to the input. Setting both fields here keeps the output in step with the input.
void ParameterAnimationCurve::SetInput(float input) {
    curveInput = Clamp01(input);
    curveOutput = curve.Evaluate(curveInput);
}

void ParameterCurves::Describe(Fields& fields) {
    fields("curveToUse", curveToUse);
    fields("minCurveOutput", minCurveOutput);
    fields.Required("enablingCurve", enablingCurve);
    fields.Required("disablingCurve", disablingCurve);
    fields.Required("destructionCurve", destructionCurve);
}

ParameterAnimationCurve& ParameterCurves::Active() {
    switch (curveToUse) {
    case CurveToUse::Enable:
        return enablingCurve;
    case CurveToUse::Disable:
        return disablingCurve;
    case CurveToUse::Destruct:
        return destructionCurve;
    }
    // Reached when the value is none of the three names, such as a number cast to the enum.
    throw ArgumentOutOfRangeException("curveToUse");
}

void ShaderPropertiesID::Describe(Fields& fields) {
    fields("curvePropertyName", curvePropertyName);
    fields("controlParticlePositionName", controlParticlePositionName);
    fields("controlParticleSizeName", controlParticleSizeName);
    fields("psLossyScaleName", psLossyScaleName);
}

// The ids come from names that `Describe` may replace, so this has to run after loading and before
// `UpdateMaterials` uses them.
void ShaderPropertiesID::ComputeIds() {
    curvePropertyID = curvePropertyName;
    controlParticlePositionID = controlParticlePositionName;
    controlParticleSizeID = controlParticleSizeName;
    psLossyScaleID = psLossyScaleName;
}

void EnergyShieldController::Describe(Fields& fields) {
    fields("shaderProperties", _shaderProperties);
    fields.Required("animationCurves", _animationCurves);
    fields.Required("controlParticleSystem", _controlParticleSystem);
    fields.Required("shieldRenderersParent", _shieldRenderersParent);
    fields("detachShieldRendererOnStart", _detachShieldRendererOnStart);
    // Paired by index with the materials below: for an enemy, `Init` looks up one material per
    // renderer here and throws if the second list is shorter.
    fields("enemyRenderers", _enemyRenderers);
    fields("enemyMaterials", _enemyMaterials);
}

void EnergyShieldController::Init(bool isEnemy, Contexts* contexts) {
    _isEnemy = isEnemy;
    _isDrawn = World().Find<Renderer>() != nullptr;
    _shaderProperties.ComputeIds();
    // Has to run while `_shieldRenderers` still matches the kept materials by index. On a second
    // `Init` it also makes the new copies start from the original materials, not from the earlier
    // copies.
    RestoreMaterials();
    // The outputs are not loaded, so each is evaluated from its input; otherwise it would stay 0
    // until that input was next set.
    for (ParameterAnimationCurve* curve :
         {&_animationCurves.enablingCurve, &_animationCurves.disablingCurve, &_animationCurves.destructionCurve}) {
        curve->SetInput(curve->curveInput);
    }
    // Comes before the copies are made, so that an enemy's shield copies the enemy material.
    for (std::size_t i = 0; isEnemy && i < _enemyRenderers.size(); ++i) {
        _enemyRenderers[i]->SetSharedMaterial(World().Get<Graphics>().FindMaterial(_enemyMaterials.at(i)));
    }
    _shieldRenderers.clear();
    for (Renderable* renderer : _shieldRenderersParent->FindAllInChildren<Renderable>()) {
        _shieldRenderers.emplace_back(*renderer);
    }
    MakeUniqueMaterials();
    if (_detachShieldRendererOnStart) {
        _shieldRenderersParent->SetParent(nullptr);
    }

    _controlParticleSystem->Settings().maxParticles = MaxHitPointsCount;
    ReadControlParticles();

    ChangeCurveMode(CurveToUse::Disable);
    UpdateMaterials();
    // Without contexts no process starts, and the caller has to run `Execute`.
    if (contexts != nullptr) {
        static const Symbol ProcessName = Symbol::ValueOf("Process.EnergyShieldController");
        _process.Start(*contexts, ProcessName, *this);
    }
}

// Entry i of the renderers, the kept materials and the copies belongs together, which
// `RestoreMaterials` relies on. Both material lists are appended to, so they have to be empty on
// entry.
void EnergyShieldController::MakeUniqueMaterials() {
    for (const Ref<Renderable>& renderer : _shieldRenderers) {
        const std::shared_ptr<Material>& kept = renderer->SharedMaterial();
        _shieldMaterials.push_back(kept);
        _uniqueMaterials.push_back(std::make_shared<Material>(*kept));
        renderer->SetSharedMaterial(_uniqueMaterials.back());
    }
}

void EnergyShieldController::ChangeCurveMode(CurveToUse mode) {
    for (const std::shared_ptr<Material>& material : _uniqueMaterials) {
        // The values for leaving are written before those for entering, so a property that both
        // phases name ends on the entering value.
        _animationCurves.Active().Apply(*material, false);
        _animationCurves.curveToUse = mode;
        _animationCurves.Active().Apply(*material, true);
    }
}

// Leaving the parent lets the object outlive its owner while the curve runs. `Execute` destroys it
// when the output is at or below `minCurveOutput`, so the running curve has to get down to that
// value.
void EnergyShieldController::FinishAnimationAndDestroy() {
    Object().SetParent(nullptr);
    _destroyWhenAnimationEnds = true;
}

void EnergyShieldController::Execute(float deltaTime) {
    const bool isVisible = GetActiveCurveOutputValue() > _animationCurves.minCurveOutput;
    for (const Ref<Renderable>& renderer : _shieldRenderers) {
        if (renderer) {
            renderer->SetEnabled(isVisible);
        }
    }
    if (isVisible) {
        // The spots are only drawn: a battle without a window has no use for them.
        if (_isDrawn) {
            ReadControlParticles();
        }
        UpdateMaterials();
    } else if (_destroyWhenAnimationEnds) {
        Object().Destroy();
    }
    // Advances after drawing, so the new value shows on the next call. With a speed of 0.1, a
    // frame of 0.5 seconds adds 0.05 to the input, and a run from 0 to 1 takes 10 seconds.
    ParameterAnimationCurve& curve = _animationCurves.Active();
    curve.SetInput(curve.curveInput + curve.speed * deltaTime);
    if (_detachShieldRendererOnStart) {
        _shieldRenderersParent->SetPosition(Object().Position());
    }
}

ProcessState EnergyShieldController::Handle(Contexts&, Shared::Entity&, float deltaTime) {
    Execute(deltaTime);
    return ProcessState::Continue;
}

void EnergyShieldController::ReadControlParticles() {
    // Spots past the live particles keep what they last held: a spot ends by shrinking to nothing.
    const std::span<const Particle> live = std::as_const(*_controlParticleSystem).Particles();
    std::copy_n(live.begin(), std::min(live.size(), _controlParticles.size()), _controlParticles.begin());
    const float scale = _controlParticleSystem->Object().WorldScale().x;
    for (std::size_t i = 0; i < _controlParticles.size(); ++i) {
        const Particle& particle = _controlParticles[i];
        _controlParticlesPositions[i] = {particle.position.x, particle.position.y, particle.position.z, 0};
        _controlParticlesSizes[i] = _controlParticleSystem->CurrentSize(particle) * scale;
    }
}

void EnergyShieldController::UpdateMaterials() {
    const float scale = _controlParticleSystem->Object().WorldScale().x;
    for (const std::shared_ptr<Material>& material : _uniqueMaterials) {
        if (_isDrawn) {
            material->SetVectorArray(_shaderProperties.controlParticlePositionID, _controlParticlesPositions);
            material->SetFloatArray(_shaderProperties.controlParticleSizeID, _controlParticlesSizes);
            material->SetFloat(_shaderProperties.psLossyScaleID, scale);
        }
        material->SetFloat(_shaderProperties.curvePropertyID, GetActiveCurveOutputValue());
    }
}

void EnergyShieldController::OnEnabled() {
    // Back from a pause: it draws with copies again, as from `Init`.
    if (_uniqueMaterials.empty() && !_shieldRenderers.empty()) {
        MakeUniqueMaterials();
        UpdateMaterials();
    }
}

void EnergyShieldController::OnDisabled() {
    RestoreMaterials();
}

// Skips a renderer that is already gone. Both lists are cleared even when the parent is gone, and
// an empty `_uniqueMaterials` is what tells `OnEnabled` to make copies again.
void EnergyShieldController::RestoreMaterials() {
    if (_shieldRenderersParent) {
        for (std::size_t i = 0; i < _shieldMaterials.size(); ++i) {
            if (_shieldRenderers.at(i)) {
                _shieldRenderers[i]->SetSharedMaterial(_shieldMaterials[i]);
            }
        }
    }
    _shieldMaterials.clear();
    _uniqueMaterials.clear();
}

void EnergyShieldController::OnDestroyed() {
    // Once detached, this parent is no longer below the shield's own object, so it has to be
    // destroyed separately.
    if (_detachShieldRendererOnStart && _shieldRenderersParent) {
        _shieldRenderersParent->Destroy();
    }
    _process.Stop();
}

} // namespace Qel::Lumo::Client
