/*
 * Enters skies and lights in the lists of the world's `Graphics` while they are enabled, and works
 * out what a light gives off. Both lists are in order of enabling, which matters for skies, as the
 * last one's atmosphere holds. A light notes when it was enabled, and `Radiance` measures its fade
 * from that moment.
 */
#include "platform/graphics/lighting.h"

#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {
namespace {

Color TemperatureTint(float kelvin) {
    // Built once, at the first call. White stands at `NeutralTemperature`, so a light left at its
    // default keeps its own colour.
    static const Gradient glowingBody{{{1500, {1, 0.43F, 0}},
                                       {3000, {1, 0.71F, 0.42F}},
                                       {Light::NeutralTemperature, Color::White},
                                       {10000, {0.8F, 0.86F, 1}},
                                       {20000, {0.66F, 0.77F, 1}}}};
    return glowingBody.Evaluate(kelvin);
}

} // namespace

void Sky::Describe(Fields& fields) {
    fields("zenith", _atmosphere.zenith);
    fields("horizon", _atmosphere.horizon);
    fields("clouds", _atmosphere.clouds);
    fields("stars", _atmosphere.stars);
    fields("skyAmbient", _atmosphere.skyAmbient);
    fields("groundAmbient", _atmosphere.groundAmbient);
    fields("fog", _atmosphere.fogEnabled);
    fields("fogColor", _atmosphere.fogColor);
    fields("fogDensity", _atmosphere.fogDensity);
    fields("shadowDistance", _atmosphere.shadowDistance);
    fields("exposure", _atmosphere.exposure);
    fields("bloom", _atmosphere.bloom);
    fields("vignette", _atmosphere.vignette);
    fields("saturation", _atmosphere.saturation);
}

void Sky::OnEnabled() {
    World().Get<Graphics>()._skies.push_back(this);
}

void Sky::OnDisabled() {
    // If this was the last in the list, the sky enabled before it holds again.
    std::erase(World().Get<Graphics>()._skies, this);
}

void Light::Describe(Fields& fields) {
    fields("kind", kind);
    fields("color", color);
    fields("intensity", intensity);
    fields("temperature", temperature);
    fields("range", range);
    fields("shadowStrength", shadowStrength);
    fields("fadeTime", fadeTime);
}

Vector4 Light::Radiance() const {
    // The share left of a flash, squared below: with a `fadeTime` of 2, after 1 second, it is 0.5
    // and the light is down to a quarter.
    const float left = 1 - InverseLerp(0, fadeTime, Time().now - _enabledAt);
    return ToLinear(color * TemperatureTint(temperature)) * intensity * left * left;
}

std::optional<Vector4> Light::AnimatedValue(std::string_view property) const {
    return property == "intensity" ? std::optional(Vector4{intensity}) : std::nullopt;
}

void Light::SetAnimatedValue(std::string_view, Vector4 value) {
    // The name is not looked at, since intensity is the only property that `AnimatedValue` offers.
    intensity = value.x;
}

void Light::OnEnabled() {
    _enabledAt = Time().now;
    World().Get<Graphics>()._lights.push_back(this);
}

void Light::OnDisabled() {
    std::erase(World().Get<Graphics>()._lights, this);
}

} // namespace Qel::Platform
