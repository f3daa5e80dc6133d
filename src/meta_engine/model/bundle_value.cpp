/*
 * Stores one value of twelve kinds and converts it on reading. The TryGetAs methods return an
 * empty Maybe when the held kind can't be read as the wanted one; the As methods pass that result
 * through Require, which turns an empty one into BadUnderlyingTypeException. Conversions exist
 * among the three numeric kinds and from a live bundle to a snapshot, and the other kinds must
 * match exactly. The provider methods look up a key with TryGet and then use these same readers.
 */
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "base/format.h"
#include "base/numbers.h"
#include "meta_engine/commons/ensure.h"
#include "meta_engine/model/bundle.h"

namespace Qel::Meta::Engine {
namespace {

/// In the order of `BundleValue::Variant`.
constexpr std::array<std::string_view, 12> KindNames = {"Int32",          "Int64",    "Double",      "String",
                                                        "Boolean",        "DateTime", "TimeSpan",    "Bundle",
                                                        "BundleSnapshot", "Tag",      "BlueprintId", "ItemId"};

// Copies the held value out when its kind is T itself, and is empty otherwise; no conversion
// happens here.
template <class T>
Maybe<T> Exactly(const BundleValue& value) {
    const T* held = value.If<T>();
    return held ? Maybe<T>(*held) : Maybe<T>();
}

/// Truncates and saturates, except that positive infinity gives the lowest value.
template <class T>
T Narrow(double value) {
    // Both infinities are caught before the cast. For Int32, 3.9 gives 3 and 1e10 gives
    // 2147483647, while an infinity of either sign gives -2147483648.
    return std::isinf(value) ? std::numeric_limits<T>::min() : SaturatingCast<T>(value);
}

// Takes the Maybe by value so that the result can be moved out. The original value is passed along
// to name the held kind in the exception.
template <class T>
T Require(Maybe<T> read, const BundleValue& value, std::string_view targetType) {
    if (!read) {
        throw BadUnderlyingTypeException(value.UnderlyingType(), targetType);
    }
    return std::move(*read);
}

// Keeps a missing key apart from a wrong kind: a null pointer gives an empty Maybe, but a value
// that is present goes through a throwing As reader, so a mismatch still throws.
template <class T>
Maybe<T> ReadIfPresent(const BundleValue* value, T (BundleValue::*read)() const) {
    return value ? Maybe<T>((value->*read)()) : Maybe<T>();
}

} // namespace

BundleValue::BundleValue() = default;
BundleValue::BundleValue(std::int32_t value) : _value(value) {}
BundleValue::BundleValue(std::int64_t value) : _value(value) {}
BundleValue::BundleValue(double value) : _value(value) {}
BundleValue::BundleValue(std::string value) : _value(std::move(value)) {}
BundleValue::BundleValue(std::string_view value) : _value(std::string(value)) {}
BundleValue::BundleValue(Truth truth) : _value(truth.value) {}
BundleValue::BundleValue(DateTime value) : _value(value) {}
BundleValue::BundleValue(TimeSpan value) : _value(value) {}
BundleValue::BundleValue(const Bundle& value) : _value(value) {}
BundleValue::BundleValue(BundleSnapshot value) : _value(std::move(value)) {}
BundleValue::BundleValue(Tag value) : _value(std::move(value)) {}
BundleValue::BundleValue(BlueprintId value) : _value(std::move(value)) {}
BundleValue::BundleValue(ItemId value) : _value(std::move(value)) {}
BundleValue::BundleValue(const BundleValue& other) = default;
BundleValue::BundleValue(BundleValue&& other) noexcept = default;
BundleValue& BundleValue::operator=(const BundleValue& other) = default;
BundleValue& BundleValue::operator=(BundleValue&& other) noexcept = default;
BundleValue::~BundleValue() = default;

// The pointer goes through the null check before the string is built, since constructing
// std::string from a null pointer is undefined. Without this overload a literal would be ambiguous
// between the std::string and std::string_view constructors.
BundleValue::BundleValue(const char* value)
    : _value(std::string(Ensure::NotNull(std::move(value), "String value can't be null."))) {}

std::string_view BundleValue::UnderlyingType() const {
    // The position in KindNames must match the variant's alternative index, so a new kind needs
    // its name at the same place in the array.
    return KindNames.at(_value.index());
}

Maybe<std::int32_t> BundleValue::TryGetAsInt() const {
    // An Int64 is converted only when it fits. 5000000000 skips this branch, is not a double
    // either, and ends in Exactly as empty, so AsInt throws. A double is never refused for its
    // size, as Narrow saturates it.
    if (const auto* wide = If<std::int64_t>(); wide && std::in_range<std::int32_t>(*wide)) {
        return static_cast<std::int32_t>(*wide);
    }
    if (const auto* real = If<double>()) {
        return Narrow<std::int32_t>(*real);
    }
    return Exactly<std::int32_t>(*this);
}

Maybe<std::int64_t> BundleValue::TryGetAsLong() const {
    // Widening from Int32 loses nothing, so unlike TryGetAsInt this needs no range check.
    if (const auto* narrow = If<std::int32_t>()) {
        return std::int64_t{*narrow};
    }
    if (const auto* real = If<double>()) {
        return Narrow<std::int64_t>(*real);
    }
    return Exactly<std::int64_t>(*this);
}

Maybe<double> BundleValue::TryGetAsDouble() const {
    // Must come before the call to TryGetAsLong, which would truncate a held 2.5 to 2. Whole
    // numbers beyond 2^53 may be rounded when they become a double.
    if (const auto* real = If<double>()) {
        return *real;
    }
    return TryGetAsLong().Map([](std::int64_t whole) { return static_cast<double>(whole); });
}

Maybe<BundleSnapshot> BundleValue::TryGetAsBundleSnapshot() const {
    // A live bundle is captured at the moment of the call, while a stored snapshot is returned as
    // it is.
    if (const auto* live = If<Bundle>()) {
        return live->CreateSnapshot();
    }
    return Exactly<BundleSnapshot>(*this);
}

Maybe<std::string> BundleValue::TryGetAsString() const {
    return Exactly<std::string>(*this);
}

Maybe<bool> BundleValue::TryGetAsBool() const {
    return Exactly<bool>(*this);
}

Maybe<DateTime> BundleValue::TryGetAsDateTime() const {
    return Exactly<DateTime>(*this);
}

Maybe<TimeSpan> BundleValue::TryGetAsTimeSpan() const {
    return Exactly<TimeSpan>(*this);
}

// Works one way only: a held snapshot is not turned back into a live bundle and gives an empty
// result.
Maybe<Bundle> BundleValue::TryGetAsBundle() const {
    return Exactly<Bundle>(*this);
}

Maybe<Tag> BundleValue::TryGetAsTag() const {
    return Exactly<Tag>(*this);
}

Maybe<BlueprintId> BundleValue::TryGetAsBlueprintId() const {
    return Exactly<BlueprintId>(*this);
}

Maybe<ItemId> BundleValue::TryGetAsItemId() const {
    return Exactly<ItemId>(*this);
}

std::int32_t BundleValue::AsInt() const {
    return Require(TryGetAsInt(), *this, "Int32");
}

std::int64_t BundleValue::AsLong() const {
    return Require(TryGetAsLong(), *this, "Int64");
}

double BundleValue::AsDouble() const {
    return Require(TryGetAsDouble(), *this, "Double");
}

std::string BundleValue::AsString() const {
    return Require(TryGetAsString(), *this, "String");
}

bool BundleValue::AsBool() const {
    return Require(TryGetAsBool(), *this, "Boolean");
}

DateTime BundleValue::AsDateTime() const {
    return Require(TryGetAsDateTime(), *this, "DateTime");
}

TimeSpan BundleValue::AsTimeSpan() const {
    return Require(TryGetAsTimeSpan(), *this, "TimeSpan");
}

Bundle BundleValue::AsBundle() const {
    return Require(TryGetAsBundle(), *this, "Bundle");
}

BundleSnapshot BundleValue::AsBundleSnapshot() const {
    return Require(TryGetAsBundleSnapshot(), *this, "BundleSnapshot");
}

Tag BundleValue::AsTag() const {
    return Require(TryGetAsTag(), *this, "Tag");
}

BlueprintId BundleValue::AsBlueprintId() const {
    return Require(TryGetAsBlueprintId(), *this, "BlueprintId");
}

ItemId BundleValue::AsItemId() const {
    return Require(TryGetAsItemId(), *this, "ItemId");
}

// Both bundle kinds give a fixed text, so nested contents don't appear in the output. Dates get an
// explicit pattern down to the second, which drops any fraction.
std::string BundleValue::ToString() const {
    return Accept([]<class T>(const T& held) -> std::string {
        if constexpr (std::is_same_v<T, Bundle>) {
            return "Qel.Meta.Engine.Core.Engine.Model.Bundle";
        } else if constexpr (std::is_same_v<T, BundleSnapshot>) {
            return "(bundle)";
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return Format("{0:yyyy-MM-dd HH:mm:ss}", held);
        } else {
            return Format("{0}", held);
        }
    });
}

// The left operand's kind picks the conversion applied to the right one, so swapping the sides can
// change the answer. Int32 5 equals Double 5.9, which reads as 5, but Double 5.9 compares itself
// with 5.0 and differs. A right side that can't be converted is unequal and doesn't throw.
bool BundleValue::operator==(const BundleValue& other) const {
    return Accept([&]<class T>(const T& held) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return other.TryGetAsInt() == Maybe<T>(held);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return other.TryGetAsLong() == Maybe<T>(held);
        } else if constexpr (std::is_same_v<T, double>) {
            // Not through `Maybe`, whose equality holds NaN equal to NaN: here NaN equals only its own instance.
            const Maybe<double> read = other.TryGetAsDouble();
            return this == &other || (read && *read == held);
        } else if constexpr (std::is_same_v<T, Bundle>) {
            // Non-numeric kinds must match exactly, so a live bundle never equals a snapshot, even
            // with the same entries.
            return other.If<T>() && held.Equals(*other.If<T>());
        } else {
            return other.If<T>() && held == *other.If<T>();
        }
    });
}

