#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

class ParticleEffectSystem;

/// Numbers the effects that are drawn as particles, and counts how many each weapon has alive on each particle system.
class ProjectileEffectsManager {
public:
    /// The id of a new effect of that weapon.
    std::uint32_t LinkEffectToWeapon(RukEntityId weaponId);

    /// How many effects of the same weapon the system holds.
    int GetEffectSystemEmission(std::uint32_t effectId, const ParticleEffectSystem& system) const;
    void AddEffectEmission(std::uint32_t effectId, const ParticleEffectSystem& system);
    /// The effect is forgotten once no system holds it.
    void RemoveEffectEmission(std::uint32_t effectId, const ParticleEffectSystem& system);
    void RemoveEffect(std::uint32_t effectId);

private:
    struct EffectEntry {
        RukEntityId weaponId;
        std::vector<const ParticleEffectSystem*> systems;
    };

    bool IsLinked(std::uint32_t effectId) const;
    void Uncount(RukEntityId weaponId, const ParticleEffectSystem* system);

    std::uint32_t _nextEffectId = 0;
    std::unordered_map<std::uint32_t, EffectEntry> _effects;
    std::map<std::pair<RukEntityId, const ParticleEffectSystem*>, int> _emissions;
};

} // namespace Qel::Lumo::Shared
