#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "meta_engine/model/bundle.h"
#include "meta_model/config/meta_setup.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {

namespace BundleCompanion {

inline const BundleKey DefaultDtoKey{"dto"};

/// Parses the record stored under `key`, anew on every call.
template <class T>
T GetDto(const IBundleValueProvider& bundle, const BundleKey& key = DefaultDtoKey) {
    return MetaSetup::Serializer->Deserialize<T>(bundle[key].AsString());
}

/// The record stored under `key`, parsed once for each text on each thread and shared: for the records that are read
/// again and again, as an ability's balance is whenever a robot is spawned. One text always parses to the same record.
template <class T>
std::shared_ptr<const T> GetSharedDto(const IBundleValueProvider& bundle, const BundleKey& key = DefaultDtoKey) {
    // Few texts are read so; a new configuration's replace the old ones, whose records live on with their holders.
    constexpr std::size_t MostTexts = 64;
    thread_local std::unordered_map<std::string, std::shared_ptr<const T>> parsed;
    thread_local const IBundleDtoSerializer* parsedBy = nullptr;
    std::string text = bundle[key].AsString();
    if (std::exchange(parsedBy, MetaSetup::Serializer) != MetaSetup::Serializer || parsed.size() >= MostTexts) {
        parsed.clear();
    } else if (const auto known = parsed.find(text); known != parsed.end()) {
        return known->second;
    }
    auto record = std::make_shared<const T>(MetaSetup::Serializer->Deserialize<T>(text));
    parsed.emplace(std::move(text), record);
    return record;
}

template <class T>
Bundle SetDto(const Bundle& bundle, const BundleKey& key, const T& value) {
    bundle.Set(key, MetaSetup::Serializer->Serialize(value));
    return bundle;
}

template <class T>
Bundle SetDto(const Bundle& bundle, const T& value) {
    return SetDto(bundle, DefaultDtoKey, value);
}

using EntryPredicate = std::function<bool(const BundleKey&, const BundleValue&)>;

void CopyTo(const BundleTable& source, const Bundle& destination, const EntryPredicate& predicate);

/// `source` is a `Bundle` or a `BundleSnapshot`.
Bundle CopyAsBundle(const auto& source, const EntryPredicate& predicate) {
    const Bundle copy;
    CopyTo(source.Entries(), copy, predicate);
    return copy;
}

/// Writes the value, or removes the key when there is none. `holder` is a bundle, an item or a lazy bundle.
template <class T>
void SetOrRemove(const auto& holder, const BundleKey& key, const Maybe<T>& value) {
    if (value) {
        holder.Set(key, *value);
    } else {
        holder.Remove(key);
    }
}

/// Writes the value if there is one; an enumeration as its number.
template <class T>
void SetIfPresent(const Bundle& bundle, const BundleKey& key, const Maybe<T>& value) {
    if (value) {
        bundle.Set(key, static_cast<std::conditional_t<std::is_enum_v<T>, int, const T&>>(*value));
    }
}

} // namespace BundleCompanion

namespace BundleValueCompanion {

/// Throws the complaint of `AsEnum` about this value.
[[noreturn]] void ThrowNotAnEnum(const BundleValue& value);

/// From a member's name, ignoring case, or from any number.
template <NamedEnum T>
T AsEnum(const BundleValue& value) {
    if (const auto* name = value.If<std::string>()) {
        if (const auto member = TryParseEnum<T>(*name)) {
            return *member;
        }
    } else if (const auto number = value.TryGetAsInt()) {
        return static_cast<T>(*number);
    }
    ThrowNotAnEnum(value);
}

/// A member's name; the number of a value that has none, which `AsEnum` reads back just as well.
template <NamedEnum T>
BundleValue FromEnum(T member) {
    const std::string name = EnumName(member);
    return TryParseEnum<T>(name) ? BundleValue(name) : BundleValue(static_cast<int>(member));
}

Faction AsFaction(const BundleValue& value);
Currency AsCurrency(const BundleValue& value);
float AsFloat(const BundleValue& value);
/// A boolean, or a number, which is true unless it is 0.
Maybe<bool> TryGetAsFlag(const BundleValue& value);

/// A list is a nested bundle with the index keys 0, 1, 2...
std::vector<std::string> AsStringList(const BundleValue& value);
BundleValue ToBundleValue(const std::vector<std::string>& source);

} // namespace BundleValueCompanion

/// Typed reads of one key. An absent key gives nothing; a value of another kind throws.
namespace BundleValueProviderCompanion {

Maybe<bool> FindAsBool(const IBundleValueProvider& bundle, const BundleKey& key);
Maybe<int> FindAsInt(const IBundleValueProvider& bundle, const BundleKey& key);
Maybe<float> FindAsFloat(const IBundleValueProvider& bundle, const BundleKey& key);
Maybe<DateTime> FindAsDateTime(const IBundleValueProvider& bundle, const BundleKey& key);
Maybe<TimeSpan> FindAsTimeSpan(const IBundleValueProvider& bundle, const BundleKey& key);
Maybe<Faction> FindAsFaction(const IBundleValueProvider& bundle, const BundleKey& key);
bool GetAsBool(const IBundleValueProvider& bundle, const BundleKey& key, bool defaultValue);

template <NamedEnum T>
Maybe<T> FindAsEnum(const IBundleValueProvider& bundle, const BundleKey& key) {
    return bundle.Find(key).Map(&BundleValueCompanion::AsEnum<T>);
}

} // namespace BundleValueProviderCompanion

namespace Utils {

/// Unlike `std::clamp`, allows `min` above `max`: the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    return value < min ? min : std::min(value, max);
}

} // namespace Utils

} // namespace Qel::Lumo::Meta::Model
