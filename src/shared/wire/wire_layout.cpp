/*
 * Turns a record's list of fields into byte offsets and steps, then walks them to read, write,
 * copy, compare and interpolate records. The constructor has `describe` list the fields through
 * `Append` and then calls `Plan`, which merges neighbouring plain fields into spans. `Copy`,
 * `CopyLeavesAsIs` and `AreEqual` run on those planned steps, while `Read`, `Write`, `Interpolate`
 * and `Schema` go through the fields themselves. The walking methods are const and keep no state
 * between calls.
 */
#include "shared/wire/wire_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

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

template <class Word>
Word Load(const void* bytes) {
    Word word;
    // Copying the bytes allows any address, while reading through a cast pointer would need one
    // aligned for the word.
    std::memcpy(&word, bytes, sizeof(Word));
    return word;
}

/// Whether two spans of bytes are the same. Those of up to 16 bytes, as most fields and many records are, are
/// compared without a call, as two words that overlap where the size is not one of their own.
bool AreSameBytes(const void* a, const void* b, std::size_t size) {
    const auto same = [&]<class Word>(Word) {
        // For 13 bytes the 8-byte words start at 0 and 5 and share bytes 5 to 7; for exactly 8
        // both start at 0. A size below the word's would wrap around here, hence the descending
        // tests below.
        const std::size_t last = size - sizeof(Word);
        return Load<Word>(a) == Load<Word>(b) && Load<Word>(At(a, static_cast<std::ptrdiff_t>(last))) ==
                                                     Load<Word>(At(b, static_cast<std::ptrdiff_t>(last)));
    };
    if (size > 16) {
        return std::memcmp(a, b, size) == 0;
    }
    if (size >= 8) {
        return same(std::uint64_t());
    }
    if (size >= 4) {
        return same(std::uint32_t());
    }
    if (size >= 2) {
        return same(std::uint16_t());
    }
    // An empty span is equal without touching either pointer.
    return size == 0 || Load<std::uint8_t>(a) == Load<std::uint8_t>(b);
}

/// The same for copying: both words are loaded before either is stored, so that the spans may overlap.
void CopyBytes(void* target, const void* source, std::size_t size) {
    const auto copy = [&]<class Word>(Word) {
        const auto last = static_cast<std::ptrdiff_t>(size - sizeof(Word));
        const Word first = Load<Word>(source);
        const Word end = Load<Word>(At(source, last));
        std::memcpy(target, &first, sizeof(Word));
        std::memcpy(At(target, last), &end, sizeof(Word));
    };
    if (size > 16) {
        std::memmove(target, source, size);
    } else if (size >= 8) {
        copy(std::uint64_t());
    } else if (size >= 4) {
        copy(std::uint32_t());
    } else if (size >= 2) {
        copy(std::uint16_t());
    } else if (size == 1) {
        copy(std::uint8_t());
    }
}

bool PrecedesIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char letter) { return std::tolower(letter); };
    return std::ranges::lexicographical_compare(a, b, {}, lower, lower);
}

} // namespace

// The prototype only serves to turn field addresses into offsets, so it is dropped once the
// listing ends. `Plan` has to come last: it needs every field with its options, and whether a
// derive function was set.
WireLayout::WireLayout(void* prototype, void (*describe)(void* record, WireLayout& wire)) : _prototype(prototype) {
    describe(prototype, *this);
    _prototype = nullptr;
    Plan();
}