BundleValue IBundleValueProvider::Get(const BundleKey& key) const {
    if (const BundleValue* value = TryGet(key)) {
        return *value;
    }
    throw KeyNotFoundException(Format("Bundle value associated with key '{0}' does not found", key));
}

// The result is a const copy, so writing `provider[key] = value` fails to compile instead of
// changing a temporary.
const BundleValue IBundleValueProvider::operator[](const BundleKey& key) const {
    return Get(key);
}

// The fallback stands in for a missing key only. A value that is present but can't be read as
// Int32 throws, and BundleList::Count inherits this for its "len" entry.
std::int32_t IBundleValueProvider::GetAsInt(const BundleKey& key, std::int32_t fallback) const {
    const BundleValue* value = TryGet(key);
    return value ? value->AsInt() : fallback;
}

// Returns the value in whatever kind it is held, so unlike the typed lookups below it has no
// conversion that can throw.
Maybe<BundleValue> IBundleValueProvider::Find(const BundleKey& key) const {
    const BundleValue* value = TryGet(key);
    return value ? Maybe<BundleValue>(*value) : Maybe<BundleValue>();
}

Maybe<std::string> IBundleValueProvider::FindAsString(const BundleKey& key) const {
    return ReadIfPresent(TryGet(key), &BundleValue::AsString);
}

