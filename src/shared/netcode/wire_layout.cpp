/*
 * Reads, writes, copies, compares and blends records through a table of fields built once from a
 * prototype. A describe function registers the fields, and each entry keeps an offset from the
 * start of the record along with the functions that apply to it. Later calls add that offset to
 * whichever record they are given, and an entry with no function for an operation takes no part in
 * it. Read and Write walk the table in the order of registration, so both ends must describe a
 * record alike.
 */
#include "shared/netcode/wire_layout.h"

#include <algorithm>
#include <cctype>

#include "base/format.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {
namespace {

void* At(void* record, std::ptrdiff_t offset) {
    return static_cast<std::byte*>(record) + offset;
}

const void* At(const void* record, std::ptrdiff_t offset) {
    return static_cast<const std::byte*>(record) + offset;
}

bool PrecedesIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char letter) { return std::tolower(letter); };
    return std::ranges::lexicographical_compare(a, b, {}, lower, lower);
}

} // namespace

// The prototype only serves to measure offsets while describe runs. The pointer is cleared
// afterwards, so the layout does not refer to it for longer than that.
WireLayout::WireLayout(void* prototype, void (*describe)(void* record, WireLayout& wire)) : _prototype(prototype) {
    describe(prototype, *this);
    _prototype = nullptr;
}

// Passes the prototype itself as the field's address, so the entry's offset is 0.
void WireLayout::Local(std::string_view name, std::string_view typeName) {
    Append(name, typeName, _prototype);
}

void WireLayout::Read(IDataReader& reader, void* record) const {
    for (const Field& field : _fields) {
        if (field.read != nullptr) {
            field.read(reader, At(record, field.offset));
        }
    }
    // Derived values come last, since they may depend on fields that the loop has just filled.
    if (_derive != nullptr) {
        _derive(record);
    }
}

void WireLayout::Write(IDataWriter& writer, const void* record) const {
    for (const Field& field : _fields) {
        if (field.write != nullptr) {
            field.write(writer, At(record, field.offset));
        }
    }
}

void WireLayout::Copy(const void* source, void* target) const {
    for (const Field& field : _fields) {
        if (field.copy != nullptr) {
            field.copy(At(source, field.offset), At(target, field.offset));
        }
    }
    if (_derive != nullptr) {
        _derive(target);
    }
}

// A field without a comparison counts as equal, so a difference in it goes unnoticed here.
bool WireLayout::AreEqual(const void* record, const void* other) const {
    return std::ranges::all_of(_fields, [&](const Field& field) {
        return !field.equals || field.equals(At(record, field.offset), At(other, field.offset));
    });
}

void WireLayout::Interpolate(void* record, const void* start, const void* end, float progress) const {
    for (const Field& field : _fields) {
        if (field.blend != nullptr) {
            field.blend(At(record, field.offset), At(start, field.offset), At(end, field.offset), progress);
        } else if (field.copy != nullptr) {
            // A field that cannot be blended takes the end value at once, whatever the progress.
            field.copy(At(end, field.offset), At(record, field.offset));
        }
    }
}

std::string WireLayout::Schema() const {
    // Sorts a copy, because the order of the table itself is the wire order. Fields b of type int
    // and A of type float give "F:float:A;F:int:b;", whichever was registered first.
    std::vector<Field> fields = _fields;
    std::erase_if(fields, [](const Field& field) { return !field.isInSchema; });
    std::ranges::sort(fields, PrecedesIgnoringCase, &Field::name);
    std::string text;
    for (const Field& field : fields) {
        if (field.typeName.empty()) {
            throw LumoException(Format("The type of a replicated field has no name (field={0})", field.name));
        }
        text += Format("F:{0}:{1};", field.typeName, field.name);
    }
    return text;
}

WireLayout::Field& WireLayout::Append(std::string_view name, std::string_view typeName, const void* field) {
    const std::ptrdiff_t offset = static_cast<const std::byte*>(field) - static_cast<const std::byte*>(_prototype);
    return _fields.emplace_back(Field{.name = name, .typeName = typeName, .offset = offset});
}

} // namespace Qel::Lumo::Shared
