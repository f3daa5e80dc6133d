#include "meta_model/config/validation_helpers.h"

#include <algorithm>
#include <cctype>

#include "base/numbers.h"
#include "base/text.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/interval.h"
#include "meta_model/items/upgrade_tokens.h"

namespace Qel::Lumo::Meta::Model::ValidationHelpers {
namespace {

constexpr std::string_view ValueRequired = "Value required";
constexpr std::string_view NotAString = "Value is not a string";

constexpr std::pair<std::string_view, std::int64_t> TimeUnits[] = {
    {"d", TimeSpan::TicksPerDay},    {"h", TimeSpan::TicksPerHour},         {"m", TimeSpan::TicksPerMinute},
    {"s", TimeSpan::TicksPerSecond}, {"ms", TimeSpan::TicksPerMillisecond},
};

/// The text as it stands, blank or not.
Parsed<Maybe<std::string>> TextCell(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedOpt<std::string>(data, blueprint, key, &BundleValue::TryGetAsString, NotAString);
}

Maybe<int> ReadInt(const BundleValue& value) {
    const auto* text = value.If<std::string>();
    return text ? ToMaybe(Text::TryParseInt(*text)) : value.TryGetAsInt();
}

Maybe<float> ReadFloat(const BundleValue& value) {
    return value.TryGetAsDouble().Map([](double number) { return static_cast<float>(number); });
}

Parsed<Blueprint> ResolveBlueprint(const Blueprint& blueprint, const BlueprintsCollection& available,
                                   const BundleKey& key, const std::string& id) {
    if (const Blueprint* found = available.TryGetById(BlueprintId(id))) {
        return *found;
    }
    return ErrorAt(blueprint, key, "Blueprint not found (blueprint_id=" + id + ")");
}

Parsed<TimeSpan> ResolveTimeSpan(const Blueprint& blueprint, const BundleKey& key, const std::string& text) {
    if (const auto span = TryParseTimeSpan(text)) {
        return *span;
    }
    return ErrorAt(blueprint, key, "Invalid format. Valid value examples: '10s', '24h'");
}

/// Cuts the leading characters of one class off `text`.
std::string_view Take(std::string_view& text, int (*belongs)(int)) {
    const auto end = std::ranges::find_if_not(text, [belongs](unsigned char letter) { return belongs(letter) != 0; });
    const std::string_view run(text.begin(), end);
    text.remove_prefix(run.size());
    return run;
}

Maybe<TimeSpan> TakeTimePart(std::string_view& text) {
    const std::string_view digits = Take(text, std::isdigit);
    const std::string unitName = Text::ToLower(Take(text, std::isalpha));
    const auto unit = std::ranges::find(TimeUnits, unitName, [](const auto& entry) { return entry.first; });
    if (digits.empty() || unit == std::end(TimeUnits)) {
        return {};
    }
    const auto count = Text::TryParseInt(digits);
    if (!count || *count > TimeSpan::MaxValue().Ticks() / unit->second) {
        throw OverflowException(Format("The duration {0}{1} is too long.", digits, unitName));
    }
    return TimeSpan(*count * unit->second);
}

} // namespace

std::string Source(const BlueprintId& blueprintId) {
    return "Blueprint(id=" + blueprintId.Value() + ")";
}

std::string Source(const Blueprint& blueprint) {
    return Source(blueprint.Id());
}

std::string Location(const BundleKey& key) {
    return Format("Key={0}", key);
}

Error ErrorAt(const Blueprint& blueprint, const BundleKey& key, std::string message) {
    return {Source(blueprint), Location(key), std::move(message)};
}

Parsed<Maybe<std::string>> ValidatedStringOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return TextCell(data, blueprint, key).Map([](const Maybe<std::string>& text) {
        return text.FlatMap(&MaybeExtensions::AsMaybe);
    });
}

Parsed<Maybe<std::string>> ValidatedNotEmptyStringOpt(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedStringOpt(blueprint, blueprint, key);
}

Parsed<std::string> ValidatedNotEmptyString(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    auto text = Required(TextCell(data, blueprint, key), blueprint, key);
    if (text.IsSuccess() && Text::IsBlank(text.Model())) {
        return ErrorAt(blueprint, key, "Value can't be null or empty string");
    }
    return text;
}

