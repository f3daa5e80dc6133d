#include "meta_model/config/typed_settings.h"

#include "meta_model/config/settings_registry.h"

namespace Qel::Lumo::Meta::Model {

void SettingsRegistry::Factions(BundleKey (*keyOf)(int index), std::vector<Faction>& field) {
    OrderedSet<Faction> factions;
    for (int i = 0; i < std::ssize(Faction::All) && _blueprint.Contains(keyOf(i)); ++i) {
        const auto faction = _compiling
                                 ? ValidationHelpers::StripErrors(
                                       ValidationHelpers::ValidatedFaction(_blueprint, _blueprint, keyOf(i)), _errors)
                                 : BundleValueProviderCompanion::FindAsFaction(_blueprint, keyOf(i));
        if (faction && factions.insert(*faction).second) {
            _values.Add(keyOf(static_cast<int>(factions.size()) - 1), faction->Name());
        }
    }
    field.assign(factions.begin(), factions.end());
}

Parsed<Maybe<Blueprint>> SettingsRegistry::Complete(const BlueprintId& destinationId) const {
    Maybe<Blueprint> compiled;
    if (!_values.empty()) {
        compiled = Blueprint(destinationId, BundleSnapshot(_values), Tags::Empty);
    }
    return UnlessFailed(_errors, compiled);
}

namespace TypedSettings {

Blueprint FlatSettingsBlueprint(const Blueprint& blueprint) {
    BundleTable values;
    for (const BundleSnapshot& row : blueprint.DataList()) {
        if (row.Contains(NameKey) && row.Contains(ValueKey)) {
            values.insert_or_assign(row[NameKey].AsString(), row[ValueKey]);
        }
    }
    return {blueprint.Id(), BundleSnapshot(std::move(values)), blueprint.Tags()};
}

Parsed<Maybe<Blueprint>> Compile(const GameConfig& rawConfig, std::string_view sourceId, std::string_view destinationId,
                                 const Registration& registration) {
    const Blueprint* table = rawConfig.Blueprints.TryGetById(BlueprintId(sourceId));
    if (!table || table->DataList().empty()) {
        return Maybe<Blueprint>();
    }
    SettingsRegistry registry(FlatSettingsBlueprint(*table), true);
    registration(registry);
    return registry.Complete(BlueprintId(destinationId));
}

void Load(const GameConfig& compiledConfig, std::string_view destinationId, const Registration& registration) {
    if (const Blueprint* compiled = compiledConfig.Blueprints.TryGetById(BlueprintId(destinationId))) {
        SettingsRegistry registry(*compiled, false);
        registration(registry);
    }
}

} // namespace TypedSettings

} // namespace Qel::Lumo::Meta::Model