// Fields that share no byte may be taken in any order: first those done as bytes, by place, so that the ones that
// touch make one span. Should some overlap, each keeps its place in the list.
void WireLayout::Plan() {
    const auto plan = [](std::vector<const Field*> fields, bool Field::* byBytes, auto single) {
        std::vector<const Field*> byPlace = fields;
        std::ranges::sort(byPlace, {}, &Field::offset);
        // Ordered by offset, any overlap shows up between some pair of neighbours. Four bytes at 0
        // and four at 4 are apart, as 4 > 4 is false; a field listed twice is not.
        const bool areApart = std::ranges::adjacent_find(byPlace, [](const Field* a, const Field* b) {
                                  return a->offset + static_cast<std::ptrdiff_t>(a->size) > b->offset;
                              }) == byPlace.end();
        if (areApart) {
            std::ranges::stable_sort(fields, [&](const Field* a, const Field* b) {
                // Fields with an operation of their own compare as equivalent, so the stable sort
                // leaves them in listing order behind the byte fields.
                return a->*byBytes != b->*byBytes ? a->*byBytes : a->*byBytes && a->offset < b->offset;
            });
        }
        std::vector<decltype(single(*fields.front()))> steps;
        // True only while the last step is a byte span, so that a field with its own operation is
        // never widened. Four-byte fields at 8, 12 and 20 give one span of 8 bytes at 8 and
        // another of 4 at 20.
        bool extends = false;
        for (const Field* field : fields) {
            if (!(field->*byBytes)) {
                steps.push_back(single(*field));
                extends = false;
            } else if (extends &&
                       steps.back().offset + static_cast<std::ptrdiff_t>(steps.back().size) == field->offset) {
                steps.back().size += field->size;
            } else {
                // The operation stays null, which is how `Copy` and `AreEqual` recognize a span of
                // bytes.
                steps.push_back({.offset = field->offset, .size = field->size});
                extends = true;
            }
        }
        return steps;
    };
    // These pointers into `_fields` hold because nothing is appended any more; the finished steps
    // keep values, not pointers.
    std::vector<const Field*> copied;
    std::vector<const Field*> compared;
    for (const Field& field : _fields) {
        if (field.copy != nullptr) {
            copied.push_back(&field);
        }
        if (field.equals != nullptr) {
            compared.push_back(&field);
        }
    }
    if (!copied.empty()) {
        _copies = plan(copied, &Field::isCopiedByBytes, [](const Field& field) {
            return CopyStep{.offset = field.offset, .size = field.size, .copy = field.copy};
        });
    }
    // With no copy steps at all this is true as well, unless something is derived: copying nothing
    // changes nothing.
    _isCopiedAsBytes =
        _derive == nullptr && std::ranges::all_of(_copies, [](const CopyStep& step) { return step.copy == nullptr; });
    if (!compared.empty()) {
        _comparisons = plan(compared, &Field::isComparedByBytes, [](const Field& field) {
            return ComparisonStep{
                .offset = field.offset, .size = field.size, .equals = field.equals, .state = field.comparison};
        });
    }
}

void WireLayout::Local(std::string_view name, std::string_view typeName) {
    // Passing the prototype itself gives offset 0. Size and operations keep their defaults, so
    // only `Schema` takes notice of the entry.
    Append(name, typeName, _prototype);
}

// Fields are taken in listing order, the same as in `Write`; reordering a record's list therefore
// changes its wire format.
void WireLayout::Read(IDataReader& reader, void* record) const {
    for (const Field& field : _fields) {
        if (field.read != nullptr) {
            field.read(reader, At(record, field.offset));
        }
    }
    // Runs after the whole loop, since a derived field may depend on any of those just read.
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
    for (const CopyStep& step : _copies) {
        if (step.copy == nullptr) {
            CopyBytes(At(target, step.offset), At(source, step.offset), step.size);
        } else {
            step.copy(At(source, step.offset), At(target, step.offset));
        }
    }
    if (_derive != nullptr) {
        _derive(target);
    }
}

bool WireLayout::CopyLeavesAsIs(const void* source, const void* target) const {
    // A field's own copy may do more than move bytes, and a derived field has no step, so neither
    // can be judged here. Past this point every step is a span.
    if (!_isCopiedAsBytes) {
        return false;
    }
    return std::ranges::all_of(_copies, [&](const CopyStep& step) {
        return AreSameBytes(At(source, step.offset), At(target, step.offset), step.size);
    });
}

// Stops at the first difference. Fields without a comparison have no step, so a record with none
// compared equals any other.
bool WireLayout::AreEqual(const void* record, const void* other) const {
    for (const ComparisonStep& step : _comparisons) {
        const void* a = At(record, step.offset);
        const void* b = At(other, step.offset);
        if (step.equals == nullptr ? !AreSameBytes(a, b, step.size) : !step.equals(a, b, step.state)) {
            return false;
        }
    }
    return true;
}

void WireLayout::Interpolate(void* record, const void* start, const void* end, float progress) const {
    for (const Field& field : _fields) {
        if (field.blend != nullptr) {
            // A field without a blend takes the end value at any progress, even 0; one with
            // neither blend nor copy keeps what the record holds.
            field.blend(At(record, field.offset), At(start, field.offset), At(end, field.offset), progress);
        } else if (field.copy != nullptr) {
            field.copy(At(end, field.offset), At(record, field.offset));
        }
    }
}

std::string WireLayout::Schema() const {
    // Sorting a copy keeps `_fields` in wire order. The check for a type name comes after the
    // filter, so a field outside the schema may go without one.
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

// Works only while the constructor runs `describe`, as the offset is measured from the prototype.
// The returned reference lasts until the next append, which may move the list, so options must be
// set before another field is listed. The name is kept as a view, and its text must outlive the
// layout.
WireLayout::Field& WireLayout::Append(std::string_view name, std::string_view typeName, const void* field) {
    const std::ptrdiff_t offset = static_cast<const std::byte*>(field) - static_cast<const std::byte*>(_prototype);
    return _fields.emplace_back(Field{.name = name, .typeName = typeName, .offset = offset});
}

} // namespace Qel::Lumo::Shared
