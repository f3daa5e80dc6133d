/*
 * Carries ability data from blueprints to ability entities and finds a robot's ability again by
 * its slot. CopyAbilityEssentialsTo moves identity and slot, then lets CopyCooldownDescription
 * fold the blueprint's cooldown record into one variant component. The lookup takes an entity id
 * from the index on the client's character and resolves it in the client context.
 */
#include "shared/abilities/abilities.h"

#include "ecs_world/client_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.CharacterAbilityIndexCompanion");

// The order matters when a blueprint holds several records: toggle wins over simple, and simple
// over multiple. The result is empty when it holds none of them.
Maybe<CooldownDescription> FindCooldownRule(const Entity& blueprint) {
    if (const auto* toggle = blueprint.Find<ToggleCooldownDescriptionComponent>()) {
        return CooldownDescription(
            ToggleCooldownDescription{toggle->cooldownTimeOnEnable, toggle->cooldownTimeOnDisable});
    }
    if (const auto* simple = blueprint.Find<SimpleCooldownDescriptionComponent>()) {
        return CooldownDescription(SimpleCooldownDescription{simple->cooldownTime});
    }
    if (const auto* multiple = blueprint.Find<MultipleCooldownDescriptionComponent>()) {
        return CooldownDescription(MultipleCooldownDescription{multiple->cooldownTime, multiple->stackSize,
                                                               multiple->delay, multiple->isSequential});
    }
    return {};
}

} // namespace

Maybe<Model::AbilityKind> AbilityKindOpt(const AbilityComponent& ability) {
    return ability.abilityKindCode.Map(Model::AbilityKind::GetByCode);
}

ClientEntity* CharacterAbilityIndexCompanion::GetAbility(const ClientEntity& character, const ClientContext& context,
                                                         std::uint32_t abilitySlot) {
    if (!character.hasCharacterAbilityIndex()) {
        Log.Warn("Unexpected attempt to get ability {0}",
                 LogUtils::DumpSignificantEntity(character, context, {Format("ability_slot_number={0}", abilitySlot)}));
        return nullptr;
    }
    const std::vector<RukEntityId>& abilities = character.characterAbilityIndex().Abilities;
    // The slot is unsigned, so slot 0 wraps to 4294967295 and fails the bound check just as a slot
    // past the end does. With three abilities, slot 3 reads entry 2 and slot 4 gives null.
    return abilitySlot - 1 < abilities.size() ? context.FindEntity(abilities[abilitySlot - 1]) : nullptr;
}

void AbilityUtils::CopyAbilityEssentialsTo(const Entity& blueprint, Entity& ability) {
    if (const auto* identity = blueprint.Find<AbilityComponent>()) {
        // The kind code stays empty, so AbilityKindOpt gives none for this ability and the client
        // builds it from its template.
        ability.Replace(AbilityComponent{identity->abilityId, identity->characterId, {}});
    }
    if (const auto* slot = blueprint.Find<CharacterSlotNumberComponent>()) {
        ability.Replace(*slot);
    }
    ReplicationUtils::AddReplication(ability);
    CopyCooldownDescription(blueprint, ability);
}

void AbilityUtils::CopyCooldownDescription(const Entity& blueprint, Entity& ability) {
    // A blueprint without a rule leaves the ability's own cooldown description, if it has one,
    // untouched.
    if (const auto rule = FindCooldownRule(blueprint)) {
        ability.Replace(CooldownDescriptionComponent{*rule});
        // The clients build their side of the ability from this rule, as they do for one of the tables.
        ReplicationUtils::AddReplication<CooldownDescriptionComponent>(ability, ReplicationKind::Public);
    }
}

} // namespace Qel::Lumo::Shared
