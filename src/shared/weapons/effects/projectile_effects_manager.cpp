/*
 * Links effect ids to weapons and counts the living effects for each pair of weapon and particle
 * system. An effect has to be linked before it can be counted. _effects lists the systems that
 * hold each effect and _emissions sums those lists per weapon, so the two must change together.
 */
#include "shared/weapons/effects/projectile_effects_manager.h"

#include "base/maybe.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Projectiles.ProjectileEffectsManager");

}

std::uint32_t ProjectileEffectsManager::LinkEffectToWeapon(RukEntityId weaponId) {
    _effects[_nextEffectId].weaponId = weaponId;
    return _nextEffectId++;
}

int ProjectileEffectsManager::GetEffectSystemEmission(std::uint32_t effectId,
                                                      const ParticleEffectSystem& system) const {
    return IsLinked(effectId) ? FindBy(_emissions, std::pair(_effects.at(effectId).weaponId, &system)).GetOrElse(0) : 0;
}

void ProjectileEffectsManager::AddEffectEmission(std::uint32_t effectId, const ParticleEffectSystem& system) {
    if (IsLinked(effectId)) {
        EffectEntry& effect = _effects.at(effectId);
        effect.systems.push_back(&system);
        ++_emissions[{effect.weaponId, &system}];
    }
}

// The update system calls this for each particle that ends. Only the first call finds the system
// in the list, so an effect of three particles is counted down once.
void ProjectileEffectsManager::RemoveEffectEmission(std::uint32_t effectId, const ParticleEffectSystem& system) {
    const auto found = _effects.find(effectId);
    if (found != _effects.end() && std::erase(found->second.systems, &system) > 0) {
        Uncount(found->second.weaponId, &system);
        if (found->second.systems.empty()) {
            _effects.erase(found);
        }
    }
}

void ProjectileEffectsManager::RemoveEffect(std::uint32_t effectId) {
    // Extracting an unknown id gives an empty node, so a second removal does nothing.
    if (const auto effect = _effects.extract(effectId)) {
        for (const ParticleEffectSystem* system : effect.mapped().systems) {
            Uncount(effect.mapped().weaponId, system);
        }
    }
}

bool ProjectileEffectsManager::IsLinked(std::uint32_t effectId) const {
    const bool isLinked = _effects.contains(effectId);
    if (!isLinked) {
        Log.Warn("Can't add projectile effect. Particle to weapon link not found (effect_id={0})", effectId);
    }
    return isLinked;
}

// The pair must be counted already, or the subscript would create it and go to -1; callers pass
// systems from the effect's own list. Pairs at zero are erased, since a missing one reads as 0.
void ProjectileEffectsManager::Uncount(RukEntityId weaponId, const ParticleEffectSystem* system) {
    if (--_emissions[{weaponId, system}] == 0) {
        _emissions.erase({weaponId, system});
    }
}

} // namespace Qel::Lumo::Shared
