/*
 * Paints RGBA textures from a few numbers, and the result depends on the recipe's fields alone.
 * OnLoaded turns away sizes and scales that Paint could not work with; Paint then walks the texels
 * and applies the formula of the pattern. The formulas rest on PeriodicNoise, summed in octaves by
 * Fractal or used to scatter points in ToCellEdge, and it is its wrapping that makes the patterns
 * tile.
 */
#include "platform/graphics/texture_recipe.h"

#include <algorithm>
#include <cmath>

#include "base/exceptions.h"
#include "base/fields.h"
#include "platform/math/vector.h"

namespace Qel::Platform {
namespace {

constexpr float TwoPi = 6.2831853F;

/// A lattice of random values that repeats every `period` cells.
class PeriodicNoise {
public:
    PeriodicNoise(int period, int seed) : _period(std::max(period, 1)), _seed(static_cast<std::uint32_t>(seed)) {}

    float Lattice(int x, int y) const {
        const auto wrap = [this](int value) {
            // The remainder of a negative number is negative in C++, hence the second step: with a
            // period of 4, -1 gives 3 and 4 gives 0. Opposite edges thus share their values.
            return static_cast<std::uint32_t>(((value % _period) + _period) % _period);
        };
        std::uint32_t hash = wrap(x) * 0x8DA6B343U ^ wrap(y) * 0xD8163841U ^ _seed * 0xCB1AB31FU;
        hash ^= hash >> 13U;
        hash *= 0x5BD1E995U;
        hash ^= hash >> 15U;
        return static_cast<float>(hash & 0xFFFFU) / 65535.0F;
    }

    /// Smooth between the cells; `u` and `v` in cells.
    float At(float u, float v) const {
        // Floor and not a plain cast, since slopes are sampled left of 0 too: -0.25 must fall in
        // cell -1, with 0.75 of it passed.
        const int x = static_cast<int>(std::floor(u));
        const int y = static_cast<int>(std::floor(v));
        const auto ease = [](float t) { return t * t * (3 - 2 * t); };
        const float tx = ease(u - static_cast<float>(x));
        const float ty = ease(v - static_cast<float>(y));
        const float bottom = std::lerp(Lattice(x, y), Lattice(x + 1, y), tx);
        const float top = std::lerp(Lattice(x, y + 1), Lattice(x + 1, y + 1), tx);
        return std::lerp(bottom, top, ty);
    }

private:
    int _period;
    std::uint32_t _seed;
};

/// Four octaves from 0 to 1 over a unit square that tiles, with `scale` cells in the first.
float Fractal(float x, float y, int scale, int seed) {
    float sum = 0;
    float weight = 0.5F;
    for (int octave = 0; octave < 4; ++octave) {
        // The cells of an octave are also its period, 4, 8, 16 and 32 for a scale of 4, so each
        // octave tiles and so does the sum.
        const int cells = scale << octave;
        sum += weight *
               PeriodicNoise(cells, seed + octave).At(x * static_cast<float>(cells), y * static_cast<float>(cells));
        weight *= 0.5F;
    }
    // The weights add up to 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375.
    return sum / 0.9375F;
}

/// The distance to the nearest edge between the cells of points scattered one a cell, over a unit square that tiles.
float ToCellEdge(float x, float y, int scale, int seed) {
    const PeriodicNoise jitter(scale, seed);
    // With one seed for both axes, every point would lie on the diagonal of its cell.
    const PeriodicNoise jitterY(scale, seed + 101);
    const float u = x * static_cast<float>(scale);
    const float v = y * static_cast<float>(scale);
    const int cx = static_cast<int>(std::floor(u));
    const int cy = static_cast<int>(std::floor(v));
    float nearest = 1e9F;
    float second = 1e9F;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The jitter wraps but the cell does not, so a neighbour past the edge keeps its place
            // while using the point of the opposite cell.
            const float px = static_cast<float>(cx + dx) + jitter.Lattice(cx + dx, cy + dy);
            const float py = static_cast<float>(cy + dy) + jitterY.Lattice(cx + dx, cy + dy);
            const float distance = std::hypot(px - u, py - v);
            if (distance < nearest) {
                second = nearest;
                nearest = distance;
            } else {
                second = std::min(second, distance);
            }
        }
    }
    // This is 0 where two points are equally near; distances of 0.3 and 0.7 cells give 0.4.
    return second - nearest;
}

std::uint8_t Byte(float value) {
    // Clamped before the cast so that nothing wraps; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255));
}

} // namespace

void TextureRecipe::Describe(Fields& fields) {
    fields("pattern", pattern);
    fields("size", size);
    fields("scale", scale);
    fields("seed", seed);
    fields("color", color);
    fields("coverage", coverage);
    fields("rows", rows);
}

