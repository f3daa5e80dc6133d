/*
 * Keeps a running total of the damage that each attacker has recently dealt to each victim, and
 * lets old damage fade out section by section. The description travels from the scene object to
 * the meta entity and on to the spawned server entity; damage events then raise the totals, and
 * the cleanup step lowers them again. One entity per pair of victim and attacker holds a total and
 * its window of sections, while the victim holds the sum over its pairs. A change to one of these
 * amounts has to be made to the others too, or they drift apart.
 */
#include "shared/damage/agro.h"

#include <utility>

#include "base/numbers.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/meta_entity.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/agro_components.h"
#include "shared/damage/damage_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/meta_load.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Shared {
namespace {

using EntityUtils::GetOrAdd;

/// The number of the window's section that was current that many sections before `now`; 0 for a window without
/// sections.
int SliceAt(const AgroDescriptionComponent& description, float now, std::uint32_t sectionsAgo) {
    // With 20 seconds in 5 sections, a section lasts 4000 ms, so 21.5 seconds falls in section
    // 21500 / 4000 = 5. Early on, the result for a past time can be negative: at 5 seconds, five
    // sections ago gives -15000 / 4000 = -3, which is below every stamp made from a non-negative
    // time.
    const auto sections = static_cast<float>(description.agroWindowSections);
    const std::int64_t milliseconds =
        sections > 0 ? SaturatingCast(description.agroWindowSizeSeconds / sections * 1000) : 0;
    // A section shorter than one millisecond also comes out as 0 here, and must not reach the
    // division.
    return milliseconds > 0 ? static_cast<int>((SaturatingCast(now * 1000) - sectionsAgo * milliseconds) / milliseconds)
                            : 0;
}

class AgroLoadMetaDataSystem final : public IMetaLoadNestedDataSystem {
public:
    void LoadNestedData(Contexts&, IMetaIdProvider&, MetaId, MetaEntity& rootEntity, SceneObject& rootSource) override {
        if (const auto* description = rootSource.Find<AgroDescription>()) {
            rootEntity.ReplaceAgroDescription(
                {description->agroWindowSizeSeconds, description->agroWindowSections, description->agroDistance});
        }
    }
};

class AgroEnrichSystem final : public ISpawnEnrichSystem {
public:
    void EnrichEntity(Contexts&, MetaEntity& meta, ServerEntity& entity) override {
        if (meta.hasAgroDescription()) {
            entity.ReplaceAgroDescription(meta.agroDescription());
            // The sum is there from the spawn on, replicated and at zero, before anything has hurt
            // the entity.
            GetOrAdd<AgroSelfComponent>(entity, ReplicationKind::Public).amount = 0;
        }
    }
};

/// The damage of a weapon or projectile counts for the robot that it belongs to.
class AgroAddOnDamageServerSystem final : public IExecuteSystem {
public:
    AgroAddOnDamageServerSystem(Contexts& contexts, const ITimeService& time)
        : _contexts(contexts), _time(time), _events(contexts.events().GetGroup(EventsMatcher::DamageDoneEvent)) {}

    void Execute() override {
        for (const EventsEntity& event : _events) {
            const DamageDoneEvent& damage = event.damageDoneEvent();
            ServerEntity* victim = _contexts.server().FindEntity(damage.victimId);
            if (!victim || !victim->hasAgroDescription() || !victim->hasPosition()) {
                continue;
            }
            const ServerEntity* attacker = FindRoot(damage.sourceId);
            const float reach = victim->agroDescription().agroDistance;
            // The distance is measured from the root, not from the projectile that hit. Comparing
            // squares spares the square root, and an attacker at exactly the reach still counts.
            if (attacker && attacker->hasPosition() &&
                DistanceSquared(attacker->position().value, victim->position().value) <= reach * reach) {
                AgroUtils::AddAgro(*victim, _contexts, attacker->entityIdentity().value,
                                   static_cast<int>(damage.damageAmount), _time.TimeSinceStart());
            }
        }
    }

private:
    const ServerEntity* FindRoot(RukEntityId id) const {
        const ServerEntity* entity = _contexts.server().FindEntity(id);
        // Climbs until an entity has no parent. A parent that no longer exists makes the whole
        // search return null, and the damage then counts for nobody.
        return entity && entity->hasParent() ? FindRoot(entity->parent().Value) : entity;
    }

