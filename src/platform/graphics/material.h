#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace Qel::Platform {

/// How a material is shaded. The styles before `Flat` are lit and cast shadows; the rest shine by themselves.
/// Solid pieces draw in this order, which puts the ground last, where most of it is already covered.
enum class Style : std::uint8_t {
    Plain,
    Ribs,
    Stripes,
    Panels,
    Windows,
    Tiles,
    Rock,
    Flat,
    Glow,
    Star,
    Smoke,
    Beam,
    Ring, ///< On a mark that lies on the ground.
    Shield,
    Column,
    Picture,
};
QEL_ENUM_NAMES(Style, Plain, Ribs, Stripes, Panels, Windows, Tiles, Rock, Flat, Glow, Star, Smoke, Beam, Ring, Shield,
               Column, Picture);

inline constexpr std::size_t StyleCount = static_cast<std::size_t>(Style::Picture) + 1;

constexpr bool IsLit(Style style) {
    return style < Style::Flat;
}

/// The name of a material value, such as "_Alpha", reduced to a number.
struct PropertyId {
    std::uint32_t hash = 0;

    constexpr PropertyId() = default;
    constexpr PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}
    constexpr PropertyId(std::string_view name) {
        for (const char letter : name) {
            hash = hash * 131 + static_cast<unsigned char>(letter);
        }
    }

    bool operator==(const PropertyId&) const = default;
};

/// The values that change the picture. Any other can be set and read, and is ignored.
namespace MaterialProperty {
inline constexpr PropertyId BaseColor = "_BaseColor";
inline constexpr PropertyId ShapeColor = "_ShapeColor"; ///< Tints both the base colour and the emission.
inline constexpr PropertyId EmissionColor = "_EmissionColor";
inline constexpr PropertyId Glow = "_Glow"; ///< Multiplies the emission; bloom starts above 1.
inline constexpr PropertyId Alpha = "_Alpha";
inline constexpr PropertyId FadeAmount = "_FadeAmount"; ///< Taken off the alpha, as a share.
inline constexpr PropertyId Cutoff = "_Cutoff";         ///< The dissolved share, 0 to 1.
inline constexpr PropertyId Progress = "_Progress";     ///< The same, from -1 to 1.
inline constexpr PropertyId Gloss = "_Gloss";
inline constexpr PropertyId Metal = "_Metal";
inline constexpr PropertyId Rim = "_Rim";
inline constexpr PropertyId PatternColor = "_PatternColor";
inline constexpr PropertyId PatternSize = "_PatternSize";
inline constexpr PropertyId Tiling = "_BaseMap_ST"; ///< Scale and offset of the pattern.
inline constexpr PropertyId Wobble = "_ShapeDistortAmount";
inline constexpr PropertyId WobbleSpeed = "_ShapeDistortXSpeed";
inline constexpr PropertyId Thickness = "_Thickness"; ///< This and the next three shape a ring, in radii.
inline constexpr PropertyId InsideFill = "_InsideFill";
inline constexpr PropertyId OutlineWidth = "_OutlineWidth";
inline constexpr PropertyId CentralCircleSize = "_CentralCircleSize";
/// A shield's spots where it was hit: up to `MaxShieldSpots` world positions (w unused) and their radii in metres,
/// and the scale of the system that placed them.
inline constexpr PropertyId ControlParticlePosition = "_ControlParticlePosition";
inline constexpr PropertyId ControlParticleSize = "_ControlParticleSize";
inline constexpr PropertyId PSLossyScale = "_PSLossyScale";
} // namespace MaterialProperty

/// The most spots that a shield shows.
inline constexpr std::size_t MaxShieldSpots = 10;

/// Named numbers, colours and switches. A value that was never set reads as its usual default, or zero.
class MaterialValues {
public:
    bool Has(PropertyId id) const { return Find(id) != nullptr; }
    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    Color GetColor(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;

    void SetFloat(PropertyId id, float value) { SetVector(id, {value}); }
    void SetColor(PropertyId id, Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
    void SetVector(PropertyId id, Vector4 value);

    /// A texture by the path of its file; null where none was set.
    void SetTexture(PropertyId id, std::string path);
    const std::string* GetTexture(PropertyId id) const;

    bool HasKeyword(const std::string& keyword) const { return _keywords.contains(keyword); }
    void SetKeyword(const std::string& keyword, bool on);

    /// Lists of values, as a shader reads arrays; empty when never set. Setting one of the same length again keeps
    /// its memory.
    std::span<const Vector4> GetVectorArray(PropertyId id) const;
    std::span<const float> GetFloatArray(PropertyId id) const;
    void SetVectorArray(PropertyId id, std::span<const Vector4> values);
    void SetFloatArray(PropertyId id, std::span<const float> values);
    /// One element of a list of vectors, zero beyond its end.
    Vector4 GetVectorElement(PropertyId id, std::size_t index) const {
        const std::span<const Vector4> values = GetVectorArray(id);
        return index < values.size() ? values[index] : Vector4{};
    }

    /// Grows with each change.
    std::uint64_t Revision() const { return _revision; }

protected:
    void Changed() { ++_revision; }

private:
    const Vector4* Find(PropertyId id) const;

    std::vector<std::pair<PropertyId, Vector4>> _values;
    std::vector<std::pair<PropertyId, std::vector<Vector4>>> _vectorArrays;
    std::vector<std::pair<PropertyId, std::vector<float>>> _floatArrays;
    std::vector<std::pair<PropertyId, std::string>> _textures;
    std::set<std::string> _keywords;
    std::uint64_t _revision = 0;
};

/// A material in linear light, laid out as the vertex stage reads it.
struct PieceLook {
    float dissolved = 0;
    Vector4 color;
    Vector4 emission;
    Vector4 finish;
    Vector4 detail;
    Vector4 tiling;

    /// Multiplies the colour, the alpha and the emission by a linear colour.
    void Tint(Vector4 tint);
};

/// From a display colour to linear light; alpha is kept.
Vector4 ToLinear(Color color);

/// A style with its values. Copy it to change it for some things only.
class Material : public MaterialValues {
public:
    void Describe(Fields& fields);

    Style GetStyle() const { return _style; }
    void SetStyle(Style style) { _style = style; }

    /// Whether it only adds light to what is behind it.
    bool IsAdditive() const { return _additive; }

    /// What the `Picture` style shows: the name of a camera's texture.
    const std::string& TextureName() const { return _texture; }

    /// Which row of a scene's table of materials says how much of the maps painted over the scene a lit surface of
    /// it takes; 0, as for robots, takes none. It travels as minus the emission's w.
    int MaterialId() const { return _materialId; }
    void SetMaterialId(int id) {
        _materialId = id;
        Changed();
    }

    /// A global value stands in for each that the material does not set.
    const PieceLook& Look(const MaterialValues& globals) const;

private:
    PieceLook Bake(const MaterialValues& globals) const;

    Style _style = Style::Plain;
    bool _additive = false;
    std::string _texture;
    int _materialId = 0;
    mutable PieceLook _look;
    mutable std::optional<std::tuple<Style, std::uint64_t, std::uint64_t>> _bakedFrom;
};

} // namespace Qel::Platform
