#pragma once

#include <unordered_map>
#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/damage/hit_components.h"

// Clients find the hits and report them with every upload; the server checks each once and deals its damage.

namespace Qel::Lumo::Shared {

class ITimeService;

/// Puts the frame's hits on targets into the local player's report, and ends all hit entities.
class HitProcessAndDestroyClientSystem final : public IExecuteSystem {
public:
    explicit HitProcessAndDestroyClientSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ClientEntity>& _hits;
};

/// Takes an entry out of the report once the server has seen it, or it is `obsoleteHitTime` seconds old.
class ClientRemoveObsoleteHitsSystem final : public IExecuteSystem {
public:
    ClientRemoveObsoleteHitsSystem(Contexts& contexts, const ITimeService& time, float obsoleteHitTime)
        : _contexts(contexts), _time(time), _obsoleteHitTime(obsoleteHitTime) {}
    void Execute() override;

private:
    Contexts& _contexts;
    const ITimeService& _time;
    float _obsoleteHitTime;
};

/// Notes, for the weapons of other actors, at which shot frame they had fired how many shots.
class WeaponClientUpdateShootFrameHistorySystem final : public IExecuteSystem {
public:
    static constexpr std::size_t HistorySize = 50;

    explicit WeaponClientUpdateShootFrameHistorySystem(Contexts& contexts);
    void Execute() override;

private:
    void Update(ClientEntity& weapon, const ServerEntity& owner) const;

    Contexts& _contexts;
    Group<ClientEntity>& _weapons;
};

/// Deals the damage of reported hits. A hit counts when it comes from the client that controls its source, and needs no
/// other client's word.
class ServerQuorumLessHitDamageSystem final : public IExecuteSystem {
public:
    explicit ServerQuorumLessHitDamageSystem(Contexts& contexts);
    void Execute() override;

    /// How many handled hits are kept for the reporter, against their coming back in a later report.
    std::size_t KeptHitKeys(RukActorId reporterId) const;

private:
    struct Beholder {
        std::uint32_t lastProcessedFrame = 0;
        /// Each handled hit, with the time of the last report that held it. A client keeps a hit in its reports until
        /// it drops it for good, so a hit that a report no longer holds never comes back.
        std::unordered_map<ClientHitKey, std::uint32_t> ProcessedHits;
        /// The places of hits let go of, for the next ones, so that keeping a hit allocates nothing once the match is
        /// going.
        std::vector<std::unordered_map<ClientHitKey, std::uint32_t>::node_type> spare;
    };

    void ProcessReport(const ClientEntity& report, ServerEntity& actor);
    bool IsFriendlyFire(const ClientHitKey& key) const;
    void HandleHit(RukActorId reporterId, const ClientHitKey& key, const HitsAccumulatorComponent::HitsHolder& hits);

    Contexts& _contexts;
    Group<ClientEntity>& _hitReporters;
    std::unordered_map<RukActorId, Beholder> _beholders;
};

} // namespace Qel::Lumo::Shared
