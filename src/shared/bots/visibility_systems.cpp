/*
 * Works out what each entity sees by casting rays, and which entities the local player's team
 * sees. Living entities get a tracker, which death takes away. For a few trackers per frame, a
 * pass of raycasts to the pivots of other entities is scheduled and stored in
 * VisibilityCheckComponent. Once the whole pass has completed, its hits are turned into the
 * tracker's visible entities, and these are merged into the team flags. The `updated` flag hands a
 * pass from the scheduling system to the processing one: while it is set, the tracker gets no new
 * rays.
 */
#include "shared/bots/visibility_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/ai_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/services/time_service.h"
#include "shared/targeting/hit_scans_service.h"
#include "shared/targeting/visibility.h"
#include "shared/teams/ai_companion.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Visibility.ScheduleVisibilityCheckSystem");

// The rays are cast against these layers alone, so whatever lies on others does not block sight.
constexpr LayerMask SightBlockers = LayerMask::Of(GameLayers::Default) | LayerMask::Of(GameLayers::EnemyObstacle);

/// Makes a tracker of each living entity that may see, as soon as its view has an eye.
class AssignVisibilityTrackerDecisionSystem final : public IExecuteSystem {
public:
    // Leaving out the dead keeps this system from giving back the tracker that
    // RemoveVisibilityTrackerDecisionSystem takes away.
    explicit AssignVisibilityTrackerDecisionSystem(Contexts& contexts)
        : _contexts(contexts),
          _seeing(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::VisibilityTrackAbility).NoneOf(ServerMatcher::Dead))) {}

    void Execute() override {
        for (const ServerEntity& mirror : _seeing) {
            ClientEntity* entity = FindTwin(mirror, _contexts);
            // Checked in every frame, since the client twin or its view may come later than the
            // ability. The new tracker sees nothing until its first pass is taken.
            if (entity != nullptr && !entity->hasVisibilityTracker() && entity->hasVisibilityTrackerView()) {
                entity->AddVisibilityTracker({entity->visibilityTrackerView().view, {}});
            }
        }
    }

private:
    Contexts& _contexts;
    Group<ServerEntity>& _seeing;
};

/// A dead robot sees nothing.
class RemoveVisibilityTrackerDecisionSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit RemoveVisibilityTrackerDecisionSystem(Contexts& contexts)
        : ReactiveSystem(contexts.server(),
                         ServerMatcher::AllOf(ServerMatcher::Dead, ServerMatcher::Character).Added()),
          _contexts(contexts) {}

private:
    // An entity may have lost its Dead component between being collected and being handled, and
    // then it keeps its tracker.
    bool Filter(const ServerEntity& mirror) const override { return mirror.hasDead(); }

    void React(EntityBatch<ServerEntity> dead) override {
        for (const ServerEntity& mirror : dead) {
            if (ClientEntity* entity = FindTwin(mirror, _contexts)) {
                // A pass may still be under way here. ProcessVisibilityCheckSystem waits for its
                // rays and releases them without using the results.
                EntityUtils::SafeRemoveComponent<VisibilityTrackerComponent>(*entity);
            }
        }
    }

    Contexts& _contexts;
};

/// Casts the rays of the trackers that have waited longest, a few a frame.
class ScheduleVisibilityCheckSystem final : public IExecuteSystem {
public:
    ScheduleVisibilityCheckSystem(Contexts& contexts, HitScansService& hitScans, const ITimeService& time)
        : _contexts(contexts), _trackers(contexts.client().GetGroup(
                                   ClientMatcher::AllOf(ClientMatcher::VisibilityTracker, ClientMatcher::OwnerId))),
          _members(contexts.client().GetGroup(ClientMatcher::AllOf(
              ClientMatcher::VisibilityMember, ClientMatcher::EntityIdentity, ClientMatcher::View))),
          _hitScans(hitScans), _time(time) {}

    void Execute() override {
        // SchedulePass needs the local player's id to tell which trackers this client drives.
        if (!_contexts.client().hasLocalPlayer()) {
            return;
        }
        SelectDueTrackers();
        for (ClientEntity* tracker : _selected) {
            if (_contexts.server().FindActor(tracker->ownerId().Value) == nullptr) {
                Log.Error("Actor not found (entity={0})",
                          LogUtils::DumpSignificantEntity(*tracker, _contexts.client()));
                // The wait is not set back, so the tracker stays due and is tried again.
                continue;
            }
            SchedulePass(*tracker);
            tracker->visibilityCheckTime().timeSinceLastCheck = 0;
        }
    }

private:
    // These two limits work together. At 60 frames a second, 4 trackers could each be served every
    // 2 frames, so the 0.1 seconds decide the pace. With 20 trackers a round takes 10 frames,
    // about 0.17 seconds, and the number per frame decides it.
    static constexpr float MinTimeBetweenChecksSeconds = 0.1F;
    static constexpr std::size_t MaxEntitiesToCheckPerFrame = 2;

