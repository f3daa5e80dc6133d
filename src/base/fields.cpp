/*
 * Carries out the parts of a record's walk that need no template, between records and documents or
 * over a copy's tape. Field finds or creates the node of one field and runs the visitor on it with
 * a child walker, which ends in a Leaf or in a nested record. BeginRecord must precede the fields,
 * as it resets the position and creates the target container; EndRecord must follow them, as it
 * reports members that no field asked for.
 */
#include "base/fields.h"

#include <algorithm>
#include <cctype>

#include "base/exceptions.h"

namespace Qel::inline Base {
namespace {

/// Lowers the leading capitals, but for one that begins the next word: "ID" is "id", "URLPath" is "urlPath".
std::string CamelCase(std::string_view name) {
    std::string text(name);
    for (std::size_t i = 0; i < text.size() && std::isupper(text[i]); ++i) {
        // In "URLPath" the loop stops at "P", since a small letter follows it. The test for i > 0
        // still lets "Speed" become "speed".
        if (i > 0 && i + 1 < text.size() && !std::isupper(text[i + 1])) {
            break;
        }
        text[i] = static_cast<char>(std::tolower(text[i]));
    }
    return text;
}

double ReadReal(const Document& source) {
    // NaN and the infinities come as their names.
    const auto named = source.IsText() ? Text::TryParseDouble(source.AsText()) : std::nullopt;
    // Only non-finite names are taken from text; a quoted "1.5" goes on to AsDouble, which throws.
    return named && !std::isfinite(*named) ? *named : source.AsDouble();
}

/// Moves a value in whichever direction the walk goes.
template <class T, class Read>
void Transfer(const Fields& fields, T& value, Read read) {
    if (fields.IsReading()) {
        // std::invoke lets callers pass either a member function of Document or a plain callable.
        // The cast narrows ReadReal's double for a float field.
        value = static_cast<T>(std::invoke(read, fields.Source()));
    } else if (fields.IsWriting()) {
        fields.Target() = value;
    }
}

} // namespace

void FieldTape::Grow(std::size_t size) {
    // At least doubling keeps repeated Puts cheap, and the first term covers a single large one:
    // with 200 of 256 bytes used, adding 100 needs 300 and allocates 512.
    const std::size_t capacity = std::max({_size + size, 2 * _capacity, std::size_t{256}});
    auto bytes = std::make_unique_for_overwrite<std::byte[]>(capacity);
    if (_size > 0) {
        std::memcpy(bytes.get(), _bytes.get(), _size);
    }
    _bytes = std::move(bytes);
    _capacity = capacity;
}

void FieldTape::FailOverrun() {
    throw InvalidOperationException("a copy took more of its fields than its original gave");
}

void Fields::CopyText(std::string& text) {
    FieldTape& tape = *_options.tape;
    if (IsWriting()) {
        // A text travels as its length and then its characters. An empty one is the length alone,
        // because Put must not be given a size of 0.
        const std::size_t size = text.size();
        tape.Put(&size, sizeof size);
        if (size > 0) {
            tape.Put(text.data(), size);
        }
    } else if (IsReading()) {
        std::size_t size = 0;
        std::memcpy(&size, tape.Take(sizeof size), sizeof size);
        text.assign(size > 0 ? reinterpret_cast<const char*>(tape.Take(size)) : "", size);
    }
}

void Fields::BeginRecord() {
    _position = 0;
    if (IsWriting()) {
        *_target = _options.positional ? Document(Document::List()) : Document(Document::Map());
    } else if (IsReading() && _options.strict && !_source->IsNull()) {
        // Sized only for strict reading. Otherwise the vector stays empty, so FindSource marks
        // nothing and EndRecord finds nothing unread.
        _membersRead.assign(_source->AsMap().size(), false);
    }
}

void Fields::EndRecord() {
    if (const auto unread = std::ranges::find(_membersRead, false); unread != _membersRead.end()) {
        const auto& member = At(_source->AsMap(), unread - _membersRead.begin());
        member.value.Fail(Format("unknown field '{0}'", member.name));
    }
}

bool Fields::Field(std::string_view name, void* value, bool isDefault, Visitor visit) {
    // The child has its own position and read marks, so a nested record does not disturb those of
    // this one.
    Fields field(_options);
    if (IsReading()) {
        field._source = FindSource(name);
        if (!field._source) {
            // Returning before the visit leaves the value untouched; Required turns this result
            // into an error.
            return false;
        }
    } else if (IsWriting() && _options.positional) {
        // Defaults are written here even with omitDefaults, because the reader matches by position
        // and a gap would shift every later field.
        field._target = &_target->EditList().emplace_back();
    } else if (IsWriting()) {
        if (isDefault && _options.omitDefaults) {
            return true;
        }
        field._target =
            &_target->EditMap().emplace_back(_options.camelCase ? CamelCase(name) : std::string(name)).value;
    }
    // A walk that neither reads nor writes gets here too, with a child that has no node, so that
    // DescribeValue functions still run.
    visit(field, value);
    return true;
}

const Document* Fields::FindSource(std::string_view name) {
    if (_source->IsNull()) {
        return nullptr;
    }
    if (_options.positional) {
        const auto& elements = _source->AsList();
        // A list shorter than the record leaves the remaining fields missing: with two elements, a
        // third field gets null.
        return _position < elements.size() ? &elements[_position++] : nullptr;
    }
    const auto& members = _source->AsMap();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The first match wins, so under camelCase an earlier "Speed" is taken before an exact
        // "speed".
        if (members[i].name == name || (_options.camelCase && Text::EqualsIgnoreCase(members[i].name, name))) {
            if (i < _membersRead.size()) {
                _membersRead[i] = true;
            }
            return &members[i].value;
        }
    }
    return nullptr;
}

