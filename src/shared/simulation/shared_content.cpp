/*
 * Pairs C++ types with the strings they are registered under, in a ContentTypes table that the
 * caller passes in by reference. One function does this in a single straight pass: it adds some
 * types itself and hands the same table to AddWeaponContent near the start and to AddBotContent at
 * the end, which add their own entries. It keeps no state and returns nothing, so its whole effect
 * is on the table it was given.
 */
#include "shared/simulation/shared_content.h"

#include "platform/assets/content_types.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/daruvi.h"
#include "shared/abilities/drop_item_kinds.h"
#include "shared/abilities/energy_shield.h"
#include "shared/abilities/hank.h"
#include "shared/abilities/healing_station.h"
#include "shared/abilities/invisibility.h"
#include "shared/abilities/jump_ability.h"
#include "shared/abilities/leaper.h"
#include "shared/abilities/passive_regeneration.h"
#include "shared/abilities/passive_shield_settings.h"
#include "shared/abilities/passive_shields.h"
#include "shared/abilities/swarm.h"
#include "shared/abilities/transport_mode.h"
#include "shared/abilities/ultra_shield.h"
#include "shared/abilities/weapon_like_ability.h"
#include "shared/bots/bot_content.h"
#include "shared/damage/agro.h"
#include "shared/damage/dot_effect_template.h"
#include "shared/damage/hermit_dot.h"
#include "shared/foundation/debug_shapes.h"
#include "shared/physics/animatable_objects.h"
#include "shared/physics/dynamic_environment.h"
#include "shared/physics/strafe_move_controllers.h"
#include "shared/physics/travolator_zone.h"
#include "shared/players/drop_team_member.h"
#include "shared/players/spawn_points.h"
#include "shared/rules/destructible_objects.h"
#include "shared/rules/global_events.h"
#include "shared/weapons/weapon_content.h"

namespace Qel::Lumo::Shared {

// The compiler checks the type argument but not the string: a mistyped type fails to build, while
// a mistyped string compiles and registers the type under the wrong name. Here each string matches
// its type's name letter for letter. Renaming a class leaves its string as it was until that is
// edited too, and changing the string changes the name that templates and maps have to use.
void AddSharedContent(ContentTypes& types) {
    types.Add<NodeLocator>("NodeLocator");
    // Weapon types belong in the list of that function. One added both there and here would be
    // registered twice in the same table.
    AddWeaponContent(types);

    types.Add<AnimatableObjectDescription>("AnimatableObjectDescription");
    types.Add<AnimatorStateView>("AnimatorStateView");
    types.Add<CharacterHoverWithStrafeMoveController>("CharacterHoverWithStrafeMoveController");
    types.Add<CharacterWithStrafeMoveController>("CharacterWithStrafeMoveController");
    types.Add<DynamicEnvironmentObject>("DynamicEnvironmentObject");
    types.Add<EmbeddableAnimatorStateView>("EmbeddableAnimatorStateView");
    types.Add<HexagonGrid>("HexagonGrid");
    // Type and string both spell this Travalator, while TravolatorZone below has an o, so a search
    // for one spelling misses the other.
    types.Add<IgnoreTravalatorZoneControllerPart>("IgnoreTravalatorZoneControllerPart");
    types.Add<LocalEnvironmentObject>("LocalEnvironmentObject");
    types.Add<TravolatorZone>("TravolatorZone");

    types.Add<DropTeamDisabledForBots>("DropTeamDisabledForBots");
    types.Add<DropTeamMember>("DropTeamMember");
    types.Add<FactionTempDescription>("FactionTempDescription");
    types.Add<SpawnPointViewController>("SpawnPointViewController");

    // Each kind of cooldown is a type of its own with its own entry, so a new kind needs a new
    // line.
    types.Add<AbilityEngineSlotNumber>("AbilityEngineSlotNumber");
    types.Add<CharacterAbilityEngineSlot>("CharacterAbilityEngineSlot");
    types.Add<MultipleEngineCooldownDescription>("MultipleEngineCooldownDescription");
    types.Add<SimpleEngineCooldownDescription>("SimpleEngineCooldownDescription");
    types.Add<ToggleEngineCooldownDescription>("ToggleEngineCooldownDescription");

    // Unlike the three blocks above, this one and the next are not in alphabetical order, so
    // search for a name before adding it rather than looking only at its expected place.
    types.Add<DropItemHealingStationAbilityDescription>("DropItemHealingStationAbilityDescription");
    types.Add<DropItemTurretAbilityDescription>("DropItemTurretAbilityDescription");
    types.Add<DropItemWallShieldAbilityDescription>("DropItemWallShieldAbilityDescription");
    types.Add<DaruviEngineAbilityDescription>("DaruviEngineAbilityDescription");
    types.Add<DummyAbilityEngineDescription>("DummyAbilityEngineDescription");
    types.Add<HealthRegenerationPassiveAbility>("HealthRegenerationPassiveAbility");
    types.Add<HankEngineAbilityDescription>("HankEngineAbilityDescription");
    types.Add<InvisibilityEngineAbilityDescription>("InvisibilityEngineAbilityDescription");
    types.Add<JumpAbilityEngineDescription>("JumpAbilityEngineDescription");
    types.Add<LeaperAbilityDescription>("LeaperAbilityDescription");
    types.Add<TransportModeAbilityEngineDescription>("TransportModeAbilityEngineDescription");
    types.Add<SelfEnergyShieldDescription>("SelfEnergyShieldDescription");
    types.Add<ShieldAbilityDescription>("ShieldAbilityDescription");
    types.Add<SwarmAbilityDescription>("SwarmAbilityDescription");
    types.Add<UltraShieldAbility>("UltraShieldAbility");

    types.Add<AgroDescription>("AgroDescription");
    types.Add<GrantBeaconPointsToTeamGlobalEventDescription>("GrantBeaconPointsToTeamGlobalEventDescription");
    types.Add<ResetBeaconsGlobalEventDescription>("ResetBeaconsGlobalEventDescription");
    types.Add<DestructibleObjectView>("DestructibleObjectView");
    types.Add<DotEffectOnDamageTemplate>("DotEffectOnDamageTemplate");
    types.Add<HermitDotCharacterDescription>("HermitDotCharacterDescription");
    types.Add<HermitDotGlobalSettingsDescription>("HermitDotGlobalSettingsDescription");
    types.Add<HermitDotWeaponDescription>("HermitDotWeaponDescription");
    types.Add<PassiveShieldSettings>("PassiveShieldSettings");
    // Gets the table with the entries above already in it.
    AddBotContent(types);
}

} // namespace Qel::Lumo::Shared
