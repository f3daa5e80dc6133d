#pragma once

#include <functional>
#include <string_view>

#include "meta_model/config/parsed.h"

namespace Qel::Lumo::Meta::Model {

class SettingsRegistry;

namespace TypedSettings {

using Registration = std::function<void(SettingsRegistry&)>;

inline const BundleKey NameKey{"name"};
inline const BundleKey ValueKey{"value"};

/// Turns a table of "name" and "value" rows into one row. Of two rows with one name, the later holds.
Blueprint FlatSettingsBlueprint(const Blueprint& blueprint);

Parsed<Maybe<Blueprint>> Compile(const GameConfig& rawConfig, std::string_view sourceId, std::string_view destinationId,
                                 const Registration& registration);
void Load(const GameConfig& compiledConfig, std::string_view destinationId, const Registration& registration);

} // namespace TypedSettings

/// Base of the settings that come from a name/value table. `TSettings` supplies `SourceBlueprintId`,
/// `DestinationBlueprintId` and `Register(SettingsRegistry&)`.
template <class TSettings>
struct TypedSettingsBase {
    /// There is no blueprint when the table is absent or empty, or gives no value to store.
    static Parsed<Maybe<Blueprint>> Parse(const GameConfig& rawConfig) {
        TSettings settings;
        return TypedSettings::Compile(rawConfig, TSettings::SourceBlueprintId, TSettings::DestinationBlueprintId,
                                      std::bind_front(&TSettings::Register, &settings));
    }

    /// Without a compiled blueprint the fields keep their initial values.
    static TSettings Create(const GameConfig& compiledConfig) {
        TSettings settings;
        TypedSettings::Load(compiledConfig, TSettings::DestinationBlueprintId,
                            std::bind_front(&TSettings::Register, &settings));
        return settings;
    }
};

} // namespace Qel::Lumo::Meta::Model