    Contexts& _contexts;
    const ITimeService& _time;
    Group<EventsEntity>& _events;
};

class AgroRemoveObsoleteSeverSystem final : public IExecuteSystem {
public:
    AgroRemoveObsoleteSeverSystem(Contexts& contexts, const ITimeService& time)
        : _contexts(contexts), _time(time), _entries(contexts.server().GetGroup(ServerMatcher::Agro)) {}

    void Execute() override {
        for (ServerEntity& entry : _entries) {
            AgroUtils::RemoveObsoleteAgro(entry, _contexts, _time.TimeSinceStart());
        }
    }

private:
    Contexts& _contexts;
    const ITimeService& _time;
    Group<ServerEntity>& _entries;
};

} // namespace

void AgroDescription::Describe(Fields& fields) {
    fields("agroWindowSizeSeconds", agroWindowSizeSeconds);
    fields("agroWindowSections", agroWindowSections);
    fields("agroDistance", agroDistance);
}

void AgroClientGameModule::Init(ClientGameBuilder& builder) {
    builder.AddLoadMetaSystem<AgroLoadMetaDataSystem>();
}

void AgroServerGameModule::Init(Contexts& contexts, const ITimeService& time, ServerGamePipeline& pipeline) {
    pipeline.spawnEnrich.Add<AgroEnrichSystem>();
    pipeline.onDamage.Add<AgroAddOnDamageServerSystem>(contexts, time);
    pipeline.cleanup.Add<AgroRemoveObsoleteSeverSystem>(contexts, time);
}

void AgroUtils::AddAgro(ServerEntity& victim, const Contexts& contexts, RukEntityId sourceId, int agroAmount,
                        float now) {
    const AgroId id{victim.entityIdentity().value, sourceId};
    ServerEntity* entry = contexts.server().GetEntityWithAgroId(id);
    if (!entry) {
        entry = &contexts.server().CreateEntity();
        entry->AddAgro({id, id.ownerId, 0});
        ReplicationUtils::AddReplication<AgroComponent>(*entry, ReplicationKind::Public);
    }
    // The victim's sum and the pair's total grow by the same amount as the slice below, so that
    // expiry can later take exactly that amount from both.
    GetOrAdd<AgroSelfComponent>(victim).amount += agroAmount;
    entry->agro().amount += agroAmount;

    auto& window = GetOrAdd<AgroWindowComponent>(*entry).agro;
    // Hits within one section share a slice. New slices go to the back, so the window stays sorted
    // by stamp as long as `now` does not run backwards; expiry relies on that order.
    if (const int stamp = SliceAt(victim.agroDescription(), now, 0);
        window.empty() || window.back().TimeStamp != stamp) {
        window.push_back({stamp, 0});
    }
    window.back().Argo += agroAmount;
}

void AgroUtils::RemoveObsoleteAgro(ServerEntity& entry, const Contexts& contexts, float now) {
    // Runs for every entry in every frame, and mostly finds nothing to drop: the records are read as const, as one
    // handed out for writing is sent again.
    ServerEntity* holder = contexts.server().FindEntity(std::as_const(entry).agro().ownerId);
    if (holder) {
        const AgroDescriptionComponent& description = std::as_const(*holder).agroDescription();
        // Stamps below this have left the window. With 20 seconds in 5 sections, the threshold at
        // 24 seconds is 4000 / 4000 = 1 and section 0 goes, so damage is remembered for 20 to 24
        // seconds. Without sections, stamp and threshold are both 0 and nothing expires by age.
        const int threshold = SliceAt(description, now, description.agroWindowSections);
        // The window is handed out for writing only when its oldest section is due to go.
        const ServerEntity& held = entry;
        if (!held.hasAgroWindow() ||
            (!held.agroWindow().agro.empty() && held.agroWindow().agro.front().TimeStamp < threshold)) {
            // The oldest slice is in front, so the loop can stop at the first one still inside the
            // window. With 30 in section 0 and 50 in section 3, dropping section 0 lowers both
            // totals by 30 and leaves the pair at 50.
            for (auto& window = GetOrAdd<AgroWindowComponent>(entry).agro;
                 !window.empty() && window.front().TimeStamp < threshold; window.pop_front()) {
                GetOrAdd<AgroSelfComponent>(*holder).amount -= window.front().Argo;
                entry.agro().amount -= window.front().Argo;
            }
        }
    }
    // A pair's total reaches zero once its last slice has gone. Without a holder there is no sum
    // left to correct, so the entry can go whatever its total is.
    if (!holder || std::as_const(entry).agro().amount == 0) {
        entry.Destroy();
    }
}

} // namespace Qel::Lumo::Shared
