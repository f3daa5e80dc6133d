#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/document.h"
#include "base/enum_names.h"
#include "base/format.h"
#include "base/maybe.h"

namespace Qel::inline Base {

/// Base of whatever a walk carries along for special field types, such as the template loader's table of objects.
struct FieldContext {
    virtual ~FieldContext() = default;
};

/// How records map to documents.
struct FieldOptions {
    /// A record is the list of its fields in order, not a map of their names.
    bool positional = false;

    /// Written names begin with a small letter, and names are read ignoring case.
    bool camelCase = false;

    /// A plain 0, false or absent value is not written. A present optional always is.
    bool omitDefaults = false;

    /// Reading a name that the record lacks is an error.
    bool strict = false;

    FieldContext* context = nullptr;
};

inline constexpr FieldOptions JsonFields{.camelCase = true, .omitDefaults = true};
inline constexpr FieldOptions MessagePackFields{.positional = true};
inline constexpr FieldOptions ContentFields{.strict = true};

/// The walker to which a record lists its fields, once, for reading, writing and cloning alike:
///
///     void Describe(Fields& fields) { fields("speed", speed); fields("slots", slots); }
///
/// A field may be a number, text, enumeration, date, time span, bytes, `Document`, optional, `shared_ptr`, list,
/// set, map, or another record. Any other type supplies `void DescribeValue(Fields&, T&)` beside itself, which reads
/// `Source()`, sets `Target()`, or hands over to `Value`. A field that the source lacks keeps its value.
class Fields {
public:
    /// Visits every field, neither reading nor writing: only `DescribeValue` functions do anything.
    explicit Fields(const FieldOptions& options) : _options(options) {}
    static Fields Reader(const Document& source, const FieldOptions& options) { return {options, &source, nullptr}; }
    static Fields Writer(Document& target, const FieldOptions& options) { return {options, nullptr, &target}; }

    bool IsReading() const { return _source != nullptr; }
    bool IsWriting() const { return _target != nullptr; }
    const Document& Source() const { return *_source; }
    Document& Target() const { return *_target; }
    const FieldOptions& Options() const { return _options; }

    /// The walk's context if it is a `T`, else null.
    template <class T>
    T* Context() const {
        return dynamic_cast<T*>(_options.context);
    }

    /// One field of the record being described.
    template <class T>
    void operator()(std::string_view name, T& value) {
        Field(name, &value, IsDefault(value), &Visit<T>);
    }

    /// The same, but reading fails when the source lacks it.
    template <class T>
    void Required(std::string_view name, T& value) {
        if (!Field(name, &value, false, &Visit<T>)) {
            FailMissing(name);
        }
    }

    /// Describes the current node as a whole.
    template <class T>
    void Value(T& value);

    /// Brackets the fields of a record that is described by hand, without a `Describe`.
    void BeginRecord();
    void EndRecord();

private:
    using Visitor = void (*)(Fields&, void*);

    Fields(const FieldOptions& options, const Document* source, Document* target)
        : _options(options), _source(source), _target(target) {}

    template <class T>
    static void Visit(Fields& fields, void* value) {
        fields.Value(*static_cast<T*>(value));
    }

    template <class T>
    static constexpr bool IsOptional =
        IsMaybe<T> || requires(T value) { value.has_value(); } || requires(T value) { value.use_count(); };

    template <class T>
    static bool IsDefault(const T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, TimeSpan> ||
                      std::same_as<T, DateTime>) {
            return value == T{};
        } else if constexpr (IsOptional<T>) {
            return !value;
        } else {
            return false;
        }
    }

    /// False when reading and the source lacks the field.
    bool Field(std::string_view name, void* value, bool isDefault, Visitor visit);
    const Document* FindSource(std::string_view name);
    [[noreturn]] void FailMissing(std::string_view name) const;

    void Leaf(bool& value);
    void Leaf(float& value);
    void Leaf(double& value);
    void Leaf(std::string& value);
    void Leaf(Bytes& value);
    void Leaf(DateTime& value);
    void Leaf(TimeSpan& value);
    void Leaf(Document& value);
    template <class T>
    void Leaf(T&) = delete;

