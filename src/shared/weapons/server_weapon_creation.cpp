/*
 * Builds weapon entities on the server, either for a spawn request or for the weapon parts of a
 * spawned entity's template. Both systems go through `CreateServerCharacterWeapon`, which finds
 * the weapon's description first, then creates the entity under its parent, fills in its
 * components and marks them for replication. A request additionally gets a shadow, copied from the
 * finished weapon, so the copy has to come after everything else. A weapon that cannot be
 * described comes back as null, and the callers carry on without it.
 */
#include "shared/weapons/server_weapon_creation.h"

#include "ecs_world/component_type.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_components.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/weapon_balance.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Weapon.ServerWeaponCreateSystem");

// Expands to one `AddReplication` call for each listed type, in the order of the list.
template <class... Records>
void Publish(ServerEntity& entity) {
    (ReplicationUtils::AddReplication<Records>(entity, ReplicationKind::Public), ...);
}

void ApplyAttributes(ServerEntity& weapon, const WeaponAttributes& attributes,
                     const WeaponMetaDefinitionsComponent& definitions) {
    const WeaponKeys& keys = Model::MetaPredefinedAttributes::Weapon;
    // A weapon without the attribute reads as radius 0 and so does not count as one with an area.
    // The tolerance keeps a rounding remainder from counting as a radius.
    weapon.isWeaponAoe(!FloatUtils::AlmostZero(attributes.GetFloat(keys.AoeRadius, 0), Constants::EpsilonT2));
    // The attribute wins over the description, and 0 stands in when neither has a number. The
    // component is added from two targets up, so its absence means a single target: a description
    // of 3 gives 3, but an attribute of 1 beside it gives no component.
    if (const int targets = attributes.GetInt(keys.MultipleTargets, definitions.multipleTargets.GetOrElse(0));
        targets > 1) {
        weapon.AddWeaponMultipleTargets({targets});
        Publish<WeaponMultipleTargetsComponent>(weapon);
    }
}

/// The shadow has the weapon's replicated state, but nothing that would make it pass for a weapon or anyone's property.
void CreateShadow(ServerContext& server, const ServerEntity& weapon) {
    // These are component slots, compared below with the slots that the weapon has filled.
    const std::array leftOut{ServerMatcher::EntityIdentity.index, ServerMatcher::Parent.index,
                             ServerMatcher::OwnerId.index, ServerMatcher::Weapon.index};
    ServerEntity& shadow = server.CreateEntity();
    shadow.AddWeaponShadow({weapon.entityIdentity().value});
    // Visits the filled slots in rising order. The search goes on from `slot + 1`, as starting
    // from `slot` would find the same one again, and a result of `Capacity` or more means that
    // none is left.
    for (int slot = weapon.Components().NextFrom(0); slot < ComponentMask::Capacity;
         slot = weapon.Components().NextFrom(slot + 1)) {
        const ComponentType& type = *server.Info().componentTypes[slot];
        // State that is not replicated stays off the shadow, whichever component holds it.
        if (type.IsReplicated() && std::ranges::count(leftOut, slot) == 0) {
            EntityUtils::AddOrReplaceWith(shadow, type, weapon.GetComponent(slot));
        }
    }
}

/// The robot credited with the weapon's damage: its bearer, or the robot that placed the item that bears it, whose
/// damage still counts once the item is gone.
Maybe<Engine::BlueprintId> CharacterOf(const ServerEntity& bearer) {
    // A bearer's own character comes first; the ability that placed it is asked only if it has
    // none. With neither, the weapon is made all the same, but credited to no robot.
    if (bearer.hasCharacter()) {
        return bearer.character().id;
    }
    if (bearer.hasRelatedToAbility()) {
        return bearer.relatedToAbility().characterId;
    }
    return {};
}

} // namespace