void Fields::FailMissing(std::string_view name) const {
    _source->Fail(Format("'{0}' is missing", name));
}

void Fields::Leaf(bool& value) {
    Transfer(*this, value, &Document::AsBool);
}

void Fields::Leaf(float& value) {
    Transfer(*this, value, ReadReal);
}

void Fields::Leaf(double& value) {
    Transfer(*this, value, ReadReal);
}

void Fields::Leaf(std::string& value) {
    // A content file may write a text such as 100 without quotes.
    Transfer(*this, value, [](const Document& source) {
        // Null reads as an empty text and the integer 100 as "100", but a fraction such as 1.5
        // throws in AsText.
        return source.IsNull() ? std::string() : source.IsInteger() ? ToText(source.AsInteger()) : source.AsText();
    });
}

void Fields::Leaf(Bytes& value) {
    Transfer(*this, value, [](const Document& source) { return source.IsNull() ? Bytes() : source.AsBytes(); });
}

void Fields::Leaf(DateTime& value) {
    Transfer(*this, value, &Document::AsDateTime);
}

void Fields::Leaf(Document& value) {
    Transfer(*this, value, std::identity());
}

// Positional records hold the ticks as a number and named ones hold text, so both directions must
// use the same setting.
void Fields::Leaf(TimeSpan& value) {
    if (IsWriting()) {
        *_target = _options.positional ? Document(value.Ticks()) : Document(value.ToString());
    } else if (IsReading() && _options.positional) {
        value = TimeSpan(_source->AsInteger());
    } else if (IsReading()) {
        const auto parsed = TimeSpan::TryParse(_source->AsText());
        if (!parsed) {
            _source->Fail("expected a time span such as \"01:30:00\"");
        }
        value = *parsed;
    }
}

// Integer passes the limits of the field's type, so its narrowing cast cannot change the value:
// 200 for a signed 8-bit field throws here.
std::int64_t Fields::ReadSigned(std::int64_t min, std::int64_t max) const {
    const auto value = _source->AsInteger();
    if (value < min || value > max) {
        _source->Fail(Format("{0} is not between {1} and {2}", value, min, max));
    }
    return value;
}

std::uint64_t Fields::ReadUnsigned(std::uint64_t max) const {
    // A negative number already throws in AsUnsigned, so only the upper limit is left to check.
    const auto value = _source->AsUnsigned();
    if (value > max) {
        _source->Fail(Format("{0} is not between 0 and {1}", value, max));
    }
    return value;
}

const Document::List& Fields::SourceElements(std::optional<std::size_t> exactCount) const {
    // Static because a reference to it is returned. A null node counts as an empty list, which
    // still fails when an exact count above 0 is wanted.
    static const Document::List none;
    const auto& elements = _source->IsNull() ? none : _source->AsList();
    if (exactCount && elements.size() != *exactCount) {
        _source->Fail(Format("expected a list of {0}", *exactCount));
    }
    return elements;
}

Document Fields::KeyOf(const Document::Member& member, bool mayBeNumber) {
    // Member names are texts, so "7" must become the number 7 before an integer key can read it.
    // Text keys pass false and keep "007" as written; a name that is no number stays text, which
    // suits enumeration names.
    const auto number = mayBeNumber ? Text::TryParseLong(member.name) : std::nullopt;
    Document key = number ? Document(*number) : Document(member.name);
    // A name has no location of its own, so the key borrows its value's for error messages.
    key.SetLocation(member.value.Location());
    return key;
}

} // namespace Qel::inline Base