Maybe<Bundle> IBundleValueProvider::TryGetAsBundle(const BundleKey& key) const {
    return ReadIfPresent(TryGet(key), &BundleValue::AsBundle);
}

Maybe<BundleSnapshot> IBundleValueProvider::TryGetAsBundleSnapshot(const BundleKey& key) const {
    return ReadIfPresent(TryGet(key), &BundleValue::AsBundleSnapshot);
}

Maybe<Tag> IBundleValueProvider::TryGetAsTag(const BundleKey& key) const {
    return ReadIfPresent(TryGet(key), &BundleValue::AsTag);
}

Maybe<BlueprintId> IBundleValueProvider::TryGetAsBlueprintId(const BundleKey& key) const {
    return ReadIfPresent(TryGet(key), &BundleValue::AsBlueprintId);
}

Maybe<ItemId> IBundleValueProvider::TryGetAsItemId(const BundleKey& key) const {
    return ReadIfPresent(TryGet(key), &BundleValue::AsItemId);
}

// Keeps the two kind names as fields beside the message, so a handler can use them without parsing
// the text.
BadUnderlyingTypeException::BadUnderlyingTypeException(std::string_view underlyingType, std::string_view targetType)
    : MetaEngineException(
          Format("Bundle value with type '{0}' can't be converted to '{1}'", underlyingType, targetType)),
      UnderlyingType(underlyingType), TargetType(targetType) {}

} // namespace Qel::Meta::Engine