ServerEntity* SrvWeaponCompanion::CreateServerCharacterWeapon(const ServerEntity& parent,
                                                              const Engine::BlueprintId& weaponId, int level,
                                                              const Model::PerkLevels& perksLevels,
                                                              Model::SlotNumber slot) const {
    // Looked up before anything is created, so that an unknown weapon leaves no half-built entity
    // behind. Success also means that the configuration knows `weaponId`, which `Weapons.at` below
    // relies on.
    const MetaEntity* definitions = FindDefinitions(weaponId);
    if (definitions == nullptr) {
        return nullptr;
    }
    ServerEntity& weapon =
        ContextCompanion::CreateWithParent<ServerEntity>(_contexts.server(), _ids, parent, {.team = true, .ai = true});
    // Has to be there before `ApplyAttributes`, whose attributes are built from this component
    // together with the configuration.
    weapon.AddWeapon({weaponId, CharacterOf(parent), level, perksLevels});
    weapon.AddLifeTime({0});
    weapon.AddCharacterSlotNumber({static_cast<std::uint32_t>(slot.Number())});
    weapon.AddMetaRef({definitions->metaId().value});
    ApplyAttributes(weapon, {*_gameConfig.Weapons.at(weaponId), weapon.weapon()}, definitions->weaponMetaDefinitions());
    // Narrower than `CharacterOf`: a weapon on an item that a robot placed is credited to that
    // robot, but is not linked to its ability here.
    if (parent.hasCharacter()) {
        LinkToAbility(weapon, parent.character().id, slot);
    }

    // Gives the balance that the damage and the clip below are taken from, so neither can be set
    // earlier.
    const WeaponBalanceComponent& balance =
        WeaponBalance::AddWeaponBalance(weapon, _contexts, _gameConfig, WeaponBalanceDescription::Instance());
    weapon.AddSrvOverwriteDamage({static_cast<std::uint32_t>(balance.damage)});
    // The weapon starts with a full clip and no shots fired.
    weapon.AddWeaponClip({balance.clipSize});
    weapon.AddShotsCount({0});
    // Runs once all of these components exist. `WeaponMultipleTargetsComponent` is not in the list
    // because not every weapon has it; `ApplyAttributes` publishes it where it adds it.
    Publish<MetaRef, OwnerIdComponent, ParentComponent, EntityIdentityComponent, WeaponComponent,
            CharacterSlotNumberComponent>(weapon);
    return &weapon;
}

const MetaEntity* SrvWeaponCompanion::FindDefinitions(const Engine::BlueprintId& weaponId) const {
    const auto* description = _gameConfig.Weapons.Find(weaponId);
    if (description == nullptr) {
        Log.Error("Can't create weapon because it config not specified (weapon_blueprint_id={0})", weaponId);
        return nullptr;
    }
    // A remapped weapon borrows the description of another one. Only this lookup uses the other
    // id: the weapon component and the log messages keep `weaponId`.
    const Maybe<std::string>& remap = (*description)->AssetRemap;
    const auto definitions =
        _contexts.meta().GetEntitiesWithWeaponMetaDefinitions(remap ? Engine::BlueprintId::ValueOf(*remap) : weaponId);
    if (definitions.IsEmpty()) {
        Log.Error("Can't create weapon because weapon core-to-meta definitions not found (weapon_blueprint_id={0})",
                  weaponId);
        return nullptr;
    }
    // A description nested under another (a boss's gun in one of its slots) is a copy of the weapon's own, made for
    // that slot; it competes with the weapon's own description only when there is none.
    const MetaEntity* first = nullptr;
    int count = 0;
    for (const MetaEntity& candidate : definitions) {
        // Counts top-level descriptions alone, so one of them beside two nested copies gives a
        // count of 1 and no warning.
        if (!candidate.hasMetaParentId()) {
            first = first != nullptr ? first : &candidate;
            ++count;
        }
    }
    // With nested copies only, they all compete. `First` has something to return, since an empty
    // result was turned away above.
    if (count == 0) {
        first = definitions.First();
        count = definitions.Count();
    }
    // Several candidates are no failure: the first in the lookup's order is used, and the warning
    // tells that the choice was ambiguous.
    if (count > 1) {
        Log.Warn("More that one weapon definition was found. First will ues (weapon_id={0})", weaponId);
    }
    return first;
}

