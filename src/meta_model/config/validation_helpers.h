#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_names.h"
#include "meta_model/config/parsed.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model::ValidationHelpers {

// Each validator reads one cell of `data` and says what is wrong with it; `blueprint` only names the table in errors.
// The `Opt` forms take an absent cell, or a blank text, as no value. A form without `data` reads the first row.

using Data = IBundleValueProvider;

std::string Source(const BlueprintId& blueprintId);
std::string Source(const Blueprint& blueprint);
std::string Location(const BundleKey& key);
Error ErrorAt(const Blueprint& blueprint, const BundleKey& key, std::string message);

/// The model, or nothing after appending the failure's errors. Lets one pass report every bad cell.
template <class T>
Maybe<T> StripErrors(Parsed<T> validated, Errors& errors) {
    if (validated.CollectErrorsTo(errors)) {
        return {};
    }
    return Maybe<T>::Some(std::move(validated).Model());
}

/// The models of the successes, in order.
template <class T>
std::vector<T> StripErrors(const std::vector<Parsed<T>>& source, Errors& errors) {
    std::vector<T> models;
    for (const auto& validated : source) {
        if (!validated.CollectErrorsTo(errors)) {
            models.push_back(validated.Model());
        }
    }
    return models;
}

/// As `StripErrors`, but a failure gives the type's empty value.
template <class T>
T StripErrorsOrDefault(Parsed<T> validated, Errors& errors) {
    return validated.CollectErrorsTo(errors) ? T{} : std::move(validated).Model();
}

/// Turns an optional cell into a required one.
template <class T>
Parsed<T> Required(Parsed<Maybe<T>> optional, const Blueprint& blueprint, const BundleKey& key,
                   std::string_view complaint = "Key not found") {
    if (optional.IsFail()) {
        return optional.Failure();
    }
    if (!optional.Model()) {
        return ErrorAt(blueprint, key, std::string(complaint));
    }
    return *std::move(optional).Model();
}

/// Checks an optional cell further, if it is present. `resolve` returns a `Parsed<TResult>`.
template <class TResult, class T, class Resolve>
Parsed<Maybe<TResult>> IfPresent(const Parsed<Maybe<T>>& optional, Resolve&& resolve) {
    return optional.Map([&](const Maybe<T>& cell) -> Parsed<Maybe<TResult>> {
        if (!cell) {
            return Maybe<TResult>();
        }
        return Parsed<TResult>(resolve(*cell)).Map(&Maybe<TResult>::Some);
    });
}

/// `tryConvert` gives a `Maybe<T>` for a bundle value.
template <class T, class Convert>
Parsed<Maybe<T>> ValidatedOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key, Convert tryConvert,
                              std::string_view complaint) {
    const BundleValue* cell = data.TryGet(key);
    if (!cell) {
        return Maybe<T>();
    }
    if (Maybe<T> value = std::invoke(tryConvert, *cell)) {
        return value;
    }
    return ErrorAt(blueprint, key, std::string(complaint));
}

Parsed<Maybe<std::string>> ValidatedStringOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<Maybe<std::string>> ValidatedNotEmptyStringOpt(const Blueprint& blueprint, const BundleKey& key);
Parsed<std::string> ValidatedNotEmptyString(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<std::string> ValidatedNotEmptyString(const Blueprint& blueprint, const BundleKey& key);

/// Also from a text or, truncated, a fraction. The bounds are inclusive.
Parsed<Maybe<int>> ValidatedIntOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key,
                                   Maybe<int> min = {}, Maybe<int> max = {});
Parsed<Maybe<int>> ValidatedIntOpt(const Blueprint& blueprint, const BundleKey& key, Maybe<int> min = {},
                                   Maybe<int> max = {});
Parsed<int> ValidatedInt(const Data& data, const Blueprint& blueprint, const BundleKey& key, Maybe<int> min = {},
                         Maybe<int> max = {});
Parsed<int> ValidatedInt(const Blueprint& blueprint, const BundleKey& key, Maybe<int> min = {}, Maybe<int> max = {});

