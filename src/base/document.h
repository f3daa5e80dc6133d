#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "base/text.h"

namespace Qel::inline Base {

/// Where in a file something was written. Empty for data that came from elsewhere.
struct SourceLocation {
    std::shared_ptr<const std::string> file;
    int line = 0;

    /// "file:line".
    std::string ToString() const;
};

/// A tree of plain values: the form in which JSON, MessagePack and content files meet our records.
/// Asking a node for what it is not throws `SerializationException`, with its file and line if it has them.
class Document {
public:
    struct Member;
    using List = std::vector<Document>;
    using Map = std::vector<Member>;

    /// `std::uint64_t` only holds what `std::int64_t` cannot.
    using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string, Bytes,
                               DateTime, List, Map>;

    Document();
    Document(bool value);
    Document(std::signed_integral auto value) : Document(Value(std::int64_t{value}), {}) {}
    Document(std::unsigned_integral auto value) : Document(Narrowest(value), {}) {}
    Document(float value);
    Document(double value);
    Document(std::string value);
    Document(const char* value);
    Document(Bytes value);
    Document(DateTime value);
    Document(List value);
    Document(Map value);
    Document(Value value, SourceLocation location);
    Document(const Document& other);
    Document(Document&& other) noexcept;
    Document& operator=(Document other) noexcept;
    ~Document();

    bool IsNull() const;
    bool IsBool() const;
    bool IsInteger() const;
    bool IsNumber() const;
    bool IsText() const;
    bool IsList() const;
    bool IsMap() const;

    bool AsBool() const;
    std::int64_t AsInteger() const;
    std::uint64_t AsUnsigned() const;

    /// Any number.
    double AsDouble() const;
    const std::string& AsText() const;

    /// Bytes, or Base64 text.
    Bytes AsBytes() const;

    /// A date, or ISO 8601 text.
    DateTime AsDateTime() const;
    const List& AsList() const;
    const Map& AsMap() const;

    /// For writing: a null node first becomes an empty list or map.
    List& EditList();
    Map& EditMap();

    /// The member of a map, or null.
    const Document* Find(std::string_view name) const;
    const Document& At(std::string_view name) const;
    Document& Set(std::string_view name, Document value);

    const Value& Raw() const { return _value; }
    const SourceLocation& Location() const { return _location; }
    void SetLocation(SourceLocation location) { _location = std::move(location); }

    /// Throws "file:line: problem".
    [[noreturn]] void Fail(std::string_view problem) const;

    /// Compares values only, not where they were written.
    bool operator==(const Document& other) const;

private:
    static Value Narrowest(std::uint64_t value);

    template <class T>
    const T& Expect(std::string_view what) const;

    Value _value;
    SourceLocation _location;
};

struct Document::Member {
    std::string name;
    Document value;

    bool operator==(const Member&) const = default;
};

/// How deeply a document from outside may nest.
inline constexpr int MaxDocumentDepth = 100;

namespace Json {

Document Parse(std::string_view text);
std::string Write(const Document& document, bool indented = false);

} // namespace Json

/// Map keys are texts; dates use the standard timestamp extension.
namespace MessagePack {

Document Parse(ByteSpan bytes);
Bytes Write(const Document& document);

} // namespace MessagePack
} // namespace Qel::inline Base
