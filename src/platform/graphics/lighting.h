#pragma once

#include "platform/animation/animatable.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"

namespace Qel::Platform {

/// The sky, the air and the grading of the picture. The defaults are a clear day.
struct Atmosphere {
    Color zenith{0.2F, 0.43F, 0.78F};
    Color horizon{0.72F, 0.82F, 0.92F};
    float clouds = 0.45F; ///< 0 to 1.
    float stars = 0;
    Color skyAmbient{0.55F, 0.64F, 0.8F};     ///< The light on faces that look up,
    Color groundAmbient{0.42F, 0.38F, 0.36F}; ///< and on those that look down.
    bool fogEnabled = true;
    Color fogColor{0.8F, 0.82F, 0.86F};
    float fogDensity = 0.002F;  ///< About two thirds of a thing are lost at 1 / density metres.
    float shadowDistance = 130; ///< Metres from the eye; the less, the sharper.
    float exposure = 1;
    float bloom = 0.55F;
    float vignette = 0.3F;
    float saturation = 1.05F;
};

/// Gives the world its atmosphere. Of several, the one enabled last holds.
class Sky final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    Atmosphere& Settings() { return _atmosphere; }

private:
    void OnEnabled() override;
    void OnDisabled() override;

    Atmosphere _atmosphere;
};

enum class LightKind { Sun, Point };
QEL_ENUM_NAMES(LightKind, Sun, Point);

/// The sun, which shines along its object's forward axis and casts shadows, or a lamp. The brightest sun holds.
class Light final : public SceneComponent, public IAnimatable {
public:
    /// The colour temperature that tints nothing, in kelvin.
    static constexpr float NeutralTemperature = 6600;

    LightKind kind = LightKind::Point;
    Color color = Color::White;
    float intensity = 1;
    float temperature = NeutralTemperature;
    float range = 10; ///< Metres that a lamp reaches.
    float shadowStrength = 1;
    float fadeTime = 0; ///< If set, a flash: it dies away over these seconds each time it is enabled.

    void Describe(Fields& fields) override;

    /// What it gives off now, in linear light.
    Vector4 Radiance() const;

    /// "intensity".
    std::optional<Vector4> AnimatedValue(std::string_view property) const override;
    void SetAnimatedValue(std::string_view property, Vector4 value) override;

private:
    void OnEnabled() override;
    void OnDisabled() override;

    float _enabledAt = 0;
};

} // namespace Qel::Platform