    template <class T>
    void Integer(T& value) {
        if (IsWriting()) {
            *_target = value;
        } else if (IsReading()) {
            if constexpr (std::is_signed_v<T>) {
                value = static_cast<T>(ReadSigned(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
            } else {
                value = static_cast<T>(ReadUnsigned(std::numeric_limits<T>::max()));
            }
        }
    }
    std::int64_t ReadSigned(std::int64_t min, std::int64_t max) const;
    std::uint64_t ReadUnsigned(std::uint64_t max) const;

    /// Written as its number; read from its number or its name.
    template <class E>
    void Enumeration(E& value) {
        if constexpr (NamedEnum<E>) {
            if (IsReading() && _source->IsText()) {
                const auto named = TryParseEnum<E>(_source->AsText());
                if (!named) {
                    _source->Fail("unknown value '" + _source->AsText() + "'");
                }
                value = *named;
                return;
            }
        }
        auto number = static_cast<std::underlying_type_t<E>>(value);
        Integer(number);
        if (IsReading()) {
            value = static_cast<E>(number);
        }
    }

    template <class T>
    void Optional(T& value) {
        using Held = std::remove_cvref_t<decltype(*value)>;
        if (!IsReading()) {
            if (value) {
                Value(const_cast<Held&>(*value));
            }
        } else if (_source->IsNull()) {
            value = T();
        } else if constexpr (requires { value.use_count(); }) {
            value = std::make_shared<Held>(Read<Held>(*_source));
        } else {
            value = T(Read<Held>(*_source));
        }
    }

    template <class T>
    void Sequence(T& list) {
        using Element = typename T::value_type;
        if (!IsReading()) {
            Document::List* elements = IsWriting() ? &_target->EditList() : nullptr;
            for (const Element& element : std::as_const(list)) {
                Fields(_options, nullptr, elements ? &elements->emplace_back() : nullptr)
                    .Value(const_cast<Element&>(element));
            }
        } else if constexpr (requires { list.clear(); }) {
            list.clear();
            for (const Document& element : SourceElements(std::nullopt)) {
                if constexpr (requires { typename T::key_type; }) {
                    list.insert(Read<Element>(element));
                } else {
                    list.push_back(Read<Element>(element));
                }
            }
        } else {
            auto slot = list.begin();
            for (const Document& element : SourceElements(list.size())) {
                Reader(element, _options).Value(*slot++);
            }
        }
    }
    const Document::List& SourceElements(std::optional<std::size_t> exactCount) const;

    template <class T>
    void Dictionary(T& map) {
        using Key = typename T::key_type;
        if (!IsReading()) {
            Document::Map* members = IsWriting() ? &_target->EditMap() : nullptr;
            for (auto& [key, value] : map) {
                Fields(_options, nullptr, members ? &members->emplace_back(ToText(key)).value : nullptr).Value(value);
            }
            return;
        }
        map.clear();
        if (!_source->IsNull()) {
            for (const auto& member : _source->AsMap()) {
                map.insert_or_assign(Read<Key>(KeyOf(member, !std::same_as<Key, std::string>)),
                                     Read<typename T::mapped_type>(member.value));
            }
        }
    }
    static Document KeyOf(const Document::Member& member, bool mayBeNumber);

    template <class T>
    T Read(const Document& source) const {
        T value{};
        Reader(source, _options).Value(value);
        return value;
    }

    FieldOptions _options;
    const Document* _source = nullptr;
    Document* _target = nullptr;
    std::size_t _position = 0;
    std::vector<bool> _membersRead;
};

template <class T>
void Fields::Value(T& value) {
    if constexpr (requires { DescribeValue(*this, value); }) {
        DescribeValue(*this, value);
    } else if constexpr (requires { value.Describe(*this); }) {
        BeginRecord();
        value.Describe(*this);
        EndRecord();
    } else if constexpr (requires { Leaf(value); }) {
        Leaf(value);
    } else if constexpr (std::integral<T>) {
        Integer(value);
    } else if constexpr (std::is_enum_v<T>) {
        Enumeration(value);
    } else if constexpr (IsOptional<T>) {
        Optional(value);
    } else if constexpr (requires { typename T::mapped_type; }) {
        Dictionary(value);
    } else {
        static_assert(requires { value.begin(); }, "This type needs Describe(Fields&) or DescribeValue(Fields&, T&)");
        Sequence(value);
    }
}

template <class T>
Document ToDocument(const T& value, const FieldOptions& options = {}) {
    Document document;
    // One field list serves both directions, so it takes its record as mutable; a writer changes nothing.
    Fields::Writer(document, options).Value(const_cast<T&>(value));
    return document;
}

template <class T>
T FromDocument(const Document& document, const FieldOptions& options = {}) {
    T value{};
    Fields::Reader(document, options).Value(value);
    return value;
}

template <class T>
std::string ToJson(const T& value, const FieldOptions& options = JsonFields) {
    return Json::Write(ToDocument(value, options));
}

template <class T>
T FromJson(std::string_view text, const FieldOptions& options = JsonFields) {
    return FromDocument<T>(Json::Parse(text), options);
}

template <class T>
Bytes ToMessagePack(const T& value, const FieldOptions& options = MessagePackFields) {
    return MessagePack::Write(ToDocument(value, options));
}

template <class T>
T FromMessagePack(ByteSpan bytes, const FieldOptions& options = MessagePackFields) {
    return FromDocument<T>(MessagePack::Parse(bytes), options);
}

} // namespace Qel::inline Base