Parsed<std::string> ValidatedNotEmptyString(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedNotEmptyString(blueprint, blueprint, key);
}

Parsed<Maybe<int>> ValidatedIntOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key, Maybe<int> min,
                                   Maybe<int> max) {
    return IfPresent<int>(
        ValidatedOpt<int>(data, blueprint, key, ReadInt, "Value is not an integer"), [&](int value) -> Parsed<int> {
            if (min && value < *min) {
                return ErrorAt(blueprint, key, Format("Value should be >={0} but {1} provided", *min, value));
            }
            if (max && value > *max) {
                return ErrorAt(blueprint, key, Format("Value should be <={0} but {1} provided", *max, value));
            }
            return value;
        });
}

Parsed<Maybe<int>> ValidatedIntOpt(const Blueprint& blueprint, const BundleKey& key, Maybe<int> min, Maybe<int> max) {
    return ValidatedIntOpt(blueprint, blueprint, key, min, max);
}

Parsed<int> ValidatedInt(const Data& data, const Blueprint& blueprint, const BundleKey& key, Maybe<int> min,
                         Maybe<int> max) {
    return Required(ValidatedIntOpt(data, blueprint, key, min, max), blueprint, key);
}

Parsed<int> ValidatedInt(const Blueprint& blueprint, const BundleKey& key, Maybe<int> min, Maybe<int> max) {
    return ValidatedInt(blueprint, blueprint, key, min, max);
}

Parsed<Maybe<float>> ValidatedFloatOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedOpt<float>(data, blueprint, key, ReadFloat, "Value is not a Type(Single)");
}

Parsed<float> ValidatedFloat(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return Required(ValidatedFloatOpt(data, blueprint, key), blueprint, key);
}

Parsed<float> ValidatedFloat(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedFloat(blueprint, blueprint, key);
}

Parsed<Maybe<bool>> ValidatedBoolOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedOpt<bool>(data, blueprint, key, BundleValueCompanion::TryGetAsFlag, "Value is not a Type(Boolean)");
}

Parsed<bool> ValidatedBool(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return Required(ValidatedBoolOpt(data, blueprint, key), blueprint, key);
}

Parsed<Maybe<bool>> ValidatedBoolOpt(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedOpt<bool>(blueprint, blueprint, key, &BundleValue::TryGetAsBool, "Value is not a boolean");
}

Parsed<bool> ValidatedBool(const Blueprint& blueprint, const BundleKey& key) {
    return Required(ValidatedBoolOpt(blueprint, key), blueprint, key);
}

Parsed<bool> ValidatedBool(const Blueprint& blueprint, const BundleKey& key, bool defaultValue) {
    return ValidatedBoolOpt(blueprint, key).Map([defaultValue](Maybe<bool> value) {
        return value.GetOrElse(defaultValue);
    });
}

Parsed<int> ResolveEnum(const Blueprint& blueprint, const BundleKey& key, const std::string& text,
                        std::string_view typeName, Maybe<int> (*findMember)(std::string_view)) {
    if (const auto number = Text::TryParseInt(text)) {
        return *number;
    }
    int combined = 0;
    for (const std::string& name : Text::Split(text, ',')) {
        const Maybe<int> member = findMember(Text::Trim(name));
        if (!member) {
            return ErrorAt(blueprint, key,
                           Format("Specified value is not a value of {0} enum (value={1})", typeName, text));
        }
        combined |= *member;
    }
    return combined;
}

Parsed<Maybe<Blueprint>> ValidatedBlueprintOpt(const Data& data, const Blueprint& blueprint,
                                               const BlueprintsCollection& availableBlueprints, const BundleKey& key) {
    return IfPresent<Blueprint>(ValidatedStringOpt(data, blueprint, key), [&](const std::string& id) {
        return ResolveBlueprint(blueprint, availableBlueprints, key, id);
    });
}

Parsed<Maybe<Blueprint>> ValidatedBlueprintOpt(const Blueprint& blueprint,
                                               const BlueprintsCollection& availableBlueprints, const BundleKey& key) {
    return ValidatedBlueprintOpt(blueprint, blueprint, availableBlueprints, key);
}

