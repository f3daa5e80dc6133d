/*
 * Looks up a robot's configured description and reads attributes from it at the robot's level and
 * perks. The result of `Find` keeps plain pointers to the description and the entity, so both must
 * outlive it.
 */
#include "shared/loadout/character_attributes.h"

#include "ecs_world/client_entity.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/foundation/log.h"
#include "shared/foundation/maybe_extensions.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Character.CharacterAttributes");

}

Maybe<CharacterAttributes> CharacterAttributes::Find(const Model::LumoGameConfig& config,
                                                     const Engine::BlueprintId& characterId,
                                                     const ClientEntity& entity) {
    if (!entity.hasCharacter()) {
        return {};
    }
    const auto* description = config.Characters.Find(characterId);
    if (description == nullptr) {
        Log.Warn("Character definitions not found. Defaults were used (character_id={0})", characterId);
        return {};
    }
    return CharacterAttributes(**description, entity);
}

// `field` is input and output: it must hold the template's value beforehand, and a 5 stays 5 if
// nothing is configured. Level and perks are fetched on each call, so the entity must still have
// its character component.
void CharacterAttributes::Read(const Engine::BundleKey& attribute, float& field) const {
    const CharacterComponent& character = _entity->character();
    field = MapAsFloat(Model::UpgradableItemDescriptionTraitLogic::GetActualValue(*_description, character.level,
                                                                                  character.perksLevels, attribute))
                .GetOrElse(field);
}

} // namespace Qel::Lumo::Shared