    static float WaitOf(const ClientEntity* tracker) { return tracker->visibilityCheckTime().timeSinceLastCheck; }

    void SelectDueTrackers() {
        _selected.clear();
        for (ClientEntity& tracker : _trackers) {
            // Each tracker gathers time in every frame, chosen or not, so those passed over move
            // up the line. Adding the time component does not change the group being walked, which
            // asks only for a tracker and an owner.
            const float waited = EntityUtils::GetOrAdd<VisibilityCheckTimeComponent>(tracker).timeSinceLastCheck +=
                _time.TimeSinceLastFrameSeconds();
            // In long frames a tracker is due again before its pass was read, and further rays would keep it from ever
            // ending.
            const bool isUnderWay = tracker.hasVisibilityCheck() && tracker.visibilityCheck().updated;
            if (waited >= MinTimeBetweenChecksSeconds && !isUnderWay && tracker.visibilityTracker().view) {
                // The list runs from the longest wait down and is cut after each insertion. With
                // 0.3 and 0.2 in it, a wait of 0.25 goes between them and 0.2 drops out. An equal
                // wait goes behind those already there.
                _selected.insert(std::ranges::upper_bound(_selected, waited, std::greater(), WaitOf), &tracker);
                _selected.resize(std::min(_selected.size(), MaxEntitiesToCheckPerFrame));
            }
        }
    }

    /// A tracker that this client drives has to aim, and so looks at every pivot. For the others one ray tells enough.
    void SchedulePass(ClientEntity& tracker) {
        // A driven tracker looks from its sight if it has one, the others from the pivot of their
        // view.
        const bool isControlled = AiCompanion::ControlledBy(tracker, _contexts, _contexts.client().localPlayer().Id);
        const Vector3 eye = isControlled && tracker.hasSight() ? tracker.sight().transform->Position()
                                                               : tracker.visibilityTracker().view->Pivot().Position();

        auto& pass = EntityUtils::GetOrAdd<VisibilityCheckComponent>(tracker);
        // The checks are empty at this point, because only trackers with no pass under way are
        // chosen and a taken pass is cleared. The flag is set even if no member is examined: such
        // an empty pass counts as completed and empties the tracker's result.
        pass.updated = true;
        for (const ClientEntity& member : _members) {
            if (!IsExamined(tracker, member)) {
                continue;
            }
            const std::vector<VisibilityPivot>& pivots = member.visibilityMember().view->Pivots();
            // Checks of one member are added together and by rising index. IsUnchanged relies on
            // this order when it compares a pass with the last result.
            for (int index = 0; index < (isControlled ? std::ssize(pivots) : 1); ++index) {
                const Vector3 toPivot = At(pivots, index).pivot->Position() - eye;
                const Vector3 direction = Normalized(toPivot);
                // The ray ends at the pivot, so nothing behind it counts. From an eye at (0, 2, 0)
                // to a pivot at (0, 2, 10) the direction is (0, 0, 1) and the distance 10, and a
                // wall at z = 12 is not reached.
                const float distance = Length(toPivot);
                pass.checks.push_back({member.entityIdentity().value, index, pivots[index], eye, direction, distance,
                                       _hitScans.ScheduleRaycast(eye, direction, distance, SightBlockers)});
            }
        }
    }

    // An entity does not look at itself, and one without a server twin or marked invisible there
    // is not looked at. A restriction is asked last, and without one all remaining members are
    // examined.
    bool IsExamined(const ClientEntity& tracker, const ClientEntity& member) const {
        const ServerEntity* mirror = FindTwin(member, _contexts);
        if (&member == &tracker || mirror == nullptr || mirror->isInvisible()) {
            return false;
        }
        return !tracker.hasVisibilityTrackerRestriction() ||
               tracker.visibilityTrackerRestriction().restriction->TrackVisibilityOf(
                   _contexts, tracker, member.visibilityMember().view->Pivots());
    }

    Contexts& _contexts;
    Group<ClientEntity>& _trackers;
    Group<ClientEntity>& _members;
    HitScansService& _hitScans;
    const ITimeService& _time;
    std::vector<ClientEntity*> _selected; ///< longest wait first
};

/// Replaces a tracker's result once all the rays of its pass are back.
class ProcessVisibilityCheckSystem final : public IExecuteSystem {
    using VisibleEntities = decltype(VisibilityTrackerComponent::visibleEntities);

public:
    explicit ProcessVisibilityCheckSystem(Contexts& contexts)
        : _checking(contexts.client().GetGroup(ClientMatcher::VisibilityCheck)) {}