void TextureRecipe::OnLoaded() {
    constexpr int Largest = 1024;
    // Paint divides by the size, and the upper limit keeps its byte count, at most 1024 * 1024 *
    // 4, within an int. A lookup must pass this too, though it is painted from its rows alone.
    if (size < 1 || size > Largest || scale < 1 || scale > size) {
        throw ArgumentException(
            Format("a texture's size must lie from 1 to {0}, and its scale from 1 to its size", Largest));
    }
    if (pattern == Pattern::Lookup && rows.empty()) {
        throw ArgumentException("a lookup needs rows");
    }
}

int TextureRecipe::Width() const {
    return pattern == Pattern::Lookup ? static_cast<int>(rows.size()) : size;
}

int TextureRecipe::Height() const {
    return pattern == Pattern::Lookup ? 1 : size;
}

std::vector<std::uint8_t> TextureRecipe::Paint() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(Width() * Height() * 4));
    const auto put = [&](float r, float g, float b, float a) {
        for (const float channel : {r, g, b, a}) {
            bytes.push_back(Byte(channel));
        }
    };
    if (pattern == Pattern::Lookup) {
        for (const Color& row : rows) {
            put(row.r, row.g, row.b, row.a);
        }
        return bytes;
    }
    const float texel = 1.0F / static_cast<float>(size);
    // Slopes in heights a texel, scaled so that the steepest of usual relief reaches the ends of a byte.
    const auto slopes = [&](auto height, float x, float y, float strength) {
        // The difference spans two texels. One of 0.02 at a strength of 16 gives 0.32, stored as
        // 0.66; level ground gives 0.5.
        const float dx = (height(x + texel, y) - height(x - texel, y)) * strength;
        const float dy = (height(x, y + texel) - height(x, y - texel)) * strength;
        return std::pair(0.5F + 0.5F * std::clamp(dx, -1.0F, 1.0F), 0.5F + 0.5F * std::clamp(dy, -1.0F, 1.0F));
    };
    const auto patches = [&](float x, float y) { return Fractal(x, y, scale, seed); };
    const auto ripples = [&](float x, float y) {
        const float edge = ToCellEdge(x, y, scale, seed);
        // One full wave beside each border: the height is 1 at an edge of 0, 0 at 0.25 and 1 again
        // at 0.5, beyond which the cap keeps it level.
        return 0.5F + 0.5F * std::cos(std::min(edge, 0.5F) * TwoPi * 2);
    };
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const float x = (static_cast<float>(column) + 0.5F) * texel;
            const float y = (static_cast<float>(row) + 0.5F) * texel;
            switch (pattern) {
            case Pattern::Noise: {
                const float grey = PeriodicNoise(size, seed).Lattice(column, row);
                put(grey, grey, grey, 1);
                break;
            }
            case Pattern::Blotches: {
                const float height = patches(x, y);
                // A soft threshold at 1 - coverage: with a coverage of 0.5, a height of 0.4 gives
                // 0, 0.5 gives a half and 0.6 gives 1.
                const float mask = std::clamp((height - (1 - coverage)) * 6 + 0.5F, 0.0F, 1.0F);
                const float shade = 0.85F + 0.3F * Fractal(x, y, scale * 4, seed + 7);
                put(color.r * shade, color.g * shade, color.b * shade, mask * color.a);
                break;
            }
            case Pattern::Relief: {
                // The strength grows with the size because neighbouring texels then differ less;
                // without it a larger texture would look flatter.
                const auto [dx, dy] = slopes(patches, x, y, static_cast<float>(size) / 8);
                put(dx, dy, patches(x, y), 1);
                break;
            }
            case Pattern::Ripples: {
                const auto [dx, dy] = slopes(ripples, x, y, static_cast<float>(size) / static_cast<float>(scale) / 4);
                put(dx, dy, ripples(x, y), 1);
                break;
            }
            case Pattern::Flow: {
                // Along the contours of a smooth field, so that it neither gathers nor drains.
                const auto field = [&](float u, float v) { return Fractal(u, v, scale, seed); };
                const auto [dx, dy] = slopes(field, x, y, static_cast<float>(size) / 2);
                // The slope is turned by a quarter and stretched to length 0.5. Slopes of 0.8 and
                // 0.9 are 0.3 and 0.4 off the middle, 0.5 long, and give 0.1 and 0.8. The lower
                // limit keeps level ground from dividing by 0.
                const float length = std::max(std::hypot(dx - 0.5F, dy - 0.5F), 1e-3F);
                put(0.5F - (dy - 0.5F) / length * 0.5F, 0.5F + (dx - 0.5F) / length * 0.5F, 0, 1);
                break;
            }
            case Pattern::Caustics: {
                const float edge = ToCellEdge(x, y, scale, seed);
                // Full light on a border, fading to none about 0.29 cells away; the cube narrows
                // the line, so an edge of 0.1 gives 0.65 cubed, about 0.27.
                const float light = std::pow(std::clamp(1 - edge * 3.5F, 0.0F, 1.0F), 3.0F);
                put(light, light, light, 1);
                break;
            }
            case Pattern::Lookup:
                break;
            }
        }
    }
    return bytes;
}

} // namespace Qel::Platform
