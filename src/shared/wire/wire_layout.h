#pragma once

// The wire format: how values and records are written to a stream and read from it, compared and quantized.

#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shared/wire/wire_comparisons.h"
#include "shared/wire/wire_encodings.h"

namespace Qel::Lumo::Shared {

/// The replicated state of one record type: its fields in wire order, with the encoding, comparison and interpolation
/// of each. A record lists them once, and everything else walks the list:
///
///     void SimpleCooldownComponent::DescribeWire(WireLayout& wire) {
///         wire("currentTime", currentTime).Within(0.000001F);
///         wire("fullTime", fullTime).Within(0.01F);
///     }
class WireLayout {
    /// What a comparison keeps of its own, such as a tolerance.
    struct alignas(8) ComparisonState {
        std::byte bytes[16];
    };

    struct Field {
        std::string_view name;
        std::string_view typeName;
        std::ptrdiff_t offset = 0;
        std::size_t size = 0;
        bool isInSchema = true;
        /// Whether a plain copy of its bytes copies it.
        bool isCopiedByBytes = false;
        /// Whether it is unchanged exactly when its bytes are, as with the default comparison of an integer.
        bool isComparedByBytes = false;
        // A null operation leaves the field out of it.
        void (*read)(IDataReader& reader, void* field) = nullptr;
        void (*write)(IDataWriter& writer, const void* field) = nullptr;
        void (*copy)(const void* source, void* target) = nullptr;
        bool (*equals)(const void* field, const void* other, const ComparisonState& state) = nullptr;
        ComparisonState comparison{};
        void (*blend)(void* field, const void* start, const void* end, float progress) = nullptr;
    };

    /// A span of the record that is copied as bytes, or else one field with its own copy.
    struct CopyStep {
        std::ptrdiff_t offset = 0;
        std::size_t size = 0;
        void (*copy)(const void* source, void* target) = nullptr;
    };
    /// A span of the record that is compared as bytes, or else one field with its own comparison.
    struct ComparisonStep {
        std::ptrdiff_t offset = 0;
        std::size_t size = 0;
        bool (*equals)(const void* field, const void* other, const ComparisonState& state) = nullptr;
        ComparisonState state{};
    };

public:
    /// Refines the field just listed. Unrefined, it compares exactly and takes the end value when interpolated.
    template <class T>
    class Options {
    public:
        explicit Options(Field& field) : _field(field) {}

        /// The type's name in the schema text, for a type whose encoding has none.
        Options& TypeNamed(std::string_view typeName) {
            _field.typeName = typeName;
            return *this;
        }
        Options& NotInSchema() {
            _field.isInSchema = false;
            return *this;
        }

        /// `areEqual` is a function, or a small object that can be copied as bytes, such as a lambda that captures a
        /// tolerance.
        template <class Comparison>
        Options& EqualWhen(Comparison areEqual) {
            static_assert(sizeof(Comparison) <= sizeof(ComparisonState) &&
                          alignof(Comparison) <= alignof(ComparisonState) && std::is_trivially_copyable_v<Comparison> &&
                          std::is_trivially_destructible_v<Comparison>);
            ::new (static_cast<void*>(_field.comparison.bytes)) Comparison(areEqual);
            _field.equals = [](const void* a, const void* b, const ComparisonState& state) -> bool {
                const auto& compare = *std::launder(reinterpret_cast<const Comparison*>(state.bytes));
                return compare(As(a), As(b));
            };
            _field.isComparedByBytes = false;
            return *this;
        }
        /// Equal when they differ by at most the tolerance.
        Options& Within(float tolerance) {
            return EqualWhen([tolerance](const T& a, const T& b) { return AreWithin(a, b, tolerance); });
        }
        /// Equal when they differ by less than the tolerance.
        Options& Below(double tolerance) {
            return EqualWhen([tolerance](float a, float b) { return std::abs(a - b) < tolerance; });
        }
        Options& NotCompared() {
            _field.equals = nullptr;
            _field.isComparedByBytes = false;
            return *this;
        }
        Options& NotCopied() {
            _field.copy = nullptr;
            return *this;
        }

