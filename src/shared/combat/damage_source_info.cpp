/*
 * Builds the record of who is credited with damage, and carries it over the wire. FromEntity walks
 * from a server entity, and where needed its parent, to the weapon, ability or boss behind it,
 * then hands over to the matching factory. ReadFrom and WriteTo must keep the same field order,
 * since the stream itself names no fields.
 */
#include "shared/combat/damage_source_info.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/weapons/weapon_components.h"
#include "shared/wire/wire_encodings.h"

namespace Qel::Lumo::Shared {

DamageSourceInfo DamageSourceInfo::Weapon(Maybe<Engine::BlueprintId> characterId, Engine::BlueprintId weaponId) {
    return {characterId, weaponId};
}

DamageSourceInfo DamageSourceInfo::Ability(Engine::BlueprintId characterId, AbilityId abilityId) {
    return {characterId, std::move(abilityId)};
}

// The boss has no separate weapon, so one blueprint id fills both places and the result counts as
// a weapon, not an ability.
DamageSourceInfo DamageSourceInfo::Boss() {
    const auto boss = Engine::BlueprintId::ValueOf("boss");
    return Weapon(boss, boss);
}

// The first match wins, so the order of the checks decides the credit: a weapon whose parent is
// related to an ability is credited to that ability, because the parent is examined before the
// weapon record. An id without an entity throws just like an entity of an unsupported kind.
DamageSourceInfo DamageSourceInfo::FromEntity(const Contexts& contexts, RukEntityId sourceId) {
    const ServerContext& server = contexts.server();
    const auto abilityOf = [](const auto& record) { return Ability(record.characterId, record.abilityId); };
    const ServerEntity* source = server.FindEntity(sourceId);
    if (source != nullptr) {
        const ServerEntity* parent = source->hasParent() ? server.FindEntity(source->parent().Value) : nullptr;
        if (source->hasAbility()) {
            return abilityOf(source->ability());
        }
        if (source->hasSubAbility() && parent != nullptr) {
            return abilityOf(parent->ability());
        }
        if (source->hasActivateByAbility()) {
            return abilityOf(source->activateByAbility());
        }
        if (parent != nullptr && parent->hasRelatedToAbility()) {
            return abilityOf(parent->relatedToAbility());
        }
        if (source->hasWeapon()) {
            return Weapon(source->weapon().characterIdOpt, source->weapon().id);
        }
        if (source->hasBigTurretBoss()) {
            return Boss();
        }
    }
    throw ArgumentException(
        "Unsupported damage source! Damage source should be weapon or ability. " +
        (source != nullptr ? LogUtils::DumpSignificantEntity(*source, server) : Format("(null,id={0})", sourceId)));
}

void DamageSourceInfo::ReadFrom(IDataReader& reader) {
    ReadValue(reader, Character);
    // The flag is true for a weapon and false for an ability. Both ids travel as plain strings, so
    // only this flag tells which side of Dealer to fill.
    if (reader.ReadBool()) {
        Dealer = Engine::BlueprintId::ValueOf(reader.ReadString());
    } else {
        Dealer = AbilityId(reader.ReadString());
    }
}

void DamageSourceInfo::WriteTo(IDataWriter& writer) const {
    WriteValue(writer, Character, Dealer.IsLeft(),
               Dealer.IsLeft() ? Dealer.GetLeft().Value() : Dealer.GetRight().Value());
}

std::string DamageSourceInfo::ToString() const {
    constexpr std::string_view Name = "DamageSourceInfo";
    return Dealer.IsLeft() ? Format("{0}: {{Weapon: `{1}`; Character: `{2}`;}}", Name, Dealer.GetLeft(), Character)
                           : Format("{0}: {{Ability: `{1}`; Character: `{2}`;}}", Name, Dealer.GetRight(), Character);
}

} // namespace Qel::Lumo::Shared
