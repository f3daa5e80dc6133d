#pragma once

#include <array>
#include <memory>

#include "base/enum_names.h"
#include "client/scene/view_process.h"
#include "platform/graphics/material.h"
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
    float curveInput = 0; ///< 0 to 1
    float curveOutput = 0;

    void Describe(Fields& fields);
    /// Sets its values to those of its start, or of its end; starting may also take the input back to 0.
    void Apply(Material& material, bool isActive);
    void SetInput(float input);
};

/// The three phases of a shield, and which one runs.
struct ParameterCurves {
    CurveToUse curveToUse = CurveToUse::Disable;
    float minCurveOutput = -1; ///< at or below it, the shield is hidden
    ParameterAnimationCurve enablingCurve;
    ParameterAnimationCurve disablingCurve;
    ParameterAnimationCurve destructionCurve;

    void Describe(Fields& fields);
    /// Throws for a `curveToUse` out of range.
    ParameterAnimationCurve& Active();
    const ParameterAnimationCurve& Active() const { return const_cast<ParameterCurves&>(*this).Active(); }
};

/// The names of the shield shader's values.
struct ShaderPropertiesID {
    std::string curvePropertyName = "_MaskAppearProgress";
    std::string controlParticlePositionName = "_ControlParticlePosition";
    std::string controlParticleSizeName = "_ControlParticleSize";
    std::string psLossyScaleName = "_PSLossyScale";
    PropertyId curvePropertyID;
    PropertyId controlParticlePositionID;
    PropertyId controlParticleSizeID;
    PropertyId psLossyScaleID;

    void Describe(Fields& fields);
    void ComputeIds();
};

/// Draws a shield that appears, fades or breaks. The particles of its control system are the spots where it was hit,
/// which its materials show.
class EnergyShieldController final : public SceneComponent, public IProcessHandler {
public:
    static constexpr int MaxHitPointsCount = static_cast<int>(MaxShieldSpots);

    void Describe(Fields& fields) override;

    /// Starts on the curve that disables it. With contexts, it runs by itself every frame.
    void Init(bool isEnemy, Contexts* contexts);
    void ChangeCurveMode(CurveToUse mode);
    /// Leaves its owner, and goes when its curve has run out.
    void FinishAnimationAndDestroy();

    CurveToUse GetActiveCurveToUse() const { return _animationCurves.curveToUse; }
    float GetActiveCurveInputValue() const { return _animationCurves.Active().curveInput; }
    float GetActiveCurveOutputValue() const { return _animationCurves.Active().curveOutput; }
    void SetActiveCurveInputValue(float input) { _animationCurves.Active().SetInput(input); }

    void Execute(float deltaTime);
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    /// Gives each shield renderer a copy of its material, keeping the one it had.
    void MakeUniqueMaterials();
    /// Gives each shield renderer back the material it had, and lets the copies go.
    void RestoreMaterials();
    void ReadControlParticles();
    void UpdateMaterials();

    ShaderPropertiesID _shaderProperties;
    ParameterCurves _animationCurves;
    Ref<ParticleSystem> _controlParticleSystem;
    Ref<SceneObject> _shieldRenderersParent;
    bool _detachShieldRendererOnStart = true; ///< It follows its owner, but does not turn with it.
    std::vector<Ref<Renderable>> _enemyRenderers;
    std::vector<std::string> _enemyMaterials;

    std::vector<Ref<Renderable>> _shieldRenderers;
    std::vector<std::shared_ptr<Material>> _shieldMaterials; ///< What each renderer had before its copy.
    std::vector<std::shared_ptr<Material>> _uniqueMaterials;
    std::array<Particle, MaxShieldSpots> _controlParticles{};
    std::array<Vector4, MaxShieldSpots> _controlParticlesPositions{};
    std::array<float, MaxShieldSpots> _controlParticlesSizes{};
    bool _isEnemy = false;
    bool _isDrawn = false; ///< A renderer draws the world, which the spots are for.
    bool _destroyWhenAnimationEnds = false;
    ViewProcess _process;
};

} // namespace Qel::Lumo::Client
