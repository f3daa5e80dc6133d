#pragma once

#include <array>

#include "platform/assets/asset_fields.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class MaterialValues;
}

namespace Qel::Lumo::Client {

/// Publishes values of its scene to every surface, when it is enabled and again when it starts. They hold until
/// another scene sets its own; a scene without a kind of settings keeps the last scene's.
class SceneSettingsBase : public SceneComponent {
public:
    virtual void ApplySceneSettings(MaterialValues& globals) const = 0;

private:
    void OnEnabled() override;
    void OnStart() override;
};

/// One map painted over props or terrain: a colour with its mask in the alpha, and the slopes of its relief.
struct SceneGlobalsAdditionalMap {
    bool enableMap = false;
    /// Up to 1 it fills the hollows within the mask, up to 2 the whole mask, up to 3 everything.
    float mapAmount = 0;
    float mapTile = 1; ///< Multiplies the map's repeats.
    float mapSmoothness = 0.5F;
    float mapOpacity = 1; ///< Multiplies the mask.
    AssetPath mapTexture;
    AssetPath mapHeightDerivatives;

    void Describe(Fields& fields);

    bool EnableMap() const { return enableMap; }
    void SetTypeAndNumber(bool isTerrain, int number);
    /// (amount, tile, smoothness, opacity), where an amount of -1 says that the map is off: it is not enabled, has no
    /// texture or no amount. The tile is `mapTile` times `mapsTile`.
    Vector4 GetSettingsVector(float mapsTile) const;
    /// Binds the map's textures to the globals of its kind and number; the relief is black without one. A number
    /// that its kind has no globals for binds nothing.
    void SetGlobalTextures(MaterialValues& globals) const;
    Vector4 SetTexturesAndReturnVector(MaterialValues& globals, float mapsTile) const;

private:
    bool _isTerrainMap = false;
    int _mapNumber = 0;
};

/// The maps painted over the scene's props and terrain, and the noise that dithers the edges of fades.
class SceneSettings final : public SceneSettingsBase {
public:
    static constexpr float AdditionalPropsMapsUVScale = 50;
    static constexpr float AdditionalTerrainMapsUVScale = 50;

    void Describe(Fields& fields) override;
    void ApplySceneSettings(MaterialValues& globals) const override;

    /// The table that says how much of the maps each style of surface takes, which the materials' tools set, for
    /// every scene; none by default.
    static const AssetPath& ConversionTable();
    static void SetConversionTable(AssetPath table);

    /// As last applied.
    const std::array<Vector4, 3>& AdditionalPropsMapsSettings() const { return _additionalPropsMapsSettings; }
    Vector4 AdditionalTerrainMapSettings() const { return _additionalTerrainMapSettings; }

private:
    std::array<SceneGlobalsAdditionalMap, 3> _additionalPropsMaps;
    bool _useAdditionalNormalMaps = false;
    SceneGlobalsAdditionalMap _additionalTerrainMap;
    AssetPath _ditherNoiseMap;
    float _noiseUVScale = 1;
    bool _x5 = false; ///< Multiplies the noise's scale by 5.
    float _noiseIncrement = 0;
    mutable std::array<Vector4, 3> _additionalPropsMapsSettings{};
    mutable Vector4 _additionalTerrainMapSettings{};
};

class SceneSettingsDetailDistance final : public SceneSettingsBase {
public:
    static constexpr float DetailRenderDistanceOMaxOverride = 10000; ///< Metres, where detail is not limited.
    static constexpr float DetailRenderDistanceMax = 1000;
    static constexpr float DetailFadeDistanceMax = 150;
    static constexpr float DetailFadeDistanceMin = 0.1F;

    void Describe(Fields& fields) override;
    void ApplySceneSettings(MaterialValues& globals) const override;

private:
    bool _limitDetailDistance = false;
    float _terrainDetailRenderDistance = 250;
    float _propsDetailRenderDistance = 250;
    float _detailFadeDistance = 250;
};

/// How wet the scene's surfaces are.
class SceneSettingsWetnessBase : public SceneSettingsBase {
public:
    /// Wetness off, and with it running water and the main water's influence.
    static void ResetKeywords(MaterialValues& globals);

    void Describe(Fields& fields) override;
    void ApplySceneSettings(MaterialValues& globals) const override;

protected:
    SceneSettingsWetnessBase() = default;

private:
    bool _enableWetness = false;
    float _wetnessAmountTerrain = 0;
    float _wetnessAmountProps = 0;
};

/// Wetness, with water that runs over it along a flow map, and a main water whose surroundings are wet and whose bed
/// shows the light of its waves.
class SceneSettingsWetness final : public SceneSettingsWetnessBase {
public:
    void Describe(Fields& fields) override;
    void ApplySceneSettings(MaterialValues& globals) const override;

private:
    void ApplyFlowMap(MaterialValues& globals) const;
    void ApplyWaterPlane(MaterialValues& globals) const;
    void ApplyCaustics(MaterialValues& globals) const;

    AssetPath _wetnessDerivativeMap;
    AssetPath _wetnessFlowMap;
    float _derivativeMapScale = 0;
    float _derivativeMapTile = 0;
    float _uvJump = 0;
    float _flowSpeedScale = 0;
    bool _debugWetnessFlow = false;
    bool _enableWaterPlaneInfluence = false;
    float _waterPlaneLevel = 0;
    float _mainWaterInflAmount = 0;
    float _mainWaterInflDistance = 0.001F; ///< How far above the water things are still damp.
    float _causticsAmount = 0;
    float _causticsFade = 0; ///< Metres under the water where the light of its waves ends.
    float _causticsUVScale = 1;
    Ref<SceneObject> _dirLight; ///< The sun, whose direction the light under water takes.
    AssetPath _causticsMap;
};

/// Whether the light baked into the scene is one band of spherical harmonics.
class SceneSettingsBakedLighting final : public SceneSettingsBase {
public:
    void Describe(Fields& fields) override;
    void ApplySceneSettings(MaterialValues& globals) const override;

private:
    bool _enableMonoSH = false;
};

} // namespace Qel::Lumo::Client
