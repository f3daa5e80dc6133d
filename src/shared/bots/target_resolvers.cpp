/*
 * Picks whom a bot attacks and where it aims, from what its visibility tracker has recorded.
 * ResolveTargets ranks candidates by distance or by agro, and FindVisibleEnemy narrows that list
 * to enemies by asking the server entities for their teams. Sees is the common test of the
 * tracker, on which the agro ranking, the view check and the aiming rely. No rays are cast here,
 * so the answers are as old as the tracker's last result.
 */
#include "shared/bots/target_resolvers.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/agro_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/targeting/aim_interfaces.h"
#include "shared/targeting/aim_utils.h"
#include "shared/targeting/visibility.h"
#include "shared/teams/team_utils.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {

// Needs a seeker with a position, and with an identity for HighestAgro. None gives an empty list,
// and so does NearestVisible for a seeker without a tracker.
std::vector<ClientEntity*> ResolveTargets(AiTargetResolver resolver, const Contexts& contexts,
                                          const ClientEntity& seeker, float seekRadius) {
    std::vector<std::pair<float, ClientEntity*>> ranked;
    // An empty rank means that the squared distance is the rank. The radius limits both kinds of
    // ranking: with a radius of 10, a target at squared distance 100 is still taken and one at 101
    // is not, however high its agro.
    const auto consider = [&](RukEntityId id, Maybe<float> rank) {
        if (ClientEntity* target = contexts.client().FindEntity(id); target && target->hasPosition()) {
            const float distance = DistanceSquared(target->position().value, seeker.position().value);
            if (distance <= seekRadius * seekRadius) {
                ranked.emplace_back(rank.GetOrElse(distance), target);
            }
        }
    };

    if (resolver == AiTargetResolver::NearestVisible && seeker.hasVisibilityTracker()) {
        for (const auto& [id, pivots] : seeker.visibilityTracker().visibleEntities) {
            consider(id, {});
        }
    } else if (resolver == AiTargetResolver::HighestAgro) {
        for (const ServerEntity& entry : contexts.server().GetEntitiesWithAgroOwnerId(seeker.entityIdentity().value)) {
            // A seeker without a tracker accepts every source of agro, while one with a tracker
            // accepts only those it sees now.
            if (const AgroComponent& agro = entry.agro();
                !seeker.hasVisibilityTracker() || Sees(seeker, agro.id.sourceId)) {
                consider(agro.id.sourceId, static_cast<float>(agro.amount));
            }
        }
    }

    // Sorts by falling rank. Targets 3 and 5 away have ranks 9 and 25, so the one 5 away comes
    // first. Equal ranks keep the order in which they were found.
    std::ranges::stable_sort(ranked, std::greater(), [](const auto& entry) { return entry.first; });
    std::vector<ClientEntity*> targets;
    for (const auto& [rank, target] : ranked) {
        targets.push_back(target);
    }
    return targets;
}

ClientEntity* FindVisibleEnemy(const Contexts& contexts, const ClientEntity& seeker, float seekRadius) {
    const ServerEntity* actor = contexts.server().FindActor(seeker.ownerId().Value);
    for (ClientEntity* target : ResolveTargets(AiTargetResolver::NearestVisible, contexts, seeker, seekRadius)) {
        // The union is worked out between server entities, so a target without a server twin is
        // passed over. A seeker whose actor is not found gets null.
        const ServerEntity* twin = contexts.server().FindEntity(target->entityIdentity().value);
        if (actor && twin && target->hasView() &&
            EcsTeamExtensions::GetUnion(*twin, *actor, contexts.server()) == Union::Enemy) {
            return target;
        }
    }
    return nullptr;
}

bool Sees(const ClientEntity& seeker, RukEntityId targetId) {
    return seeker.hasVisibilityTracker() &&
           VisibilityTrackerComponentExtensions::IsVisible(seeker.visibilityTracker(), targetId);
}

namespace AiCheckLineOfSightUtils {

Maybe<ResoledVisibilityPivot> CheckVisibility(const ClientEntity& bot, const SceneObject& eye,
                                              const ClientEntity& target, float viewDistance, const Fov& fov) {
    const RukEntityId targetId = target.entityIdentity().value;
    if (!Sees(bot, targetId)) {
        return {};
    }
    // The offset runs from the bot's position, not the eye's. The eye only turns it into its own
    // axes: x to the right, y up, z forward.
    const Vector3 offset = eye.InverseTransformDirection(target.position().value - bot.position().value);
    // The limits are degrees from the eye's axis, not the full width of the view. An offset of (3,
    // 0, 10) lies atan2(3, 10), about 16.7 degrees, to the right, so a horizontal limit of 15
    // rejects it and one of 20 lets it through.
    if (Length(offset) > viewDistance || std::atan2(offset.y, offset.z) * DegreesPerRadian > fov.vertical ||
        std::atan2(offset.x, offset.z) * DegreesPerRadian > fov.horizontal) {
        return {};
    }
    return VisibilityTrackerComponentExtensions::ResolveMaxVisibilityPointFor(bot.visibilityTracker(), targetId);
}

} // namespace AiCheckLineOfSightUtils

Vector3 MainAimPoint(const ClientEntity& target) {
    // The component may be there while its handle is empty, and both cases fall back to the
    // position, which the target must then have.
    const IAimPointProvider* provider =
        target.hasAimPointProvider() ? target.aimPointProvider().provider.Get() : nullptr;
    return provider ? provider->GetAimPoint(0).Position() : target.position().value;
}

void AimAtVisiblePoint(ClientEntity& seeker, ClientContext& client, const ClientEntity& target) {
    const RukEntityId id = target.entityIdentity().value;
    if (Sees(seeker, id)) {
        const auto [index, point] =
            VisibilityTrackerComponentExtensions::ResolveMinVisibilityPointFor(seeker.visibilityTracker(), id);
        AimUtils::SetAimTargetAndPoint(seeker, client, id, index, point.pivot->Position(), AimZoneKind::Predictive);
    } else {
        // Index 0 goes with the point that MainAimPoint asks of the provider, so that index and
        // position agree.
        AimUtils::SetAimTargetAndPoint(seeker, client, id, 0, MainAimPoint(target), AimZoneKind::Predictive);
    }
}

} // namespace Qel::Lumo::Shared