Parsed<Blueprint> ValidatedBlueprint(const Data& data, const Blueprint& blueprint,
                                     const BlueprintsCollection& availableBlueprints, const BundleKey& key) {
    return ValidatedNotEmptyString(data, blueprint, key).Map([&](const std::string& id) {
        return ResolveBlueprint(blueprint, availableBlueprints, key, id);
    });
}

Parsed<Blueprint> ValidatedBlueprint(const Blueprint& blueprint, const BlueprintsCollection& availableBlueprints,
                                     const BundleKey& key) {
    return ValidatedBlueprint(blueprint, blueprint, availableBlueprints, key);
}

Parsed<Maybe<Currency>> ValidatedCurrencyOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return IfPresent<Currency>(ValidatedStringOpt(data, blueprint, key),
                               [&](const std::string& name) -> Parsed<Currency> {
                                   const Currency currency(name);
                                   if (Currencies::IsCurrency(currency) || TokensProvider::TryDeconstruct(currency) ||
                                       UpgradeTokens::IsUpgradeToken(currency)) {
                                       return currency;
                                   }
                                   return ErrorAt(blueprint, key, "Unknown currency: " + name);
                               });
}

Parsed<Currency> ValidatedCurrency(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return Required(ValidatedCurrencyOpt(data, blueprint, key), blueprint, key, ValueRequired);
}

Parsed<Currency> ValidatedCurrency(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedCurrency(blueprint, blueprint, key);
}

Parsed<Price> ValidatedPrice(const Data& data, const Blueprint& blueprint) {
    const auto currency = ValidatedCurrency(data, blueprint, "Currency");
    const auto amount = ValidatedInt(data, blueprint, "CurrencyAmount");
    return Validation<Error>().Join(currency).Join(amount).Produce(
        [&] { return Price{currency.Model(), amount.Model()}; });
}

Parsed<Maybe<Faction>> ValidatedFactionOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return IfPresent<Faction>(ValidatedStringOpt(data, blueprint, key),
                              [&](const std::string& name) -> Parsed<Faction> {
                                  if (const auto faction = Faction::TryGetValueOf(Text::ToLower(name))) {
                                      return *faction;
                                  }
                                  return ErrorAt(blueprint, key, "Unknown faction: " + name);
                              });
}

Parsed<Faction> ValidatedFaction(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return Required(ValidatedFactionOpt(data, blueprint, key), blueprint, key, ValueRequired);
}

Parsed<DateTime> ValidatedDate(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return Required(
        ValidatedOpt<DateTime>(data, blueprint, key, &BundleValue::TryGetAsDateTime, "Value is not a DateTime"),
        blueprint, key, Format("Key not found (blueprint_id={0},key={1})", blueprint.Id(), key));
}

Parsed<DateTime> ValidatedDate(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedDate(blueprint, blueprint, key);
}

Maybe<TimeSpan> TryParseTimeSpan(std::string_view text) {
    Maybe<TimeSpan> total;
    for (Take(text, std::isspace); !text.empty(); Take(text, std::isspace)) {
        const auto part = TakeTimePart(text);
        if (!part) {
            return {};
        }
        total = total.GetOrElse(TimeSpan::Zero()) + *part;
    }
    return total;
}

Parsed<Maybe<TimeSpan>> ValidatedTimeSpanOpt(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return IfPresent<TimeSpan>(ValidatedStringOpt(data, blueprint, key),
                               [&](const std::string& text) { return ResolveTimeSpan(blueprint, key, text); });
}

Parsed<TimeSpan> ValidatedTimeSpan(const Data& data, const Blueprint& blueprint, const BundleKey& key) {
    return Required(ValidatedTimeSpanOpt(data, blueprint, key), blueprint, key, ValueRequired);
}

Parsed<TimeSpan> ValidatedTimeSpan(const Blueprint& blueprint, const BundleKey& key) {
    return ValidatedTimeSpan(blueprint, blueprint, key);
}

Parsed<TimeSpan> ValidatedTimeSpan(const Blueprint& blueprint, const BundleKey& key, const BundleValue& value) {
    if (const auto* text = value.If<std::string>()) {
        return ResolveTimeSpan(blueprint, key, *text);
    }
    return ErrorAt(blueprint, key, "Value is not a TimeSpan string");
}

} // namespace Qel::Lumo::Meta::Model::ValidationHelpers
