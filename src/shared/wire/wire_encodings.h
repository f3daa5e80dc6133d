/*
 * Maps the C++ type of a field to the calls that put it on a stream and take it off again.
 * ReadValue and WriteValue pick the Wire of each argument at compile time. Specializations for
 * plain values end in a stream operation, while those for enumerations, pairs and containers call
 * back into ReadValue and WriteValue, so nested types are handled by recursion. Encodings such as
 * OneByte and TenThousandths are not picked by type and have to be named. Reader and writer must
 * choose the same encoding, as none of them marks its data.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/maybe.h"
#include "base/ordered_map.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/perk_levels.h"
#include "platform/math/quaternion.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"
#include "shared/foundation/team.h"
#include "shared/wire/data_stream.h"

namespace Qel::Lumo::Shared {

// An encoding is a struct with static `Read` and `Write`. Its `Name` is the field's type in the schema text, and its
// `HolderName` the same in a record of field holders.

/// The usual encoding of a type. Unless specialized, the type has `ReadFrom` and `WriteTo` of its own.
template <class T>
struct Wire {
    // The value is filled in place, so whatever ReadFrom does not set keeps its earlier content.
    static void Read(IDataReader& reader, T& value) { value.ReadFrom(reader); }
    static void Write(IDataWriter& writer, const T& value) { value.WriteTo(writer); }
};

/// Reads each value in turn, in its usual encoding.
template <class... Ts>
void ReadValue(IDataReader& reader, Ts&... values) {
    (Wire<Ts>::Read(reader, values), ...);
}

// The comma fold runs from left to right, so values go out in argument order. The static type of
// each argument picks the encoding: 1 is written as a signed int and 1U as an unsigned one, so
// pass the type that will be read.
template <class... Ts>
void WriteValue(IDataWriter& writer, const Ts&... values) {
    (Wire<Ts>::Write(writer, values), ...);
}

/// A value for which the streams have an operation.
template <auto ReadOperation, auto WriteOperation>
struct Primitive {
    // A call through a pointer to a virtual member still dispatches on the object, so the override
    // of the concrete stream runs.
    static void Read(IDataReader& reader, auto& value) { value = (reader.*ReadOperation)(); }
    static void Write(IDataWriter& writer, const auto& value) { (writer.*WriteOperation)(value); }
};

template <>
struct Wire<bool> : Primitive<&IDataReader::ReadBool, &IDataWriter::WriteBool> {
    static constexpr std::string_view Name = "Boolean";
    static constexpr std::string_view HolderName = "BoolField";
};

template <>
struct Wire<std::uint8_t> : Primitive<&IDataReader::ReadByte, &IDataWriter::WriteByte> {
    static constexpr std::string_view Name = "Byte";
};

template <>
struct Wire<std::int32_t> : Primitive<&IDataReader::ReadInt, &IDataWriter::WriteInt> {
    static constexpr std::string_view Name = "Int32";
    static constexpr std::string_view HolderName = "IntField";
};

template <>
struct Wire<std::uint32_t> : Primitive<&IDataReader::ReadUInt, &IDataWriter::WriteUInt> {
    static constexpr std::string_view Name = "UInt32";
    static constexpr std::string_view HolderName = "UintField";
};

// How a float is stored is up to the stream; MemStreamSerializer keeps all 32 bits.
template <>
struct Wire<float> : Primitive<&IDataReader::ReadFloat, &IDataWriter::WriteFloat> {
    static constexpr std::string_view Name = "Single";
    static constexpr std::string_view HolderName = "FloatField";
};

template <>
struct Wire<std::string> : Primitive<&IDataReader::ReadString, &IDataWriter::WriteString> {
    static constexpr std::string_view Name = "String";
    static constexpr std::string_view HolderName = "StringField";
};

template <>
struct Wire<Vector2> : Primitive<&IDataReader::ReadVector2, &IDataWriter::WriteVector2> {
    static constexpr std::string_view Name = "Vector2";
    static constexpr std::string_view HolderName = "Vector2Field";
};

template <>
struct Wire<Vector3> : Primitive<&IDataReader::ReadVector3, &IDataWriter::WriteVector3> {
    static constexpr std::string_view Name = "Vector3";
    static constexpr std::string_view HolderName = "Vector3Field";
};

/// In four small numbers; see `QuantizedRotation`.
template <>
struct Wire<Quaternion> {
    static constexpr std::string_view Name = "Quaternion";
    // The first number is the index of the component left out, and reading throws if it is above
    // 3.
    static void Read(IDataReader& reader, Quaternion& rotation);
    static void Write(IDataWriter& writer, Quaternion rotation);
};

/// An enumeration travels as its underlying type.
template <class T>
    requires std::is_enum_v<T>
struct Wire<T> {
    using Number = std::underlying_type_t<T>;

    static void Read(IDataReader& reader, T& value) {
        // The variable has the underlying type so that this type picks the encoding, for example
        // one byte for an enumeration over std::uint8_t. A number that matches no enumerator is
        // kept, so a switch on the result needs to allow for it.
        Number number{};
        ReadValue(reader, number);
        value = static_cast<T>(number);
    }
    static void Write(IDataWriter& writer, T value) { WriteValue(writer, static_cast<Number>(value)); }
};

template <>
struct Wire<RukActorId> {
    static constexpr std::string_view Name = "RukActorId";
    // The number is signed here and unsigned for RukEntityId, so the two encodings are not
    // interchangeable in a schema even where the bytes agree.
    static void Read(IDataReader& reader, RukActorId& id) { id = RukActorId(reader.ReadInt()); }
    static void Write(IDataWriter& writer, const RukActorId& id) { writer.WriteInt(id.Value()); }
};

template <>
struct Wire<RukEntityId> {
    static constexpr std::string_view Name = "RukEntityId";
    static void Read(IDataReader& reader, RukEntityId& id) { id = RukEntityId(reader.ReadUInt()); }
    static void Write(IDataWriter& writer, const RukEntityId& id) { writer.WriteUInt(id.Value()); }
};

template <>
struct Wire<Team> {
    static constexpr std::string_view Name = "Team";
    static void Read(IDataReader& reader, Team& id) { id = Team(reader.ReadInt()); }
    static void Write(IDataWriter& writer, const Team& id) { writer.WriteInt(id.Id()); }
};

template <>
struct Wire<GameId> {
    static constexpr std::string_view Name = "GameId";
    // The whole string travels with its length in front each time; repeated ids are not shortened.
    static void Read(IDataReader& reader, GameId& id) { id = GameId(reader.ReadString()); }
    static void Write(IDataWriter& writer, const GameId& id) { writer.WriteString(id.Value); }
};

template <>
struct Wire<Engine::BlueprintId> {
    static constexpr std::string_view Name = "BlueprintId";
    static void Read(IDataReader& reader, Engine::BlueprintId& id) { id = Engine::BlueprintId(reader.ReadString()); }
    static void Write(IDataWriter& writer, const Engine::BlueprintId& id) { writer.WriteString(id.Value()); }
};

/// A bool, then the value if there is one.
template <class Encoding>
struct OptionalOf {
    // The suffix is the .NET notation for a generic type with one type parameter.
    static constexpr std::string_view Name = "Maybe`1";

    template <class T>
    static void Read(IDataReader& reader, Maybe<T>& value) {
        // A present value starts out default-constructed and is then read in place, so T needs a
        // default constructor. Anything held before is replaced, also when the flag is false.
        value = reader.ReadBool() ? Maybe<T>(T{}) : Maybe<T>();
        if (value) {
            Encoding::Read(reader, *value);
        }
    }
    template <class T>
    static void Write(IDataWriter& writer, const Maybe<T>& value) {
        // With MemStreamSerializer an int of 7 takes 01 07 00 00 00, and an empty value the single
        // byte 00.
        writer.WriteBool(value.HasValue());
        if (value) {
            Encoding::Write(writer, *value);
        }
    }
};

// Uses the usual encoding of T. To use another, name it, as in OptionalOf<TenThousandths> for a
// float.
template <class T>
struct Wire<Maybe<T>> : OptionalOf<Wire<T>> {};

template <class First, class Second>
struct Wire<std::pair<First, Second>> {
    // The two values follow each other with no count or marker, first before second.
    static void Read(IDataReader& reader, std::pair<First, Second>& pair) {
        ReadValue(reader, pair.first, pair.second);
    }
    static void Write(IDataWriter& writer, const std::pair<First, Second>& pair) {
        WriteValue(writer, pair.first, pair.second);
    }
};

/// A count, then each entry of a list, set or map. A key that comes twice keeps its later value.
template <bool HasByteCount>
struct Counted {
    template <class Container>
    static void Read(IDataReader& reader, Container& entries) {
        // Old entries must go first, since the loop only adds. If a read throws part way, the
        // entries read so far remain.
        entries.clear();
        // The count is read once, before the first entry. It is refused if it exceeds the
        // remaining bytes, which relies on an entry taking at least one byte.
        for (std::size_t left = HasByteCount ? reader.CheckCount(reader.ReadByte()) : reader.ReadCount(); left > 0;
             --left) {
            // A map has a key_type as well, so it has to be recognized before the test for a set.
            if constexpr (requires { typename Container::mapped_type; }) {
                typename Container::key_type key{};
                ReadValue(reader, key);
                // Indexing adds a default value for a new key or finds the earlier one, and the
                // value is then read straight into it.
                ReadValue(reader, entries[key]);
            } else if constexpr (requires { typename Container::key_type; }) {
                // A set finds its entries by value, so the key is read in full before it is
                // inserted.
                typename Container::key_type key{};
                ReadValue(reader, key);
                entries.insert(key);
            } else {
                // The new entry is read through the reference that emplace_back returns. A
                // std::vector<bool> does not fit here, as it returns a proxy instead.
                ReadValue(reader, entries.emplace_back());
            }
        }
    }

    template <class Container>
    static void Write(IDataWriter& writer, const Container& entries) {
        // The one-byte form throws above 255 entries, before any entry is written.
        HasByteCount ? writer.WriteByteCount(entries.size()) : writer.WriteCount(entries.size());
        for (const auto& entry : entries) {
            // The entry of a set is its key, so sets share the last branch with lists. Entries go
            // out in the iteration order of the container.
            if constexpr (requires { typename Container::mapped_type; }) {
                WriteValue(writer, entry.first, entry.second);
            } else {
                WriteValue(writer, entry);
            }
        }
    }
};

// Empty unless specialized, so lists of other element types still compile. A specialization has to
// be declared before the encoding of that list is first used.
template <class T>
inline constexpr std::string_view ListHolderName;
template <>
inline constexpr std::string_view ListHolderName<float> = "ListOfFloat";
template <>
inline constexpr std::string_view ListHolderName<std::int32_t> = "ListOfInt";
template <>
inline constexpr std::string_view ListHolderName<std::uint32_t> = "ListOfUint";
template <>
inline constexpr std::string_view ListHolderName<std::string> = "ListOfStrings";

template <class T>
struct Wire<std::vector<T>> : Counted<false> {
    // With MemStreamSerializer a list of the ints 5 and 6 takes 12 bytes: four for the count 2,
    // then four for each entry.
    static constexpr std::string_view Name = "List`1";
    static constexpr std::string_view HolderName = ListHolderName<T>;
};

template <class T>
struct Wire<OrderedSet<T>> : Counted<false> {
    static constexpr std::string_view Name = "HashSet`1";
};

template <class Key, class Value>
struct Wire<OrderedMap<Key, Value>> : Counted<false> {
    static constexpr std::string_view Name = "Dictionary`2";
};

/// A list whose length a peer may have made up: a negative one is refused rather than read as empty.
template <class T>
struct StrictList : Wire<std::vector<T>> {
    // Hides the inherited Read, while Write stays that of the usual list, so the bytes are the
    // same and only the handling of a negative count differs.
    static void Read(IDataReader& reader, std::vector<T>& entries) {
        entries.clear();
        for (std::size_t left = reader.ReadStrictCount(); left > 0; --left) {
            ReadValue(reader, entries.emplace_back());
        }
    }
};

/// A list of at most 255 entries.
struct ShortList : Counted<true> {
    // The name equals that of the usual list although the count is shorter, so the name alone does
    // not tell the two apart.
    static constexpr std::string_view Name = "List`1";
};

/// The low 8 bits of a number or an enumeration.
struct OneByte {
    // Names the type of the field, not its size on the wire, which is one byte.
    static constexpr std::string_view Name = "Int32";

    template <class T>
    static void Read(IDataReader& reader, T& value) {
        // The byte is read as unsigned, so an int written as -1 comes back as 255, and 300 as 44.
        // Only 0 to 255 survive the trip.
        value = static_cast<T>(reader.ReadByte());
    }
    static void Write(IDataWriter& writer, auto value) { writer.WriteByte(static_cast<std::uint8_t>(value)); }
};

/// Seconds as a whole number of ten-thousandths, for clocks that outgrow half precision.
struct TenThousandths {
    // The field is a float, though an unsigned int travels.
    static constexpr std::string_view Name = "Single";
    static void Read(IDataReader& reader, float& seconds);
    static void Write(IDataWriter& writer, float seconds);
};

/// A count byte, then a byte for each perk and one for its level.
struct PerksLevelsWire {
    static constexpr std::string_view Name = "IReadOnlyDictionary`2";
    // Replaces the earlier content; if a perk comes twice, its later level stays.
    static void Read(IDataReader& reader, Model::PerkLevels& levels);
    static void Write(IDataWriter& writer, const Model::PerkLevels& levels);
};

} // namespace Qel::Lumo::Shared
