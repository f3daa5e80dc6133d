#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/validation_helpers.h"

namespace Qel::Lumo::Meta::Model {

/// Where one setting is found, and what bounds it if it is an integer.
struct TypedSetting {
    BundleKey rawKey;
    Maybe<int> min;
    Maybe<int> max;
    /// Its key in the compiled blueprint, when that is not `rawKey`.
    Maybe<BundleKey> internalKey;

    const BundleKey& CompiledKey() const { return internalKey ? *internalKey : rawKey; }
};

/// The walker to which a settings class lists its settings, once, for compiling and for loading alike.
/// A setting is an `int`, `float`, `bool`, `TimeSpan`, text or enumeration, and its field may be a `Maybe` of that.
class SettingsRegistry {
public:
    /// `blueprint` is the flattened raw table when `compiling`, else the compiled blueprint.
    SettingsRegistry(Blueprint blueprint, bool compiling) : _blueprint(std::move(blueprint)), _compiling(compiling) {}

    template <class T>
    void Required(const TypedSetting& setting, T& field) {
        if (_compiling) {
            Store(setting, ValidateRequired<Held<T>>(setting));
        } else if (!IsMaybe<T> || _blueprint.Contains(setting.CompiledKey())) {
            field = Read<Held<T>>(_blueprint[setting.CompiledKey()]);
        }
    }

    /// An absent setting takes `defaultValue` if there is one. Otherwise it is not compiled, and the field keeps its
    /// value.
    template <class T>
    void Optional(const TypedSetting& setting, T& field, std::type_identity_t<Maybe<T>> defaultValue = {}) {
        if (_compiling) {
            const auto value = ValidationHelpers::StripErrorsOrDefault(Validate<Held<T>>(setting), _errors);
            if (value) {
                Store(setting, *value);
            } else if constexpr (!IsMaybe<T>) {
                defaultValue.Just([&](const T& fallback) { Store(setting, fallback); });
            }
        } else if (const BundleValue* value = _blueprint.TryGet(setting.CompiledKey())) {
            field = Read<Held<T>>(*value);
        } else if (defaultValue) {
            field = *defaultValue;
        }
    }

    /// Distinct factions under the keys of index 0, 1, 2, up to the first that is absent.
    void Factions(BundleKey (*keyOf)(int index), std::vector<Faction>& field);

    /// Whether a setting listed so far was bad.
    bool Failed() const { return !_errors.empty(); }
    /// The blueprint of the values compiled; none when there are none.
    Parsed<Maybe<Blueprint>> Complete(const BlueprintId& destinationId) const;

private:
    template <class T>
    using Held = typename std::conditional_t<IsMaybe<T>, T, Maybe<T>>::value_type;

    template <class T>
    Parsed<Maybe<T>> Validate(const TypedSetting& setting) const {
        using namespace ValidationHelpers;
        if constexpr (std::same_as<T, int>) {
            return ValidatedIntOpt(_blueprint, setting.rawKey, setting.min, setting.max);
        } else if constexpr (std::same_as<T, float>) {
            return ValidatedFloatOpt(_blueprint, _blueprint, setting.rawKey);
        } else if constexpr (std::same_as<T, bool>) {
            return ValidatedBoolOpt(_blueprint, _blueprint, setting.rawKey);
        } else if constexpr (std::same_as<T, TimeSpan>) {
            return ValidatedTimeSpanOpt(_blueprint, _blueprint, setting.rawKey);
        } else if constexpr (std::same_as<T, std::string>) {
            return ValidatedNotEmptyStringOpt(_blueprint, setting.rawKey);
        } else {
            return ValidatedEnumOpt<T>(_blueprint, setting.rawKey);
        }
    }

    template <class T>
    Parsed<T> ValidateRequired(const TypedSetting& setting) const {
        if constexpr (std::same_as<T, bool>) {
            return ValidationHelpers::ValidatedBool(_blueprint, setting.rawKey);
        } else if constexpr (std::same_as<T, TimeSpan>) {
            return ValidationHelpers::ValidatedTimeSpan(_blueprint, setting.rawKey);
        } else {
            return ValidationHelpers::Required(Validate<T>(setting), _blueprint, setting.rawKey);
        }
    }

    template <class T>
    void Store(const TypedSetting& setting, const Parsed<T>& value) {
        if (!value.CollectErrorsTo(_errors)) {
            Store(setting, value.Model());
        }
    }

    template <class T>
    void Store(const TypedSetting& setting, const T& value) {
        _values.Add(setting.CompiledKey(), static_cast<std::conditional_t<std::is_enum_v<T>, int, T>>(value));
    }

    template <class T>
    static T Read(const BundleValue& value) {
        if constexpr (std::same_as<T, int>) {
            return value.AsInt();
        } else if constexpr (std::same_as<T, float>) {
            return BundleValueCompanion::AsFloat(value);
        } else if constexpr (std::same_as<T, bool>) {
            return value.AsBool();
        } else if constexpr (std::same_as<T, TimeSpan>) {
            return value.AsTimeSpan();
        } else if constexpr (std::same_as<T, std::string>) {
            return value.AsString();
        } else {
            return BundleValueCompanion::AsEnum<T>(value);
        }
    }

    Blueprint _blueprint;
    bool _compiling;
    BundleTable _values;
    Errors _errors;
};

} // namespace Qel::Lumo::Meta::Model
