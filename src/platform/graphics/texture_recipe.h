#pragma once

#include <cstdint>
#include <vector>

#include "base/enum_names.h"
#include "platform/assets/content_types.h"
#include "platform/math/color.h"

namespace Qel::Platform {

/// A texture painted when it is first drawn, from a file of type "Texture" under "Textures/". Every pattern but the
/// table tiles.
struct TextureRecipe final : ContentRecord {
    enum class Pattern {
        Noise,    ///< Each texel a random grey.
        Blotches, ///< `color`, with a mask of soft patches covering `coverage` of it in its alpha.
        Relief,   ///< The slopes of the patches' relief as red and green around a half, its height in blue.
        Ripples,  ///< The same of small round ripples.
        Flow,     ///< Directions as red and green around a half, which swirl as water would.
        Caustics, ///< The bright net of light that waves focus on a bed, in grey.
        Lookup,   ///< A row of `rows`, one texel each.
    };

    Pattern pattern = Pattern::Noise;
    int size = 128; ///< Texels a side; a lookup is as wide as its rows.
    int scale = 4;  ///< Features across the texture.
    int seed = 1;
    Color color = Color::White;
    float coverage = 0.5F;
    std::vector<Color> rows;

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    int Width() const;
    int Height() const;
    /// Red, green, blue and alpha bytes, the bottom row first.
    std::vector<std::uint8_t> Paint() const;
};
QEL_ENUM_NAMES(TextureRecipe::Pattern, Noise, Blotches, Relief, Ripples, Flow, Caustics, Lookup);

} // namespace Qel::Platform
