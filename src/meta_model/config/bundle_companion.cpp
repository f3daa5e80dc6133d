/*
 * Copies chosen bundle entries and converts bundle values to and from the types that the model
 * works with. The conversions work on a value that is already at hand; the Find functions look a
 * key up first and apply a conversion through Map, so an absent key skips the conversion and gives
 * an empty Maybe.
 */
#include "meta_model/config/bundle_companion.h"

namespace Qel::Lumo::Meta::Model {

// Adds to what the destination already holds: nothing is cleared first, and entries that the
// predicate turns down are left out. The destination is changed although it is a const reference,
// because Set can be called on a const Bundle.
void BundleCompanion::CopyTo(const BundleTable& source, const Bundle& destination, const EntryPredicate& predicate) {
    for (const auto& [key, value] : source) {
        if (predicate(key, value)) {
            destination.Set(key, value);
        }
    }
}

namespace BundleValueCompanion {

void ThrowNotAnEnum(const BundleValue& value) {
    // Text gets here when it matches no member's name, so the message quotes it. For other kinds
    // of value the type is the useful part.
    if (const auto* name = value.If<std::string>()) {
        throw ArgumentException(Format("Requested value '{0}' was not found.", *name));
    }
    throw InvalidOperationException(
        Format("Bundle value with type {0} can not be converted to enum", value.UnderlyingType()));
}

Faction AsFaction(const BundleValue& value) {
    return Faction::ValueOf(value.AsString());
}

Currency AsCurrency(const BundleValue& value) {
    return Currency::ValueOf(value.AsString());
}

float AsFloat(const BundleValue& value) {
    // Narrows a double, so digits beyond a float's precision are lost.
    return static_cast<float>(value.AsDouble());
}

Maybe<bool> TryGetAsFlag(const BundleValue& value) {
    // The number is tried first: 2 gives true and 0 gives false. A value that is no number goes on
    // to the boolean test, and one that fails both gives nothing.
    if (const auto number = value.TryGetAsInt()) {
        return *number != 0;
    }
    return value.TryGetAsBool();
}

std::vector<std::string> AsStringList(const BundleValue& value) {
    const BundleSnapshot list = value.AsBundleSnapshot();
    std::vector<std::string> texts;
    // Reads by index from 0 up to the size, which brings the texts back in the order in which
    // ToBundleValue stored them.
    for (int i = 0; i < list.Size(); ++i) {
        texts.push_back(list[i].AsString());
    }
    return texts;
}

BundleValue ToBundleValue(const std::vector<std::string>& source) {
    const Bundle list;
    for (const std::string& text : source) {
        // The size before the insertion is the next free index: the first text goes to 0, the
        // second to 1. Repeated texts therefore keep separate entries.
        list.Set(list.Size(), text);
    }
    return list.CreateSnapshot();
}

} // namespace BundleValueCompanion

namespace BundleValueProviderCompanion {

Maybe<bool> FindAsBool(const IBundleValueProvider& bundle, const BundleKey& key) {
    return bundle.Find(key).Map(&BundleValue::AsBool);
}

Maybe<int> FindAsInt(const IBundleValueProvider& bundle, const BundleKey& key) {
    return bundle.Find(key).Map(&BundleValue::AsInt);
}

Maybe<float> FindAsFloat(const IBundleValueProvider& bundle, const BundleKey& key) {
    return bundle.Find(key).Map(&BundleValueCompanion::AsFloat);
}

Maybe<DateTime> FindAsDateTime(const IBundleValueProvider& bundle, const BundleKey& key) {
    return bundle.Find(key).Map(&BundleValue::AsDateTime);
}

Maybe<TimeSpan> FindAsTimeSpan(const IBundleValueProvider& bundle, const BundleKey& key) {
    return bundle.Find(key).Map(&BundleValue::AsTimeSpan);
}

Maybe<Faction> FindAsFaction(const IBundleValueProvider& bundle, const BundleKey& key) {
    return bundle.Find(key).Map(&BundleValueCompanion::AsFaction);
}

// The default covers an absent key; a value of the wrong kind still throws instead of falling back
// to it.
bool GetAsBool(const IBundleValueProvider& bundle, const BundleKey& key, bool defaultValue) {
    return FindAsBool(bundle, key).GetOrElse(defaultValue);
}

} // namespace BundleValueProviderCompanion

} // namespace Qel::Lumo::Meta::Model
