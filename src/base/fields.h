#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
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

/// The values of a copy in the order that its fields are described: the walk of the original puts them, and the walk
/// of its twin, right after, takes them in the same order. Plain values and texts pass as their bytes, with no document
/// made for each field, which cost a field some 300 instructions.
class FieldTape {
public:
    FieldTape() = default;
    FieldTape(const FieldTape&) = delete;
    FieldTape& operator=(const FieldTape&) = delete;

    /// `size` is never 0.
    void Put(const void* bytes, std::size_t size) {
        if (size > _capacity - _size) {
            Grow(size);
        }
        std::memcpy(_bytes.get() + _size, bytes, size);
        _size += size;
    }

    /// The next `size` bytes that were put; throws past the last.
    const std::byte* Take(std::size_t size) {
        if (size > _size - _read) {
            FailOverrun();
        }
        return _bytes.get() + std::exchange(_read, _read + size);
    }

    /// Whether everything put has been taken.
    bool IsTaken() const { return _read == _size; }

    /// Forgets what was put, but keeps the room that it took.
    void Clear() { _size = _read = 0; }

private:
    void Grow(std::size_t size);
    [[noreturn]] static void FailOverrun();

    std::unique_ptr<std::byte[]> _bytes;
    std::size_t _capacity = 0;
    std::size_t _size = 0;
    std::size_t _read = 0;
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

    /// Set for a copy, whose reader walks the same fields as its writer right after it: fields that can be taken as
    /// bytes pass through it rather than through the document.
    FieldTape* tape = nullptr;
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
///
/// In a copy (`FieldOptions::tape`), numbers, enumerations, times and texts pass through the tape. So does a type that
/// says it can beside its `DescribeValue`: `constexpr bool FieldCopiedAsBytes(const T*) { return true; }` for one whose
/// copy is its bytes, or `void CopyThroughTape(Fields&, T&)`, which puts it when writing and takes it when reading.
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

    /// The tape of a copy's walk, else null.
    FieldTape* Tape() const { return _options.tape; }

    /// One field of the record being described.
    template <class T>
    void operator()(std::string_view name, T& value) {
        if constexpr (Taped<T>) {
            if (_options.tape != nullptr) {
                CopyTaped(value);
                return;
            }
        }
        Field(name, &value, IsDefault(value), &Visit<T>);
    }

    /// The same, but reading fails when the source lacks it.
    template <class T>
    void Required(std::string_view name, T& value) {
        if constexpr (Taped<T>) {
            if (_options.tape != nullptr) {
                CopyTaped(value);
                return;
            }
        }
        if (!Field(name, &value, false, &Visit<T>)) {
            FailMissing(name);
        }
    }

    template <class T>
    static constexpr bool IsOptional =
        IsMaybe<T> || requires(T value) { value.has_value(); } || requires(T value) { value.use_count(); };

    /// Whether a copy takes a `T` as its bytes.
    template <class T>
    static constexpr bool CopiedAsBytes = [] {
        if constexpr (requires { FieldCopiedAsBytes(static_cast<const T*>(nullptr)); }) {
            return std::is_trivially_copyable_v<T>;
        } else if constexpr (requires(Fields& fields, T& value) { DescribeValue(fields, value); }) {
            return false;
        } else if constexpr (IsOptional<T> && !requires(T value) { value.use_count(); }) {
            // An optional plain value, present or not, is plain itself.
            return std::is_trivially_copyable_v<T> && CopiedAsBytes<std::remove_cvref_t<decltype(*std::declval<T>())>>;
        } else {
            return std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, TimeSpan> ||
                   std::same_as<T, DateTime>;
        }
    }();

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

    /// How a copy's tape takes a field of a type, if it does.
    enum class TapeWay { None, Own, Bytes, Text, List, Map };

    template <class T>
    static constexpr TapeWay TapeWayOf() {
        if constexpr (requires(Fields& fields, T& value) { CopyThroughTape(fields, value); }) {
            return TapeWay::Own;
        } else if constexpr (CopiedAsBytes<T>) {
            return TapeWay::Bytes;
        } else if constexpr (std::same_as<T, std::string>) {
            return TapeWay::Text;
        } else if constexpr (requires(Fields& fields, T& value) { DescribeValue(fields, value); }) {
            return TapeWay::None;
        } else if constexpr (requires { typename T::value_type; } && !requires { typename T::key_type; }) {
            // A list whose elements the tape takes, each in turn.
            using Element = typename T::value_type;
            return std::same_as<T, std::vector<Element>> && !std::same_as<Element, bool> && Taped<Element>
                       ? TapeWay::List
                       : TapeWay::None;
        } else if constexpr (requires { typename T::mapped_type; }) {
            // A map whose keys and values the tape takes, in the map's order, without texts made of its keys.
            return Taped<typename T::key_type> && Taped<typename T::mapped_type> ? TapeWay::Map : TapeWay::None;
        } else {
            return TapeWay::None;
        }
    }

    template <class T>
    static constexpr bool Taped = TapeWayOf<T>() != TapeWay::None;

    template <class T>
    void CopyTaped(T& value) {
        constexpr TapeWay Way = TapeWayOf<T>();
        if constexpr (Way == TapeWay::Own) {
            CopyThroughTape(*this, value);
        } else if constexpr (Way == TapeWay::Bytes) {
            if (IsWriting()) {
                _options.tape->Put(&value, sizeof value);
            } else if (IsReading()) {
                std::memcpy(&value, _options.tape->Take(sizeof value), sizeof value);
            }
        } else if constexpr (Way == TapeWay::Text) {
            CopyText(value);
        } else if constexpr (Way == TapeWay::List) {
            CopyList(value);
        } else {
            CopyMap(value);
        }
    }
    void CopyText(std::string& text);

    /// A count of elements that follow on the tape.
    std::size_t CopyCount(std::size_t count) {
        if (IsWriting()) {
            _options.tape->Put(&count, sizeof count);
        } else if (IsReading()) {
            std::memcpy(&count, _options.tape->Take(sizeof count), sizeof count);
        }
        return count;
    }

    template <class T>
    void CopyList(std::vector<T>& list) {
        if (!IsWriting() && !IsReading()) {
            return;
        }
        const std::size_t size = CopyCount(list.size());
        if (IsReading()) {
            list.clear();
            list.resize(size);
        }
        if constexpr (TapeWayOf<T>() == TapeWay::Bytes) {
            if (size > 0 && IsWriting()) {
                _options.tape->Put(list.data(), size * sizeof(T));
            } else if (size > 0) {
                std::memcpy(static_cast<void*>(list.data()), _options.tape->Take(size * sizeof(T)), size * sizeof(T));
            }
        } else {
            for (T& element : list) {
                CopyTaped(element);
            }
        }
    }

    template <class T>
    void CopyMap(T& map) {
        if (IsWriting()) {
            CopyCount(map.size());
            for (auto& [key, value] : map) {
                CopyTaped(const_cast<typename T::key_type&>(key));
                CopyTaped(value);
            }
        } else if (IsReading()) {
            const std::size_t size = CopyCount(0);
            map.clear();
            for (std::size_t i = 0; i < size; ++i) {
                typename T::key_type key{};
                typename T::mapped_type value{};
                CopyTaped(key);
                CopyTaped(value);
                map.insert_or_assign(std::move(key), std::move(value));
            }
        }
    }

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
