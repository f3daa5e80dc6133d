/*
 * Maps the kind of a configured ability to the factory that builds it. The constructor fills a
 * table keyed by the kind's one-byte code, and FindFactory reads it. ClientAbilityBuilder uses the
 * answer to choose between building with a factory and building from the template.
 */
#include "shared/abilities/abilities_registry.h"

#include "shared/abilities/daruvi.h"
#include "shared/abilities/drop_item_kinds.h"
#include "shared/abilities/energy_shield.h"
#include "shared/abilities/hank.h"
#include "shared/abilities/healing_station.h"
#include "shared/abilities/invisibility.h"
#include "shared/abilities/jump_ability.h"
#include "shared/abilities/leaper.h"
#include "shared/abilities/transport_mode.h"
#include "shared/abilities/ultra_shield.h"
#include "shared/abilities/weapon_like_ability.h"

namespace Qel::Lumo::Shared {

AbilitiesRegistry::AbilitiesRegistry() {
    using Model::AbilityKind;
    // A new kind of ability needs a line here, or FindFactory returns null for it and the client
    // falls back to the template.
    Register(AbilityKind::ActivatedEnergyShield, std::make_shared<ActivatedEnergyShieldAbilityFactory>());
    Register(AbilityKind::Daruvi, std::make_shared<DaruviAbilityFactory>());
    Register(AbilityKind::Hank, std::make_shared<HankAbilityFactory>());
    Register(AbilityKind::Invisibility, std::make_shared<InvisibilityAbilityFactory>());
    Register(AbilityKind::Jump, std::make_shared<JumpAbilityFactory>());
    Register(AbilityKind::LeaperJump, std::make_shared<LeaperJumpAbilityFactory>());
    Register(AbilityKind::TransportMode, std::make_shared<TransportModeAbilityFactory>());
    Register(AbilityKind::UltraShield, std::make_shared<UltraShieldAbilityFactory>());
    Register(AbilityKind::WeaponLike, std::make_shared<WeaponLikeAbilityFactory>());
    Register(AbilityKind::Turret, std::make_shared<TurretAbilityFactory>());
    Register(AbilityKind::WallShield, std::make_shared<WallShieldAbilityFactory>());
    Register(AbilityKind::HealingStation, std::make_shared<HealingStationAbilityFactory>());
}

// The pointer is borrowed. The registry's shared_ptr keeps the factory alive, so registering
// another one for the same kind can destroy the one returned earlier.
const IAbilityFactory* AbilitiesRegistry::FindFactory(Model::AbilityKind abilityKind) const {
    const auto found = _factories.find(abilityKind.Code());
    return found != _factories.end() ? found->second.get() : nullptr;
}

} // namespace Qel::Lumo::Shared