    void Execute() override {
        // Many rays of a pass stop at the same wall. Nothing moves in the scene while the results are taken, so the
        // entity above each obstacle is looked up once in this frame.
        _owners.clear();
        for (ClientEntity& entity : _checking) {
            VisibilityCheckComponent& pass = entity.visibilityCheck();
            // A pass is taken as a whole. While a single ray is pending, the tracker keeps its
            // former result, so it never holds a mixture of two passes.
            if (!pass.updated ||
                !std::ranges::all_of(pass.checks, &HitScanHandle::IsCompleted, &VisibilityCheckData::handler)) {
                continue;
            }
            // The tracker may have been removed since the rays were cast. The results are then
            // dropped, but the handles still have to be released.
            if (entity.hasVisibilityTracker()) {
                TakeResults(pass.checks, entity.visibilityTracker());
            }
            // Comes after TakeResults, which reads the hits through these handles. Clearing the
            // checks afterwards ensures that no handle is released twice.
            for (const VisibilityCheckData& check : pass.checks) {
                check.handler.Release();
            }
            pass.checks.clear();
            // From here on the scheduling system may choose this tracker again.
            pass.updated = false;
        }
    }

private:
    /// The entity of the view that the obstacle is part of, if it has an identity.
    struct ObstacleOwner {
        // Serves only as a key for comparison within one frame. The list is emptied before the
        // next use, so no pointer is looked up after its collider may have gone.
        const Collider* obstacle;
        Maybe<RukEntityId> entityId;
    };

    // A ray that hits nothing has reached its pivot. One stopped by a collider of the target
    // itself counts too, as the pivot may lie inside the body. An obstacle whose view has no
    // identity, or that belongs to no view, blocks the ray.
    bool ReachesTarget(const VisibilityCheckData& check) {
        const Collider* obstacle = check.handler.GetHit().collider.Get();
        if (obstacle == nullptr) {
            return true;
        }
        const Maybe<RukEntityId> owner = OwnerOf(*obstacle);
        return owner && *owner == check.checkTargetId;
    }

    Maybe<RukEntityId> OwnerOf(const Collider& obstacle) {
        const auto known = std::ranges::find(_owners, &obstacle, &ObstacleOwner::obstacle);
        if (known != _owners.end()) {
            return known->entityId;
        }
        const ClientEntity* owner = ClientEntityUtil::FindViewEntityInParent(obstacle.Object());
        const Maybe<RukEntityId> entityId =
            owner != nullptr && owner->hasEntityIdentity() ? Some(owner->entityIdentity().value) : Maybe<RukEntityId>();
        // Obstacles without an owner are remembered as well. If six rays stop at one plain wall,
        // its parents are searched once and the other five find the empty answer here.
        _owners.push_back({&obstacle, entityId});
        return entityId;
    }

    // The gathered pointers lead into the checks, so the caller may clear those only after this
    // returns.
    void TakeResults(std::span<const VisibilityCheckData> checks, VisibilityTrackerComponent& tracker) {
        _reached.clear();
        for (const VisibilityCheckData& check : checks) {
            if (ReachesTarget(check)) {
                _reached.push_back(&check);
            }
        }
        // Mostly a pass sees what the one before saw, and the result is left as it is.
        if (IsUnchanged(tracker.visibleEntities)) {
            return;
        }
        tracker.visibleEntities.clear();
        for (const VisibilityCheckData* check : _reached) {
            // The entry of an entity is made with its first reached pivot, so an entity with no
            // free ray is missing from the result altogether, rather than listed with no pivots.
            tracker.visibleEntities[check->checkTargetId].try_emplace(check->pivotIndex, check->pivot);
        }
    }

    /// Whether filling the result anew from the rays that reached their targets would give it again, in its order.
    bool IsUnchanged(const VisibleEntities& visible) const {
        auto member = visible.begin();
        for (auto run = _reached.begin(); run != _reached.end();) {
            const RukEntityId id = (*run)->checkTargetId;
            // A run is a stretch of checks with the same target. Reached targets 7, 7, 9 form runs
            // of 2 and 1, which match a result holding 7 with two pivots followed by 9 with one.
            // The inner loop moves `run` to the end of its stretch, so the outer loop has no step
            // of its own.
            const auto runEnd = std::find_if(
                run, _reached.end(), [&](const VisibilityCheckData* check) { return check->checkTargetId != id; });
            if (member == visible.end() || member->first != id ||
                member->second.size() != static_cast<std::size_t>(runEnd - run)) {
                return false;
            }
            auto pivot = member->second.begin();
            // The sizes were found equal above, so `pivot` cannot pass the end of its list.
            for (; run != runEnd; ++run, ++pivot) {
                const VisibilityCheckData& check = **run;
                if (pivot->first != check.pivotIndex || !(pivot->second.pivot == check.pivot.pivot) ||
                    pivot->second.priority != check.pivot.priority) {
                    return false;
                }
            }
            ++member;
        }
        // An entry left over belongs to an entity that this pass no longer sees.
        return member == visible.end();
    }