void SrvWeaponCompanion::LinkToAbility(ServerEntity& weapon, const Engine::BlueprintId& characterId,
                                       Model::SlotNumber slot) const {
    const auto* character = _gameConfig.Characters.Find(characterId);
    // An unknown character, or one without this slot, leaves the weapon unlinked, and nothing is
    // logged.
    const auto weaponSlot = character != nullptr ? (*character)->FindAnySlot(slot) : std::nullopt;
    if (weaponSlot && weaponSlot->AbilityTrigger) {
        // Every trigger kind other than `WeaponLike` is left to the game logic, so a kind added
        // later lands there too unless it is named here.
        const bool isFiredByPlayer = weaponSlot->AbilityTrigger == Model::AbilityTriggerKind::WeaponLike;
        weapon.AddActivateByAbility({isFiredByPlayer ? AbilityWeaponPlayerActivation : AbilityWeaponGameLogicActivation,
                                     AbilityId(ToText(*(*character)->AbilityId)), characterId});
    }
}

ServerWeaponCreateSystem::ServerWeaponCreateSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                                   IEntityIdentityFactory& ids)
    : EventSystem(contexts), _server(contexts.server()), _weapons(contexts, gameConfig, ids) {}

void ServerWeaponCreateSystem::OnEvent(const WeaponSpawnRequestComponent& request) {
    try {
        const ServerEntity* character = _server.FindEntity(request.characterId);
        if (character == nullptr) {
            // The request is dropped here, not kept until the character appears.
            Log.Error("Entity requested weapon spawn but not exists yet (entity_id={0})", request.characterId);
        } else if (const ServerEntity* weapon = _weapons.CreateServerCharacterWeapon(
                       *character, request.weaponBlueprintId, request.weaponLevel, request.weaponPerksLevels,
                       Model::SlotNumber::FromIndex(request.characterSlot))) {
            // A null weapon has already been logged and gets no shadow.
            CreateShadow(_server, *weapon);
        }
    } catch (const std::exception&) {
        // Ends the failure at this request, so that a standard exception does not leave the
        // handler.
        Log.Error(std::current_exception(), "Unexpected error on spawn weapon.");
    }
}

ServerWeaponCreatePipelineSystem::ServerWeaponCreatePipelineSystem(Contexts& contexts,
                                                                   const Model::LumoGameConfig& gameConfig,
                                                                   IEntityIdentityFactory& ids)
    : _meta(contexts.meta()), _weapons(contexts, gameConfig, ids) {}

void ServerWeaponCreatePipelineSystem::Execute(ServerEntity& root) {
    for (const MetaEntity& part : _meta.GetEntitiesWithMetaParentId(root.metaRef().value)) {
        // A template has other parts as well; those without a predefined weapon are passed over.
        if (part.hasWeaponPredefinedMeta()) {
            const auto [slot, level] = part.weaponPredefinedMeta();
            // The slot is stored as a number here, whereas a spawn request carries an index, hence
            // `ValueOf` and not `FromIndex`. A level override on the root replaces the level of
            // each of its weapons: with an override of 7, a part of level 3 comes out at 7.
            // Built-in weapons get no perks, and one that fails does not stop the rest.
            _weapons.CreateServerCharacterWeapon(
                root, part.weaponMetaDefinitions().weaponId,
                root.hasMetaOverridePredefinedLevel() ? root.metaOverridePredefinedLevel().newLevel : level, {},
                Model::SlotNumber::ValueOf(slot));
        }
    }
}

} // namespace Qel::Lumo::Shared
