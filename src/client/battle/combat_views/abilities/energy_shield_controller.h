#pragma once

#include "base/enum_names.h"
#include "client/scene/view_process.h"
#include "platform/graphics/particle_system.h"
#include "platform/math/curve.h"
#include "shared/simulation/processes.h"

namespace Qel::Lumo::Client {

enum class CurveToUse { Enable, Disable, Destruct };
QEL_ENUM_NAMES(CurveToUse, Enable, Disable, Destruct);

/// One phase of a shield's look: a curve from 0 to 1, and the values that its materials have for as long as it runs.
struct ParameterAnimationCurve {
    struct FloatProperty {
        std::string name;
        float onActivateValue = 0;
        float onDeactivateValue = 0;

        void Describe(Fields& fields);
    };

    struct Keyword {
        std::string name;
        bool onActivateState = false;
        bool onDeactivateState = false;

        void Describe(Fields& fields);
    };

    std::vector<FloatProperty> floatProperties;
    std::vector<Keyword> keywords;
    bool resetInputOnActivate = true;
    float speed = 0.1F; ///< input a second
    Curve curve;
    float input = 0;

    void Describe(Fields& fields);
    void Apply(Material& material, bool isActive) const;
};

/// Draws a shield that appears, fades or breaks. The particles of its control system are the spots where it was hit.
class EnergyShieldController final : public SceneComponent, public IProcessHandler {
public:
    static constexpr int MaxHitPointsCount = 10;

    void Describe(Fields& fields) override;

    /// Starts on the curve that disables it. With contexts, it runs by itself every frame.
    void Init(bool isEnemy, Contexts* contexts);
    void ChangeCurveMode(CurveToUse mode);
    /// Leaves its owner, and goes when its curve has run out.
    void FinishAnimationAndDestroy();

    CurveToUse GetActiveCurveToUse() const { return _curveToUse; }
    float GetActiveCurveInputValue() const { return ActiveCurve().input; }
    float GetActiveCurveOutputValue() const { return ActiveCurve().curve.Evaluate(ActiveCurve().input); }
    void SetActiveCurveInputValue(float input) { ActiveCurve().input = Clamp01(input); }

    void Execute(float deltaTime);
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    void OnDestroyed() override;
    ParameterAnimationCurve& ActiveCurve() { return _curves.at(static_cast<std::size_t>(_curveToUse)); }
    const ParameterAnimationCurve& ActiveCurve() const { return _curves.at(static_cast<std::size_t>(_curveToUse)); }
    /// Returns whether there is anything to see.
    bool Show() const;

    std::string _curvePropertyName = "_MaskAppearProgress";
    float _minCurveOutput = -1; ///< at or below it, the shield is hidden
    std::array<ParameterAnimationCurve, 3> _curves;
    Ref<ParticleSystem> _controlParticleSystem;
    Ref<SceneObject> _shieldRenderersParent;
    bool _detachShieldRendererOnStart = true; ///< It follows its owner, but does not turn with it.
    std::vector<Ref<Renderable>> _enemyRenderers;
    std::vector<std::string> _enemyMaterials;

    CurveToUse _curveToUse = CurveToUse::Disable;
    std::vector<Ref<Renderable>> _shieldRenderers;
    bool _destroyWhenAnimationEnds = false;
    ViewProcess _process;
};

} // namespace Qel::Lumo::Client
