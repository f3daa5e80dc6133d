/*
 * Builds the texts that log messages use for entities. The long form lists the records that an
 * entity has, in a fixed order, and uses the short form for its parent. Both contexts share one
 * template for the long form, while the short form takes an entity of any context and looks its
 * records up by type.
 */
#include "shared/entities/log_utils.h"

#include "base/format.h"
#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/players/player_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {

namespace {

template <class E>
std::string Dump(const E& entity, const IUniversalContext<E>& context, LogUtils::Extras extras) {
    std::vector<std::string> parts;
    if (entity.hasCharacter()) {
        parts.push_back(Format("character={0}", entity.character().id));
    }
    if (entity.hasWeapon()) {
        parts.push_back(Format("weapon={0}", entity.weapon().id));
    }
    if (entity.hasAbility()) {
        parts.push_back(Format("ability={0}", entity.ability().abilityId));
    }
    if (entity.hasEntityIdentity()) {
        parts.push_back(Format("id={0}", entity.entityIdentity().value));
    }
    if (entity.hasOwnerId()) {
        parts.push_back(Format("owner_id={0}", entity.ownerId().Value));
    }
    if (entity.hasParent()) {
        // The parent may be gone from the context; its id is then still logged, as in
        // "parent=(null,id=4)". A parent that is found gets the short form, which does not follow
        // its own parent, so the text does not grow with the depth of the tree.
        const E* parent = context.FindEntity(entity.parent().Value);
        parts.push_back(parent != nullptr ? "parent=" + LogUtils::GetShortDescription(*parent)
                                          : Format("parent=(null,id={0})", entity.parent().Value));
    }
    if (entity.hasDead()) {
        parts.emplace_back("dead");
    }
    parts.insert(parts.end(), extras.begin(), extras.end());
    return parts.empty() ? ")" : Format("({0})", Join(",", parts));
}

} // namespace

std::string LogUtils::DumpSignificantEntity(const ClientEntity& entity, const IUniversalContext<ClientEntity>& context,
                                            Extras extras) {
    return Dump(entity, context, extras);
}

std::string LogUtils::DumpSignificantEntity(const ServerEntity& entity, const IUniversalContext<ServerEntity>& context,
                                            Extras extras) {
    return Dump(entity, context, extras);
}

std::string LogUtils::GetShortDescription(const Entity& entity) {
    const auto* identity = entity.Find<EntityIdentityComponent>();
    // An entity without an identity is still described, with a default id in place of its own.
    const RukEntityId id = identity != nullptr ? identity->value : RukEntityId();
    // The character is tested first, so an entity with both records is described as a character.
    if (const auto* character = entity.Find<CharacterComponent>()) {
        return Format("(character={0},id={1})", character->id, id);
    }
    if (const auto* weapon = entity.Find<WeaponComponent>()) {
        return Format("(weapon={0},id={1})", weapon->id, id);
    }
    // The id is left out here, even when the entity has one.
    return "unknown";
}

} // namespace Qel::Lumo::Shared
