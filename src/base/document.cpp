/*
 * Keeps one value per node in a variant and hands it out by type. The Is methods test which
 * alternative is held, and the As methods end in Expect, which throws through Fail, so a node of
 * the wrong type is reported with its location when it has one. Reading leaves a node as it was,
 * while EditList, EditMap and Set first turn a null node into a container. A map is a vector of
 * members, so it keeps the order of insertion and is searched from the front.
 */
#include "base/document.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/format.h"

namespace Qel::inline Base {

std::string SourceLocation::ToString() const {
    return file ? Format("{0}:{1}", *file, line) : std::string();
}

Document::Document() = default;
Document::Document(bool value) : _value(value) {}
Document::Document(float value) : _value(value) {}
Document::Document(double value) : _value(value) {}
Document::Document(std::string value) : _value(std::move(value)) {}
Document::Document(const char* value) : _value(std::string(value)) {}
Document::Document(Bytes value) : _value(std::move(value)) {}
Document::Document(DateTime value) : _value(value) {}
Document::Document(List value) : _value(std::move(value)) {}
Document::Document(Map value) : _value(std::move(value)) {}
Document::Document(Value value, SourceLocation location) : _value(std::move(value)), _location(std::move(location)) {}
Document::Document(const Document&) = default;
Document::Document(Document&&) noexcept = default;
Document::~Document() = default;

// The argument comes by value, so the copy is complete before this node changes. A node can
// therefore be assigned one of its own descendants, although that destroys the tree which held it.
Document& Document::operator=(Document other) noexcept {
    _value = std::move(other._value);
    _location = std::move(other._location);
    return *this;
}

// Keeps the unsigned alternative for values above the signed maximum: 5 is stored signed, 2^63
// unsigned. Variants compare the alternative first, so a signed 5 and an unsigned 5 are equal only
// because both end up signed.
Document::Value Document::Narrowest(std::uint64_t value) {
    return std::in_range<std::int64_t>(value) ? Value(static_cast<std::int64_t>(value)) : Value(value);
}

template <class T>
const T& Document::Expect(std::string_view what) const {
    if (const T* value = std::get_if<T>(&_value)) {
        return *value;
    }
    Fail(Format("expected {0}", what));
}

bool Document::IsNull() const {
    return std::holds_alternative<std::monostate>(_value);
}

bool Document::IsBool() const {
    return std::holds_alternative<bool>(_value);
}

bool Document::IsInteger() const {
    return std::holds_alternative<std::int64_t>(_value) || std::holds_alternative<std::uint64_t>(_value);
}

bool Document::IsNumber() const {
    return IsInteger() || std::holds_alternative<float>(_value) || std::holds_alternative<double>(_value);
}

bool Document::IsText() const {
    return std::holds_alternative<std::string>(_value);
}

bool Document::IsList() const {
    return std::holds_alternative<List>(_value);
}

bool Document::IsMap() const {
    return std::holds_alternative<Map>(_value);
}

bool Document::AsBool() const {
    return Expect<bool>("true or false");
}

// A number above the signed maximum is held unsigned, so it throws here instead of wrapping to a
// negative one.
std::int64_t Document::AsInteger() const {
    return Expect<std::int64_t>("a whole number");
}

std::uint64_t Document::AsUnsigned() const {
    // Non-negative numbers are normally held signed, so both alternatives must be tried. A signed
    // -1 falls through to Expect and throws.
    if (const auto* small = std::get_if<std::int64_t>(&_value); small && *small >= 0) {
        return static_cast<std::uint64_t>(*small);
    }
    return Expect<std::uint64_t>("a whole number of zero or more");
}

double Document::AsDouble() const {
    if (const auto* whole = std::get_if<std::int64_t>(&_value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* single = std::get_if<float>(&_value)) {
        return *single;
    }
    // Signed values have returned above, so IsInteger can only mean the unsigned alternative here.
    // Whole numbers beyond 2^53 may be rounded.
    return IsInteger() ? static_cast<double>(AsUnsigned()) : Expect<double>("a number");
}

const std::string& Document::AsText() const {
    return Expect<std::string>("a text");
}

Bytes Document::AsBytes() const {
    auto decoded = IsText() ? Text::TryParseBase64(AsText()) : std::nullopt;
    // Text that does not decode still holds a string, so Expect throws with the node's location.
    return decoded ? std::move(*decoded) : Expect<Bytes>("bytes");
}

DateTime Document::AsDateTime() const {
    const auto parsed = IsText() ? DateTime::TryParse(AsText()) : std::nullopt;
    return parsed ? *parsed : Expect<DateTime>("a date");
}

const Document::List& Document::AsList() const {
    return Expect<List>("a list");
}

const Document::Map& Document::AsMap() const {
    return Expect<Map>("a map");
}

Document::List& Document::EditList() {
    // The cast only removes the const that AsList adds. A node that is neither null nor a list
    // throws and is not overwritten.
    return IsNull() ? _value.emplace<List>() : const_cast<List&>(AsList());
}

Document::Map& Document::EditMap() {
    return IsNull() ? _value.emplace<Map>() : const_cast<Map&>(AsMap());
}

// Null means that the map lacks the name; a node that is no map, a null one included, throws. Of
// duplicate names the first is found.
const Document* Document::Find(std::string_view name) const {
    const auto& members = AsMap();
    const auto found = std::ranges::find(members, name, &Member::name);
    return found == members.end() ? nullptr : &found->value;
}

const Document& Document::At(std::string_view name) const {
    if (const Document* member = Find(name)) {
        return *member;
    }
    Fail(Format("'{0}' is missing", name));
}

// An existing member is replaced in place and keeps its position. The returned reference points
// into the vector, so a later Set that appends can invalidate it.
Document& Document::Set(std::string_view name, Document value) {
    auto& members = EditMap();
    if (const auto found = std::ranges::find(members, name, &Member::name); found != members.end()) {
        return found->value = std::move(value);
    }
    return members.emplace_back(std::string(name), std::move(value)).value;
}

void Document::Fail(std::string_view problem) const {
    throw SerializationException(_location.file ? Format("{0}: {1}", _location, problem) : std::string(problem));
}

bool Document::operator==(const Document& other) const {
    return _value == other._value;
}

} // namespace Qel::inline Base
