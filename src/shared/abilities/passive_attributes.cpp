/*
 * Looks up a passive ability's number in the configuration and writes it over the template's one.
 * Both Read overloads go through Find, so a faction's value wins over the robot's own attribute by
 * attribute, not as a whole set.
 */
#include "shared/abilities/passive_attributes.h"

#include "ecs_world/server_entity.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/foundation/maybe_extensions.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {

void PassiveAttributes::Read(const Engine::BundleKey& attribute, float& field) const {
    field = MapAsFloat(Find(attribute)).GetOrElse(field);
}

// A negative number becomes 0, since a plain cast would wrap: -5 would turn into 4294967291.
void PassiveAttributes::Read(const Engine::BundleKey& attribute, std::uint32_t& field) const {
    if (const Maybe<int> value = MapAsInt(Find(attribute))) {
        field = static_cast<std::uint32_t>(std::max(*value, 0));
    }
}

Maybe<Engine::BundleValue> PassiveAttributes::Find(const Engine::BundleKey& attribute) const {
    using Model::UpgradableItemDescriptionTraitLogic::GetActualValue;
    const CharacterComponent& progress = _character.character();
    const Model::CharacterDescription& robot = *_gameConfig.Characters.at(progress.id);
    if (const auto* faction = robot.Faction ? _gameConfig.FactionAbilities.Find(*robot.Faction) : nullptr) {
        if (auto value = GetActualValue(*faction, progress.level, progress.perksLevels, attribute)) {
            return value;
        }
    }
    // Reached without a faction, or when its abilities give no value for this attribute.
    return GetActualValue(robot, progress.level, progress.perksLevels, attribute);
}

} // namespace Qel::Lumo::Shared