    Group<ClientEntity>& _checking;
    std::vector<ObstacleOwner> _owners;               ///< of this frame
    std::vector<const VisibilityCheckData*> _reached; ///< of the pass being taken
};

/// Flags what the trackers of the local player's team see, and those trackers themselves.
class VisibilityTeamTrackingSystem final : public IExecuteSystem {
public:
    VisibilityTeamTrackingSystem(Contexts& contexts, RukActorId playerActorId)
        : _contexts(contexts), _flagged(contexts.client().GetGroup(ClientMatcher::VisibleTeam)),
          _trackers(
              contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::VisibilityTracker, ClientMatcher::OwnerId)
                                             .NoneOf(ClientMatcher::VisibilityDisableTeamTracking))),
          _playerActorId(playerActorId) {}

    // Begins with all flagged entities as candidates for losing the flag, strikes out those seen
    // now, and clears the flag of the rest. If A and B are flagged and the team now sees B and C,
    // then C gains the flag, B keeps it and A loses it. Without the player's actor the flags stay
    // as they were.
    void Execute() override {
        const ServerEntity* player = _contexts.server().FindActor(_playerActorId);
        if (player == nullptr) {
            return;
        }
        // A copy is needed, because setting and clearing the flag changes the group itself.
        _flagged.GetEntities(_notVisibleEntities);
        for (ClientEntity& tracker : _trackers) {
            if (!SeesFor(player->hasTeam() ? player->team().value : Team::None, tracker)) {
                continue;
            }
            // A tracker of the team counts as visible even if no other tracker sees it.
            if (tracker.hasEntityIdentity() && tracker.hasVisibilityMember()) {
                MarkVisible(tracker);
            }
            for (const auto& [memberId, pivots] : tracker.visibilityTracker().visibleEntities) {
                // The result may be older than this frame, so an id in it may no longer have an
                // entity.
                if (ClientEntity* member = _contexts.client().FindEntity(memberId)) {
                    MarkVisible(*member);
                }
            }
        }
        for (ClientEntity* entity : _notVisibleEntities) {
            entity->isVisibleTeam(false);
        }
    }

private:
    // An owner without a team counts for whichever team is asked about, while a player without one
    // asks for Team::None. A tracker whose owner has no actor throws here, though the scheduling
    // system only logs it.
    bool SeesFor(Team team, const ClientEntity& tracker) const {
        const ServerEntity* owner = _contexts.server().FindActor(tracker.ownerId().Value);
        if (owner == nullptr) {
            throw LumoException(
                Format("{0}. Not found actor: {1}", "VisibilityTeamTrackingSystem", tracker.ownerId().Value));
        }
        return !owner->hasTeam() || owner->team().value == team;
    }

    // Several trackers may see the same entity. The second call finds nothing left to strike out.
    void MarkVisible(ClientEntity& entity) {
        entity.isVisibleTeam(true);
        std::erase(_notVisibleEntities, &entity);
    }

    Contexts& _contexts;
    Group<ClientEntity>& _flagged;
    Group<ClientEntity>& _trackers;
    RukActorId _playerActorId;
    std::vector<ClientEntity*> _notVisibleEntities;
};

} // namespace

SystemSlot<IExecuteSystem> VisibilitySystems::Create(Contexts& contexts, RukActorId playerActorId,
                                                     HitScansService& hitScansService, const ITimeService& time) {
    // Added in the order in which the data flows: trackers, rays, results, flags. The team flags
    // build on the results that ProcessVisibilityCheckSystem writes, so the two should keep this
    // order.
    SystemSlot<IExecuteSystem> systems;
    systems.Add<AssignVisibilityTrackerDecisionSystem>(contexts);
    systems.Add<RemoveVisibilityTrackerDecisionSystem>(contexts);
    systems.Add<ScheduleVisibilityCheckSystem>(contexts, hitScansService, time);
    systems.Add<ProcessVisibilityCheckSystem>(contexts);
    systems.Add<VisibilityTeamTrackingSystem>(contexts, playerActorId);
    return systems;
}

} // namespace Qel::Lumo::Shared
