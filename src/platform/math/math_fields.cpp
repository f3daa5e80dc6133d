/*
 * Reads and writes the math types as documents. Each `DescribeValue` first offers the value to
 * `FieldCopier::Carry` and stops if that returns true. Otherwise writing fills the target in one
 * fixed form, while reading also accepts shorter ones. Types made of plain numbers share
 * `DescribeNumbers`; colours, gradients and curves add forms of their own. Gradients and curves
 * are sorted by time as they are read, because their evaluation searches by time.
 */
#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/fields.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/geometry.h"
#include "platform/scene/field_copier.h"

namespace Qel::Platform {
namespace {

// The order of the pointers is the order in the document, for both directions. A lone number is
// read into each of them: 2 as a `Vector3` gives (2, 2, 2).
void DescribeNumbers(Fields& fields, std::initializer_list<float*> numbers) {
    if (fields.IsWriting()) {
        Document::List& list = fields.Target().EditList();
        list.reserve(numbers.size());
        for (const float* number : numbers) {
            list.emplace_back(*number);
        }
    } else if (fields.IsReading()) {
        const Document& source = fields.Source();
        // The count must match exactly, which also keeps `index` below within the list.
        if (!source.IsNumber() && (!source.IsList() || source.AsList().size() != numbers.size())) {
            source.Fail(Format("expected a list of {0} numbers", numbers.size()));
        }
        std::size_t index = 0;
        for (float* number : numbers) {
            Fields::Reader(source.IsList() ? source.AsList()[index++] : source, fields.Options()).Value(*number);
        }
    }
}

bool IsReadingListOf(const Fields& fields, std::size_t size) {
    return fields.IsReading() && fields.Source().IsList() && fields.Source().AsList().size() == size;
}

Color ReadNamedColor(const Fields& fields, const Document& name) {
    std::optional<Color> color = Color::FromHex(name.AsText());
    // The palette is asked only when the text is no hex colour, and only if the context has one.
    if (auto* palette = fields.Context<IPalette>(); !color && palette != nullptr) {
        color = palette->FindColor(name.AsText());
    }
    if (!color) {
        name.Fail(Format("unknown colour '{0}'", name.AsText()));
    }
    return *color;
}

Curve ReadCurve(const Document& source) {
    if (source.IsNumber()) {
        return Curve::Constant(FromDocument<float>(source));
    }
    std::vector<CurveKey> keys;
    bool anyTangent = false;
    for (const Document& key : source.AsList()) {
        const auto numbers = FromDocument<std::vector<float>>(key);
        if (numbers.size() < 2 || numbers.size() > 4) {
            key.Fail("a key is [time, value], followed by at most two tangents");
        }
        const bool hasTangent = numbers.size() > 2;
        // A single tangent serves both sides, since `numbers.back()` is then `numbers[2]`; of four
        // numbers, the third is the slope in and the fourth the slope out.
        keys.push_back({numbers[0], numbers[1], hasTangent ? numbers[2] : 0, hasTangent ? numbers.back() : 0});
        anyTangent |= hasTangent;
    }
    // One tangent anywhere keeps the tangents of the whole list, and keys without one are flat.
    // Only a list with none becomes straight lines: [0, 0], [1, 2] gets slope 2.
    return anyTangent ? Curve(std::move(keys)) : Curve::Polyline(std::move(keys));
}

} // namespace

void DescribeValue(Fields& fields, Vector2& v) {
    if (FieldCopier::Carry(fields, v)) {
        return;
    }
    DescribeNumbers(fields, {&v.x, &v.y});
}

void DescribeValue(Fields& fields, Vector3& v) {
    if (FieldCopier::Carry(fields, v)) {
        return;
    }
    DescribeNumbers(fields, {&v.x, &v.y, &v.z});
}

void DescribeValue(Fields& fields, Vector4& v) {
    if (FieldCopier::Carry(fields, v)) {
        return;
    }
    DescribeNumbers(fields, {&v.x, &v.y, &v.z, &v.w});
}

void DescribeValue(Fields& fields, Rect& rect) {
    if (FieldCopier::Carry(fields, rect)) {
        return;
    }
    DescribeNumbers(fields, {&rect.x, &rect.y, &rect.width, &rect.height});
}

void DescribeValue(Fields& fields, Quaternion& rotation) {
    if (FieldCopier::Carry(fields, rotation)) {
        return;
    }
    // Three numbers are degrees about x, y and z. Writing gives the four components instead.
    if (IsReadingListOf(fields, 3)) {
        rotation = Quaternion::Euler(FromDocument<Vector3>(fields.Source()));
    } else {
        DescribeNumbers(fields, {&rotation.x, &rotation.y, &rotation.z, &rotation.w});
    }
}

void DescribeValue(Fields& fields, Color& color) {
    if (FieldCopier::Carry(fields, color)) {
        return;
    }
    if (fields.IsReading() && fields.Source().IsText()) {
        color = ReadNamedColor(fields, fields.Source());
    } else if (IsReadingListOf(fields, 2)) {
        const Document::List& parts = fields.Source().AsList();
        // The given alpha replaces the one in the text: ["#FF000080", 1] is opaque red.
        color = ReadNamedColor(fields, parts[0]).WithAlpha(FromDocument<float>(parts[1]));
    } else if (IsReadingListOf(fields, 3)) {
        // The list leaves alpha out, and `color` may still hold an earlier one.
        color.a = 1;
        DescribeNumbers(fields, {&color.r, &color.g, &color.b});
    } else {
        DescribeNumbers(fields, {&color.r, &color.g, &color.b, &color.a});
    }
}

void DescribeValue(Fields& fields, Gradient& gradient) {
    if (FieldCopier::Carry(fields, gradient)) {
        return;
    }
    if (fields.IsWriting()) {
        Document::List& stops = fields.Target().EditList();
        for (const Gradient::Stop& stop : gradient.stops) {
            stops.emplace_back(Document::List{stop.time, ToDocument(stop.color)});
        }
    } else if (fields.IsReading()) {
        const Document& source = fields.Source();
        // [1, 0, 0] holds numbers, not lists, and so is one colour, kept as a single stop. An
        // empty list passes the test and leaves no stops, which evaluates to white.
        if (!source.IsList() || !std::ranges::all_of(source.AsList(), &Document::IsList)) {
            gradient.stops = {{0, FromDocument<Color>(source, fields.Options())}};
            return;
        }
        gradient.stops.clear();
        for (const Document& stop : source.AsList()) {
            const auto [time, color] = FromDocument<std::array<Document, 2>>(stop);
            gradient.stops.push_back({FromDocument<float>(time), FromDocument<Color>(color, fields.Options())});
        }
        // The stable sort keeps stops of equal time as listed, so two of them make a hard edge.
        std::ranges::stable_sort(gradient.stops, {}, &Gradient::Stop::time);
    }
}

void DescribeValue(Fields& fields, Curve& curve) {
    if (FieldCopier::Carry(fields, curve)) {
        return;
    }
    if (fields.IsWriting()) {
        Document::List& keys = fields.Target().EditList();
        for (const CurveKey& key : curve.Keys()) {
            // All four numbers are written even when the tangents are 0, because a list of pairs
            // would be read back as straight lines.
            keys.push_back(ToDocument(Vector4{key.time, key.value, key.inTangent, key.outTangent}));
        }
    } else if (fields.IsReading()) {
        curve = ReadCurve(fields.Source());
    }
}

} // namespace Qel::Platform