        /// Interpolated linearly, with the progress clamped to 0..1.
        Options& Blended() {
            return BlendedBy<[](const T& a, const T& b, float t) { return Blend(a, b, t); }>();
        }
        template <auto BlendFunction>
        Options& BlendedBy() {
            _field.blend = [](void* field, const void* start, const void* end, float progress) {
                *static_cast<T*>(field) = BlendFunction(As(start), As(end), progress);
            };
            return *this;
        }

    private:
        static const T& As(const void* field) { return *static_cast<const T*>(field); }

        Field& _field;
    };

    /// Builds the layout by letting `describe` list the fields of one record.
    WireLayout(void* prototype, void (*describe)(void* record, WireLayout& wire));

    // Listing fields.

    /// A field in the usual encoding of its type.
    template <class T>
    Options<T> operator()(std::string_view name, T& field) {
        return As<Wire<T>>(name, field);
    }

    /// A field in another encoding.
    template <class Encoding, class T>
    Options<T> As(std::string_view name, T& field) {
        Field& entry = Append(name, TypeNameOf<Encoding>(), &field);
        entry.size = sizeof(T);
        entry.isCopiedByBytes = std::is_trivially_copy_assignable_v<T>;
        entry.read = [](IDataReader& reader, void* target) { Encoding::Read(reader, *static_cast<T*>(target)); };
        entry.write = [](IDataWriter& writer, const void* source) {
            Encoding::Write(writer, *static_cast<const T*>(source));
        };
        entry.copy = [](const void* source, void* target) {
            *static_cast<T*>(target) = *static_cast<const T*>(source);
        };
        Options<T> options(entry);
        if constexpr (std::equality_comparable<T>) {
            options.EqualWhen([](const T& a, const T& b) { return AreIdentical(a, b); });
            if constexpr (IsComparedByBytes<T>) {
                static_assert(std::has_unique_object_representations_v<T> || std::is_same_v<T, bool>);
                entry.isComparedByBytes = true;
            }
        }
        return options;
    }

    /// A public field or constant that counts for the schema but is neither sent, copied nor compared.
    void Local(std::string_view name, std::string_view typeName);

    /// For a record with fields that repeat a part of others: runs after every read and copy.
    template <auto Derive, class Record>
    void ThenDerive(Record& /*record*/) {
        _derive = [](void* record) { (static_cast<Record*>(record)->*Derive)(); };
    }

    /// From here on the schema names fields as their holders: "FloatField" in place of "Single".
    void UseFieldHolders() { _usesHolders = true; }

    // Walking them.

    void Read(IDataReader& reader, void* record) const;
    void Write(IDataWriter& writer, const void* record) const;
    void Copy(const void* source, void* target) const;
    /// Whether `Copy` would leave the target as it is, told only where the replicated state is plain bytes without
    /// derived fields: false wherever it cannot be told.
    bool CopyLeavesAsIs(const void* source, const void* target) const;
    bool AreEqual(const void* record, const void* other) const;
    void Interpolate(void* record, const void* start, const void* end, float progress) const;
    /// "F:UInt32:value;" for each public field, ordered by name.
    std::string Schema() const;

private:
    template <class Encoding>
    std::string_view TypeNameOf() const {
        if constexpr (requires { Encoding::HolderName; }) {
            if (_usesHolders) {
                return Encoding::HolderName;
            }
        }
        if constexpr (requires { Encoding::Name; }) {
            return Encoding::Name;
        }
        return {};
    }

    Field& Append(std::string_view name, std::string_view typeName, const void* field);
    /// Plans the copies and comparisons, once every field is listed.
    void Plan();

    std::vector<Field> _fields;
    std::vector<CopyStep> _copies;
    std::vector<ComparisonStep> _comparisons;
    const void* _prototype;
    void (*_derive)(void* record) = nullptr;
    bool _usesHolders = false;
    bool _isCopiedAsBytes = false; ///< every copy step is a span of bytes, and nothing is derived
};

} // namespace Qel::Lumo::Shared
