/*
 * Creates the client's ability entities from the server's mirrors and indexes them on the
 * character. Build walks the mirrors whose parent is the character and makes a twin for each
 * ability that lacks one. A twin first receives its identity, slot and cooldown, and then its
 * behaviour, either from the factory registered for its kind or from the template's description.
 * Both paths register the client callbacks that the activation systems later call.
 */
#include "shared/abilities/client_ability_builder.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/abilities_registry.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/loadout/ability_factory.h"
#include "shared/motion/character_utils.h"
#include "shared/netcode/interpolation_manager.h"
#include "shared/views/view_systems.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Character.ClientCharacterSpawnSystem");

// A behaviour opts in by implementing the callback interfaces, and one object may serve as both.
// Without the component, the ability stays outside the groups that
// ClientCallbacksAbilityActivationSystem goes through.
void RegisterAbilityBehaviourCallbacks(ClientEntity& ability, IAbilityBehaviour& behaviour) {
    if (auto* onUse = dynamic_cast<IAbilityUseOnClientCallback*>(&behaviour)) {
        ability.AddAbilityUseOnClientCallback({AnyRef<IAbilityUseOnClientCallback>::Static(*onUse)});
    }
    if (auto* onStop = dynamic_cast<IAbilityStopOnClientCallback*>(&behaviour)) {
        ability.AddAbilityStopOnClientCallback({AnyRef<IAbilityStopOnClientCallback>::Static(*onStop)});
    }
}

/// A weapon-like ability has no table of its own, and is described by its weapon's.
Model::AbilityDescription DescribeAbility(const Model::LumoGameConfig& config, const AbilityComponent& ability) {
    // The result is empty both when the character names no ability and when the table does not
    // have it; either case leads to the weapon's blueprint below.
    const auto configured =
        config.Characters.at(ability.characterId)->AbilityId.FlatMap([&](const Engine::BlueprintId& id) {
            return config.Abilities.FindAbility(id);
        });
    // The kind is dereferenced, so the ability must have a kind code. BuildWithFactory meets this,
    // because CreateAbilityOnClient keeps the code exactly when it found a factory.
    return configured ? *configured
                      : Model::AbilityDescription{
                            *AbilityKindOpt(ability),
                            config.Source.Blueprints.GetById(Engine::BlueprintId::ValueOf(ability.abilityId.Value()))};
}

} // namespace

void ClientAbilityBuilder::Build(ClientEntity& character, std::span<const CharacterAbilitySlot> slots) const {
    CharacterAbilityIndex index;
    for (ServerEntity& mirror : _contexts.server().GetEntitiesWithParent(character.entityIdentity().value)) {
        // Other children of the character can share this parent id, so only those with both an
        // ability and a slot count.
        if (!mirror.hasAbility() || !mirror.hasCharacterSlotNumber()) {
            continue;
        }
        if (FindTwin(mirror, _contexts) == nullptr) {
            // The slot is taken by position: slot 1 reads entry 0 and slot 2 reads entry 1. The
            // caller therefore has to pass the slots in the order of their numbers.
            CreateAbilityOnClient(character, mirror, At(slots, mirror.characterSlotNumber().value - 1LL));
        }
        // An ability whose twin already existed is indexed too. The mirror's id is enough, since
        // GetAbility resolves it in the client context.
        index.Abilities.push_back(mirror.entityIdentity().value);
    }
    character.AddCharacterAbilityIndex(std::move(index));
}

void ClientAbilityBuilder::CreateAbilityOnClient(ClientEntity& character, ServerEntity& mirror,
                                                 const CharacterAbilitySlot& slot) const {
    const Maybe<Model::AbilityKind> kind = AbilityKindOpt(mirror.ability());
    // A kind without a registered factory is handled like an ability from a template.
    const IAbilityFactory* factory = kind ? _registry.FindFactory(*kind) : nullptr;

    ClientEntity& ability = CreateTwin(mirror, _contexts);
    ability.AddParent(mirror.parent());
    // The kind code is dropped when there is no factory, so that AbilityKindOpt on the client's
    // entity agrees with the way it was built.
    ability.AddAbility({mirror.ability().abilityId, character.character().id,
                        factory != nullptr ? mirror.ability().abilityKindCode : std::nullopt});
    ability.AddCharacterSlotNumber(mirror.characterSlotNumber());
    // This has to come before the build step, since BuildFromTemplate takes the template's
    // cooldown when it finds none here.
    if (mirror.hasCooldownDescription()) {
        ability.AddCooldownDescription(mirror.cooldownDescription());
    }

    if (factory != nullptr) {
        BuildWithFactory(character, mirror, ability, slot, *factory);
    } else {
        BuildFromTemplate(character, ability, slot);
    }

    // Abilities of the player's own character are marked for replication, and those of other
    // characters are interpolated instead.
    if (CharacterUtils::IsLocalCharacter(_contexts, character)) {
        ReplicationUtils::AddReplication(ability);
    } else {
        ClientInterpolationUtils::AddInterpolation(ability);
    }
}

void ClientAbilityBuilder::BuildWithFactory(ClientEntity& character, ServerEntity& mirror, ClientEntity& ability,
                                            const CharacterAbilitySlot& slot, const IAbilityFactory& factory) const {
    // The description and the context are locals of this call, so a factory has to copy whatever
    // its behaviour needs later.
    const Model::AbilityDescription description = DescribeAbility(_gameConfig, ability.ability());
    // The character's server twin must exist at this point, as it is dereferenced here.
    const AbilityFactoryClientContext context{
        _gameConfig, _contexts, *FindTwin(character, _contexts), character, mirror, ability, description};

    IAbilityBehaviour& behaviour = factory.ClientCreateAbilityBehaviour(context);
    RegisterAbilityBehaviourCallbacks(ability, behaviour);
    // The template's description for the slot is the base, with the ability's id and the factory's
    // behaviour put in its place.
    ability.AddAbilityDescription(
        {GenericAbilityDescription::Override(slot.AbilityDescription, ability.ability().abilityId, behaviour)});
    // Enrichment comes last, so the factory finds the callbacks and the description already on the
    // entity.
    factory.ClientEnrichAbility(context);
}

void ClientAbilityBuilder::BuildFromTemplate(ClientEntity& character, ClientEntity& ability,
                                             const CharacterAbilitySlot& slot) const {
    const IAbilityDescription& description = *slot.AbilityDescription;
    const AbilityId& abilityId = ability.ability().abilityId;
    ability.AddAbilityDescription({slot.AbilityDescription});

    if (!ability.hasCooldownDescription()) {
        Log.Warn("Server cooldown not found. Client cooldown will used (character={0},ability_id={1})",
                 character.character().id, abilityId);
        // When the template has no rule either, the ability stays without a cooldown description.
        if (slot.CooldownDescription) {
            ability.AddCooldownDescription({*slot.CooldownDescription});
        }
    }
    // The request names the slot number and the Ability tag, which is what
    // CharacterAbilityEngineSlot shows as a hierarchy node.
    if (description.IsMountable()) {
        MountRequestCompanion::RequestMountToParentSlot(ability, ability.characterSlotNumber().value,
                                                        HierarchyNodeTag::Ability);
    }
    description.Behaviour().EmbedToCharacter(_gameConfig, _contexts, character, ability);
    RegisterAbilityBehaviourCallbacks(ability, description.Behaviour());
    // The asset factory is optional; without one the ability gets no assets here.
    if (const IAbilityAssetFactory* assets = description.AssetFactory()) {
        assets->CreateClient(ability, abilityId.Value(), description);
    }
}

} // namespace Qel::Lumo::Shared
