/*
 * Carries hits from the local player's frame to damage on the server. The client gathers hits on
 * targets in an accumulator and repeats them until the server's last seen frame covers them or
 * they grow too old. The server handles a reporter's newer reports, remembers the keys it has met
 * so that a repeated hit counts once, and checks team, control and target before it deals damage.
 * Beside this, the client notes in which shot frame remote weapons fired.
 */
#include "shared/damage/hit_report_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/replication_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/targeting/shooting_manager.h"
#include "shared/teams/ai_companion.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Damage.ServerQuorumLessHitDamageSystem");
const Logger HistoryLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Damage.WeaponClientUpdateShootFrameHistorySystem");

// Null if the entity is gone, has no owner, or its owner has no actor.
const ServerEntity* FindOwnerActor(const ServerContext& server, RukEntityId entityId) {
    const ServerEntity* entity = server.FindEntity(entityId);
    return entity != nullptr && entity->hasOwnerId() ? server.FindActor(entity->ownerId().Value) : nullptr;
}

/// By the server's own number for the source, where it has one.
std::uint32_t DamageOf(const HitsAccumulatorComponent::HitsHolder& hits, const ServerEntity& source) {
    // Multiplied in 64 bits and then capped, so a large count cannot wrap: 3 hits at 40 make 120,
    // whatever damage was reported. HandleHit has to turn away negative damage first, which would
    // convert to the cap here.
    const std::uint64_t damage = source.hasSrvOverwriteDamage()
                                     ? static_cast<std::uint64_t>(hits.count) * source.srvOverwriteDamage().value
                                     : hits.damage;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(damage, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

HitProcessAndDestroyClientSystem::HitProcessAndDestroyClientSystem(Contexts& contexts)
    : _contexts(contexts), _hits(contexts.client().GetGroup(ClientMatcher::Hit)) {}

void HitProcessAndDestroyClientSystem::Execute() {
    if (_hits.IsEmpty()) {
        return;
    }
    // Fetched once, so hits of this frame with the same shot frame, source and target share one
    // key.
    const std::uint32_t beholderFrame = ShootingManager::GetLocalPlayerShootBeholderFrame(_contexts);
    for (ClientEntity& entity : _hits) {
        if (const HitComponent& hit = entity.hit(); hit.targetId) {
            ShootingManager::RegisterHitToVictim(
                _contexts, {beholderFrame, hit.serverShootFrame, hit.sourceId, *hit.targetId}, hit.damage);
        }
        entity.Destroy();
    }
}

// Ages the local player's reported hits and drops those that need no more repeating, either
// because the server has acknowledged their frame or because they have waited too long.
void ClientRemoveObsoleteHitsSystem::Execute() {
    const RukActorId actorId = _contexts.client().localPlayer().Id;
    ClientEntity* actor = _contexts.client().FindActor(actorId);
    if (actor == nullptr || !actor->hasHitsAccumulator()) {
        return;
    }
    const ServerEntity* twin = _contexts.server().FindActor(actorId);
    const auto* seen = twin != nullptr ? twin->Find<ShooterBeholderLastSeenFrame>() : nullptr;

    auto& hits = actor->hitsAccumulator().hits;
    for (auto entry = hits.begin(); entry != hits.end();) {
        entry->second.time += _time.TimeSinceLastFrameSeconds();
        // The acknowledgement covers all frames up to its value: 7 drops entries of frames 7 and
        // below and keeps 8. Before the first acknowledgement only age counts.
        const bool isObsolete =
            entry->second.time >= _obsoleteHitTime || (seen != nullptr && seen->value >= entry->first.ClientFrame);
        entry = isObsolete ? hits.erase(entry) : std::next(entry);
    }
    // The component goes with its last entry, so a player without open hits does not keep an empty
    // report.
    if (hits.empty()) {
        actor->RemoveHitsAccumulator();
    }
}

WeaponClientUpdateShootFrameHistorySystem::WeaponClientUpdateShootFrameHistorySystem(Contexts& contexts)
    : _contexts(contexts), _weapons(contexts.client().GetGroup(ClientMatcher::Weapon)) {}

void WeaponClientUpdateShootFrameHistorySystem::Execute() {
    if (!_contexts.client().isServerStateReceived()) {
        return;
    }
    for (ClientEntity& weapon : _weapons) {
        const RukActorId ownerId = weapon.ownerId().Value;
        // The local player's own weapons are left out; this history is for remote shooters.
        if (const ServerEntity* owner = _contexts.server().FindActor(ownerId);
            owner != nullptr && ownerId != _contexts.client().localPlayer().Id) {
            Update(weapon, *owner);
        }
    }
}

void WeaponClientUpdateShootFrameHistorySystem::Update(ClientEntity& weapon, const ServerEntity& owner) const {
    const ServerContext& server = _contexts.server();
    const ServerEntity* twin = server.FindEntity(weapon.entityIdentity().value);
    if (twin == nullptr) {
        HistoryLog.Warn("Server weapon not found (entity_id={0})", weapon.entityIdentity().value);
        return;
    }
    // A weapon with an AI brain takes its shot frame from the actor that the brain names, which
    // need not be the weapon's owner.
    const ServerEntity* shooter = twin->hasAiBrain() ? server.FindActor(twin->aiBrain().ownerId) : &owner;
    if (shooter == nullptr || !shooter->hasShootFrame()) {
        return;
    }
    // A weapon without a counter has fired 0 shots, and that gets an entry too.
    const std::uint32_t shots = twin->hasShotsCount() ? twin->shotsCount().value : 0;
    auto& history = EntityUtils::GetOrAdd<ShootFrameHistoryComponent>(weapon).history;
    // Mostly the weapon has not fired since the last frame, and its count is the newest entry.
    const bool isKnown =
        (!history.empty() && history.back().ShotNumber == shots) ||
        std::ranges::find(history, shots, &ShootFrameHistoryComponent::FrameInfo::ShotNumber) != history.end();
    if (!isKnown) {
        // Pairs a new count with the shooter's frame at the moment it is first noticed. Counts
        // seen as 4, 5, 5, 8 leave entries for 4, 5 and 8; the shots between are not filled in.
        history.push_back({shooter->shootFrame().value, shots});
        if (history.size() > HistorySize) {
            history.pop_front();
        }
    }
}

ServerQuorumLessHitDamageSystem::ServerQuorumLessHitDamageSystem(Contexts& contexts)
    : _contexts(contexts), _hitReporters(contexts.client().GetGroup(ClientMatcher::AllOf(
                               ClientMatcher::HitsAccumulator, ClientMatcher::ReplicationId, ClientMatcher::Time))) {}

void ServerQuorumLessHitDamageSystem::Execute() {
    if (!GameUtils::IsBattleState(_contexts)) {
        return;
    }
    for (const ClientEntity& report : _hitReporters) {
        // The report and the server's actor are matched by replication id, and an entity that is
        // not an actor is skipped.
        if (ServerEntity* actor = _contexts.server().GetEntityWithReplicationId(report.replicationId().Value);
            actor != nullptr && actor->hasActor()) {
            ProcessReport(report, *actor);
        }
    }
}

void ServerQuorumLessHitDamageSystem::ProcessReport(const ClientEntity& report, ServerEntity& actor) {
    Beholder& beholder = _beholders[actor.actor().ActorId];
    // The same report can still be here in later frames. After time 10 has been handled, reports
    // of time 10 or less are skipped.
    if (beholder.lastProcessedFrame >= report.time().value) {
        return;
    }
    if (report.hitsAccumulator().hits.empty()) {
        if (Log.IsDebugEnabled() && actor.hasSrvPlayerIdentity()) {
            Log.Debug("Hit report is empty (game_id={0},player_id={1})", _contexts.server().game().id,
                      actor.srvPlayerIdentity().Value);
        }
        return;
    }
    const std::uint32_t reportTime = report.time().value;
    const auto& reported = report.hitsAccumulator().hits;
    auto& kept = beholder.ProcessedHits;
    for (const auto& [key, hits] : reported) {
        // A known hit has its time refreshed, which protects it from the sweep below, and is not
        // dealt again.
        if (const auto known = kept.find(key); known != kept.end()) {
            known->second = reportTime;
            continue;
        }
        if (beholder.spare.empty()) {
            kept.emplace(key, reportTime);
        } else {
            // Reuses a map node that an earlier sweep took out, which saves an allocation. Its key
            // may be changed because the node is outside the map.
            auto place = std::move(beholder.spare.back());
            beholder.spare.pop_back();
            place.key() = key;
            place.mapped() = reportTime;
            kept.insert(std::move(place));
        }
        // The key has been stored by now, so friendly fire is remembered too, but it does not
        // advance the frame that the client sees.
        if (!IsFriendlyFire(key)) {
            HandleHit(actor.actor().ActorId, key, hits);
            std::uint32_t& lastSeen = EntityUtils::GetOrAdd<ShooterBeholderLastSeenFrame>(actor).value;
            // The maximum keeps the acknowledgement from going back when a lower frame comes after
            // a higher one.
            lastSeen = std::max(lastSeen, key.ClientFrame);
        }
    }
    // The hits that this report no longer holds are let go of once they outnumber the ones it holds, so that a report
    // seldom pays for the sweep.
    if (kept.size() > 2 * reported.size() + 16) {
        // With 5 hits reported, the sweep starts at 27 kept keys. Only keys absent from this
        // report may go, since forgetting one that is still repeated would deal its damage twice.
        for (auto hit = kept.begin(); hit != kept.end();) {
            // Taken before the extraction, which makes the iterator to the current entry unusable
            // for walking the map.
            const auto next = std::next(hit);
            if (hit->second != reportTime) {
                beholder.spare.push_back(kept.extract(hit));
            }
            hit = next;
        }
    }
    beholder.lastProcessedFrame = reportTime;
}

// Looks the reporter up without creating an entry; an unknown one has 0 keys.
std::size_t ServerQuorumLessHitDamageSystem::KeptHitKeys(RukActorId reporterId) const {
    const auto beholder = _beholders.find(reporterId);
    return beholder != _beholders.end() ? beholder->second.ProcessedHits.size() : 0;
}

bool ServerQuorumLessHitDamageSystem::IsFriendlyFire(const ClientHitKey& key) const {
    const ServerContext& server = _contexts.server();
    const ServerEntity* shooter = FindOwnerActor(server, key.SourceId);
    const ServerEntity* victim = FindOwnerActor(server, key.TargetId);
    // If either owner cannot be found, the hit does not count as friendly fire and HandleHit
    // decides. The target can be dereferenced because finding the victim's actor required it to
    // exist.
    return shooter != nullptr && victim != nullptr && TeamUtils::IsAlly(*shooter, *victim) &&
           !server.FindEntity(key.TargetId)->isCanBeAttackedByAlly();
}

void ServerQuorumLessHitDamageSystem::HandleHit(RukActorId reporterId, const ClientHitKey& key,
                                                const HitsAccumulatorComponent::HitsHolder& hits) {
    const ServerEntity* source = _contexts.server().FindEntity(key.SourceId);
    const ServerEntity* target = _contexts.server().FindEntity(key.TargetId);
    // The reporter must control the source, and the target must exist and be alive. Other hits are
    // dropped silently, though their keys stay known.
    if (source == nullptr || !AiCompanion::ControlledBy(*source, reporterId) || target == nullptr ||
        target->hasDead()) {
        return;
    }
    if (!target->hasHealth()) {
        Log.Error("Target without health component:\r\n{0}", *target);
        return;
    }
    // The two numbers are a client's word, and signed.
    if (hits.count > 0 && hits.damage >= 0) {
        // Credited to the owner of the source, not to the reporter. The values go by position, and
        // the false marks a direct hit rather than an effect.
        DamageUtils::DoDamage(_contexts, {source->ownerId().Value,
                                          key.SourceId,
                                          key.TargetId,
                                          DamageKind::Kinetic,
                                          false,
                                          static_cast<std::uint32_t>(hits.count),
                                          DamageOf(hits, *source),
                                          {}});
    }
}

} // namespace Qel::Lumo::Shared
