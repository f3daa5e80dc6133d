#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/scalar.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Platform {

/// An sRGB colour with straight alpha. Channels run from 0 to 1, and beyond for light that glows.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static const Color Clear, Black, Gray, White, Red, Green, Blue, Yellow, Cyan, Magenta;

    /// Reads "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> FromHex(std::string_view text);

    /// "RRGGBB" or "RRGGBBAA", without the "#".
    std::string ToHex(bool withAlpha = false) const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
    friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
    friend constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
    friend constexpr Color operator*(Color p, float factor) { return p * Color{factor, factor, factor, factor}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::Gray{0.5F, 0.5F, 0.5F};
inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

constexpr Color LerpUnclamped(Color from, Color to, float t) {
    return from + (to - from) * t;
}

constexpr Color Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Colours blended linearly between stops, which are in order of time. White without stops.
struct Gradient {
    struct Stop {
        float time = 0;
        Color color;

        bool operator==(const Stop&) const = default;
    };

    std::vector<Stop> stops;

    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;
};

/// What a field context implements to let colours be given by name.
class IPalette {
public:
    virtual ~IPalette() = default;
    virtual std::optional<Color> FindColor(std::string_view name) = 0;
};

/// "#RRGGBB", "#RRGGBBAA", [r, g, b], [r, g, b, a], a name of the palette, or [one of the texts, alpha].
void DescribeValue(Fields& fields, Color& color);
constexpr bool FieldCopiedAsBytes(const Color*) {
    return true;
}

/// A list of [time, colour], or one colour.
void DescribeValue(Fields& fields, Gradient& gradient);

} // namespace Qel::Platform