Parsed<Maybe<float>> ValidatedFloatOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<float> ValidatedFloat(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<float> ValidatedFloat(const Blueprint& blueprint, const BundleKey& key);

/// These two also take a number, which is true unless it is 0.
Parsed<Maybe<bool>> ValidatedBoolOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<bool> ValidatedBool(const Data& data, const Blueprint& blueprint, const BundleKey& key);
/// These three take booleans only.
Parsed<Maybe<bool>> ValidatedBoolOpt(const Blueprint& blueprint, const BundleKey& key);
Parsed<bool> ValidatedBool(const Blueprint& blueprint, const BundleKey& key);
Parsed<bool> ValidatedBool(const Blueprint& blueprint, const BundleKey& key, bool defaultValue);

/// The number that a text stands for: a member's name, a comma-separated list of names, or a number.
Parsed<int> ResolveEnum(const Blueprint& blueprint, const BundleKey& key, const std::string& text,
                        std::string_view typeName, Maybe<int> (*findMember)(std::string_view));

template <NamedEnum T>
Parsed<T> ResolveEnum(const Blueprint& blueprint, const BundleKey& key, const std::string& text) {
    const auto findMember = [](std::string_view name) {
        return ToMaybe(TryParseEnum<T>(name)).Map([](T member) { return static_cast<int>(member); });
    };
    return ResolveEnum(blueprint, key, text, EnumTypeName(T{}), findMember).Map([](int number) {
        return static_cast<T>(number);
    });
}

template <NamedEnum T>
Parsed<Maybe<T>> ValidatedEnumOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return IfPresent<T>(ValidatedStringOpt(data, blueprint, key),
                        [&](const std::string& text) { return ResolveEnum<T>(blueprint, key, text); });
}

template <NamedEnum T>
Parsed<Maybe<T>> ValidatedEnumOpt(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedEnumOpt<T>(blueprint, blueprint, key);
}

template <NamedEnum T>
Parsed<T> ValidatedEnum(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedNotEmptyString(data, blueprint, key).Map([&](const std::string& text) {
        return ResolveEnum<T>(blueprint, key, text);
    });
}

template <NamedEnum T>
Parsed<T> ValidatedEnum(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedEnum<T>(blueprint, blueprint, key);
}

Parsed<Maybe<Blueprint>> ValidatedBlueprintOpt(const Data& data, const Blueprint& blueprint,
                                               const BlueprintsCollection& availableBlueprints, const BundleKey& key);
Parsed<Maybe<Blueprint>> ValidatedBlueprintOpt(const Blueprint& blueprint,
                                               const BlueprintsCollection& availableBlueprints, const BundleKey& key);
Parsed<Blueprint> ValidatedBlueprint(const Data& data, const Blueprint& blueprint,
                                     const BlueprintsCollection& availableBlueprints, const BundleKey& key);
Parsed<Blueprint> ValidatedBlueprint(const Blueprint& blueprint, const BlueprintsCollection& availableBlueprints,
                                     const BundleKey& key);

/// Soft, hard or an upgrade token.
Parsed<Maybe<Currency>> ValidatedCurrencyOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<Currency> ValidatedCurrency(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<Currency> ValidatedCurrency(const Blueprint& blueprint, const BundleKey& key = "Currency");
/// From the columns "Currency" and "CurrencyAmount".
Parsed<Price> ValidatedPrice(const Data& data, const Blueprint& blueprint);

/// Ignores case.
Parsed<Maybe<Faction>> ValidatedFactionOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<Faction> ValidatedFaction(const Data& data, const Blueprint& blueprint, const BundleKey& key);

/// A date cell; a text is not parsed.
Parsed<DateTime> ValidatedDate(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<DateTime> ValidatedDate(const Blueprint& blueprint, const BundleKey& key);

/// Reads parts such as "1h 30m", with the units d, h, m, s and ms. Throws `OverflowException` for what is too long.
Maybe<TimeSpan> TryParseTimeSpan(std::string_view text);

Parsed<Maybe<TimeSpan>> ValidatedTimeSpanOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<TimeSpan> ValidatedTimeSpan(const Data& data, const Blueprint& blueprint, const BundleKey& key);
Parsed<TimeSpan> ValidatedTimeSpan(const Blueprint& blueprint, const BundleKey& key);
/// For a value that has been read already.
Parsed<TimeSpan> ValidatedTimeSpan(const Blueprint& blueprint, const BundleKey& key, const BundleValue& value);

/// Checks that the keys of the map `progression` are `startLevel`, `startLevel` + 1... without a gap.
template <class TProgression>
void ValidateProgressionSequence(const BlueprintId& unit, const TProgression& progression, int startLevel,
                                 const std::string& progressionName, Errors& errors) {
    for (const auto& [level, entry] : progression) {
        if (level < startLevel) {
            errors.push_back({Source(unit), progressionName,
                              Format("Progression entry level can't be less then {0} (level={1})", startLevel, level)});
        } else if (level > startLevel && !progression.contains(level - 1)) {
            errors.push_back(
                {Source(unit), progressionName, Format("Progression entry without parent (level={0})", level)});
        }
    }
}

} // namespace Qel::Lumo::Meta::Model::ValidationHelpers
