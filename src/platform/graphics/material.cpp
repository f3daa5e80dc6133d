/*
 * Stores material values by property id and turns them into the `PieceLook` that a piece is drawn
 * with. One table gives the known properties their field names and fallbacks, and serves both
 * reading a material's fields and looking up values that were never set. Setting a value or an
 * array raises the revision, by which `Look` tells whether its cached result still holds or `Bake`
 * must run again.
 */
#include "platform/graphics/material.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/animation/animatable.h"

namespace Qel::Platform {
namespace {

using namespace MaterialProperty;

// Decides whether `Describe` offers the property as a float, a `Color` or a `Vector4`; in storage
// all three are a `Vector4`.
enum class Kind { Number, Color, Vector };

struct KnownProperty {
    PropertyId id;
    const char* field;
    Kind kind;
    Vector4 fallback;
};

// A number sits in x, where `GetFloat` reads it. The fallbacks leave a material whole: a progress
// of -1 dissolves nothing, and a black emission stays black whatever the glow.
constexpr auto KnownProperties = std::to_array<KnownProperty>({
    {BaseColor, "color", Kind::Color, {1, 1, 1, 1}},
    {ShapeColor, "tint", Kind::Color, {1, 1, 1, 1}},
    {EmissionColor, "emission", Kind::Color, {0, 0, 0, 1}},
    {Glow, "glow", Kind::Number, {1}},
    {Alpha, "alpha", Kind::Number, {1}},
    {FadeAmount, "fade", Kind::Number, {0}},
    {Cutoff, "cutoff", Kind::Number, {0}},
    {Progress, "progress", Kind::Number, {-1}},
    {Gloss, "gloss", Kind::Number, {0.25F}},
    {Metal, "metal", Kind::Number, {0}},
    {Rim, "rim", Kind::Number, {0}},
    {PatternColor, "patternColor", Kind::Color, {0, 0, 0, 0.5F}},
    {PatternSize, "patternSize", Kind::Number, {4}},
    {Tiling, "tiling", Kind::Vector, {1, 1, 0, 0}},
    {Wobble, "wobble", Kind::Number, {0}},
    {WobbleSpeed, "wobbleSpeed", Kind::Number, {0.5F}},
    {Thickness, "thickness", Kind::Number, {0.05F}},
    {InsideFill, "insideFill", Kind::Number, {0}},
    {OutlineWidth, "outlineWidth", Kind::Number, {0.05F}},
    {CentralCircleSize, "centralCircleSize", Kind::Number, {0}},
});

// Offers the current value to the fields and stores it only if they changed it. An untouched
// property thus stays unset, and a global value can still stand in for it. The same goes for a
// field that repeats the value already read: an alpha of 1 on a new material sets nothing.
template <class T>
void DescribeProperty(Fields& fields, const char* name, T value, const std::function<void(T)>& change) {
    const T before = value;
    fields(name, value);
    if (value != before) {
        change(value);
    }
}

} // namespace

Color MaterialValues::GetColor(PropertyId id) const {
    return ToColor(GetVector(id));
}

Vector4 MaterialValues::GetVector(PropertyId id) const {
    if (const Vector4* value = Find(id)) {
        return *value;
    }
    // Never set here, so the table's fallback counts; an id that the table lacks reads as zero.
    const auto known = std::ranges::find(KnownProperties, id, &KnownProperty::id);
    return known != KnownProperties.end() ? known->fallback : Vector4{};
}

void MaterialValues::SetVector(PropertyId id, Vector4 value) {
    // Removing the old entry first keeps one entry for each id, which `Find` relies on as it stops
    // at the first match. The revision grows even if the value is the same as before.
    std::erase_if(_values, [&](const auto& entry) { return entry.first == id; });
    _values.emplace_back(id, value);
    ++_revision;
}

void MaterialValues::SetTexture(PropertyId id, std::string path) {
    std::erase_if(_textures, [&](const auto& entry) { return entry.first == id; });
    _textures.emplace_back(id, std::move(path));
    ++_revision;
}

const std::string* MaterialValues::GetTexture(PropertyId id) const {
    const auto found = std::ranges::find(_textures, id, &std::pair<PropertyId, std::string>::first);
    // Points into the list, so it must not be kept past the next `SetTexture`.
    return found != _textures.end() ? &found->second : nullptr;
}

// Leaves the revision as it is: `Bake` reads no keywords, so a cached look does not depend on
// them.
void MaterialValues::SetKeyword(const std::string& keyword, bool on) {
    if (on) {
        _keywords.insert(keyword);
    } else {
        _keywords.erase(keyword);
    }
}

namespace {

// The span looks into the stored list and copies nothing, so setting that id again may leave it
// dangling.
template <class T>
std::span<const T> FindArray(const std::vector<std::pair<PropertyId, std::vector<T>>>& arrays, PropertyId id) {
    const auto found = std::ranges::find(arrays, id, &std::pair<PropertyId, std::vector<T>>::first);
    return found != arrays.end() ? std::span<const T>(found->second) : std::span<const T>();
}

template <class T>
void StoreArray(std::vector<std::pair<PropertyId, std::vector<T>>>& arrays, PropertyId id, std::span<const T> values) {
    auto found = std::ranges::find(arrays, id, &std::pair<PropertyId, std::vector<T>>::first);
    if (found == arrays.end()) {
        found = arrays.insert(arrays.end(), {id, {}});
    }
    // Reuses the list's memory where it is large enough. The values must not come from this same
    // list, as `assign` may not read from the vector it fills.
    found->second.assign(values.begin(), values.end());
}

} // namespace

std::span<const Vector4> MaterialValues::GetVectorArray(PropertyId id) const {
    return FindArray(_vectorArrays, id);
}

std::span<const float> MaterialValues::GetFloatArray(PropertyId id) const {
    return FindArray(_floatArrays, id);
}

void MaterialValues::SetVectorArray(PropertyId id, std::span<const Vector4> values) {
    StoreArray(_vectorArrays, id, values);
    ++_revision;
}

void MaterialValues::SetFloatArray(PropertyId id, std::span<const float> values) {
    StoreArray(_floatArrays, id, values);
    ++_revision;
}

const Vector4* MaterialValues::Find(PropertyId id) const {
    const auto found = std::ranges::find(_values, id, &std::pair<PropertyId, Vector4>::first);
    // Points into `_values`, so it holds only until the next `SetVector`.
    return found != _values.end() ? &found->second : nullptr;
}

void PieceLook::Tint(Vector4 tint) {
    color = {color.x * tint.x, color.y * tint.y, color.z * tint.z, color.w * tint.w};
    // The emission's w is kept, because it carries a marker for the shader and not light.
    emission = {emission.x * tint.x, emission.y * tint.y, emission.z * tint.z, emission.w};
}

Vector4 ToLinear(Color color) {
    // Negative channels are cut to 0, as `pow` gives no number for them with a broken exponent.
    // Values above 1 are kept: 0.5 becomes about 0.22, and 2 about 4.6.
    const auto decode = [](float channel) { return std::pow(std::max(channel, 0.0F), 2.2F); };
    return {decode(color.r), decode(color.g), decode(color.b), color.a};
}

void Material::Describe(Fields& fields) {
    fields("style", _style);
    fields("additive", _additive);
    fields("texture", _texture);
    fields("materialId", _materialId);
    for (const KnownProperty& known : KnownProperties) {
        const PropertyId id = known.id;
        if (known.kind == Kind::Number) {
            DescribeProperty<float>(fields, known.field, GetFloat(id), [&](float value) { SetFloat(id, value); });
        } else if (known.kind == Kind::Color) {
            DescribeProperty<Color>(fields, known.field, GetColor(id), [&](Color value) { SetColor(id, value); });
        } else {
            DescribeProperty<Vector4>(fields, known.field, GetVector(id), [&](Vector4 value) { SetVector(id, value); });
        }
    }
}

// Bakes at the first call, when `_bakedFrom` is empty, and then whenever the style or either
// revision differs. The style is compared by itself because `SetStyle` does not raise the
// revision. The result refers to the cache, so a later call may overwrite it; though const, this
// writes members and must not run on one material from two threads at once.
const PieceLook& Material::Look(const MaterialValues& globals) const {
    if (const std::tuple sources{_style, Revision(), globals.Revision()}; _bakedFrom != sources) {
        _look = Bake(globals);
        _bakedFrom = sources;
    }
    return _look;
}

PieceLook Material::Bake(const MaterialValues& globals) const {
    // The choice is made for each property: the material's own value if set, else the global one,
    // else the fallback that the globals give for an unset id.
    const auto owner = [&](PropertyId id) -> const MaterialValues& { return Has(id) ? *this : globals; };
    const auto number = [&](PropertyId id) { return owner(id).GetFloat(id); };
    const auto color = [&](PropertyId id) { return ToLinear(owner(id).GetColor(id)); };

    // Progress is brought from -1..1 to 0..1 and the larger share wins: a cutoff of 0.3 with a
    // progress of 0 gives 0.5.
    PieceLook look{.dissolved = std::max(number(Cutoff), (number(Progress) + 1) / 2),
                   .color = color(BaseColor),
                   .emission = color(EmissionColor) * number(Glow),
                   .finish = {number(Gloss), number(Metal), number(PatternSize), number(Rim)},
                   .detail = color(PatternColor),
                   .tiling = owner(Tiling).GetVector(Tiling)};
    // Replaces the w that came with the emission colour: 1 for additive, minus the id for lit
    // styles, so -3 for id 3, and otherwise 0. Additive goes before the id, and a negative id
    // counts as 0.
    look.emission.w = _additive ? 1.0F : IsLit(_style) ? -static_cast<float>(std::max(_materialId, 0)) : 0.0F;
    // Alpha and fade multiply: an alpha of 0.8 with a fade of 0.25 leaves 0.6 of the base colour's
    // own alpha. The tint's alpha then comes on top.
    look.color.w *= Clamp01(number(Alpha)) * Clamp01(1 - number(FadeAmount));
    look.Tint(color(ShapeColor));
    if (_style == Style::Ring) {
        // A ring has its measures where other styles have the pattern colour.
        look.detail = {number(Thickness), number(InsideFill), number(OutlineWidth), number(CentralCircleSize)};
    } else if (_style == Style::Beam) {
        look.finish = {number(Wobble), number(WobbleSpeed)};
        // Must come after the alpha and the tint, so that the copy has both.
        look.detail = look.color;
    } else if (_style == Style::Shield) {
        // Which spots it shows is the drawing's to say.
        look.detail = {};
    }
    return look;
}

} // namespace Qel::Platform
