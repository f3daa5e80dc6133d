/*
 * Keeps one screen marker for each visible character other than the watched one. A frame first
 * drops the markers whose entity no longer qualifies, then adds markers for newly seen entities,
 * and last moves them all to their projected positions. `_shown` and the component on the entity
 * record the same marker, so both change together in Mark and Unmark. TearDown removes whatever is
 * left.
 */
#include "client/battle/hud/window/visibility_marker_system.h"

#include <algorithm>

#include "client/battle/game/battle_hud_service.h"
#include "client/battle/hud/window/visibility_markers.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/bots/visibility_components.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/targeting/visibility.h"

namespace Qel::Lumo::Client {

VisibilityViewMarkerSystem::VisibilityViewMarkerSystem(Contexts& contexts, RukActorId playerId,
                                                       const EngineBattleHudService& hud)
    : _contexts(contexts), _playerId(playerId), _hud(hud),
      _seen(contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::VisibilityMarker, ClientMatcher::VisibleTeam,
                                                            ClientMatcher::EntityIdentity))) {}

void VisibilityViewMarkerSystem::Execute() {
    ClientContext& client = _contexts.client();
    // The robot left out is that of the watched actor, which is looked up again each frame. If
    // none is found, the pointer is null and no entity is left out.
    const ClientEntity* ownRobot =
        HudQueries::FindRobotOf(_contexts, HudQueries::FindWatchedActor(_contexts, _playerId));
    for (Shown& shown : _shown) {
        // The references are tested first, because IsMarked reads the entity.
        if (!shown.entity || !shown.marker || !IsMarked(*shown.entity, ownRobot)) {
            Unmark(shown);
        }
    }
    // Unmark empties the marker reference, and that is what singles out the entries to erase. The
    // later loops can therefore use entity and marker unchecked.
    std::erase_if(_shown, [](const Shown& shown) { return !shown.marker; });
    // This comes after the clean-up, so stale markers go even while there is no camera. Those
    // still valid stay where they were, and no new ones are made.
    if (!client.hasCamera() || client.camera().Camera == nullptr) {
        return;
    }
    for (ClientEntity& entity : _seen) {
        // The component on the entity prevents a second marker. Adding it inside this loop doesn't
        // disturb the group, which doesn't match on that component.
        if (IsMarked(entity, ownRobot) && !entity.hasVisibilityViewMarker()) {
            Mark(entity);
        }
    }
    const Camera& camera = client.camera().Camera->Camera();
    for (const Shown& shown : _shown) {
        // Round the robot's middle: above it are the bars, which anchor on the marker's pivot.
        const ClientEntity& entity = *shown.entity;
        // An entity without a visibility member falls back to the pivot of its marker component,
        // which IsMarked has made sure exists.
        const Vector3 at = entity.hasVisibilityMember()
                               ? entity.visibilityMember().view->Center()
                               : entity.visibilityMarker().positionProvider->Pivot().Position();
        shown.marker->Move(camera.WorldToScreen(at));
    }
}

void VisibilityViewMarkerSystem::TearDown() {
    for (Shown& shown : _shown) {
        Unmark(shown);
    }
    _shown.clear();
}

bool VisibilityViewMarkerSystem::IsMarked(const ClientEntity& entity, const ClientEntity* ownRobot) const {
    // Identity is compared by address, so `ownRobot` must come from the same client context.
    return &entity != ownRobot && entity.hasVisibilityMarker() && entity.isVisibleTeam() && !entity.hasDead() &&
           entity.visibilityMarker().visibilityMarkerType == VisibilityMarkerTypes::Character;
}

void VisibilityViewMarkerSystem::Mark(ClientEntity& entity) {
    auto& marker = dynamic_cast<VisibilityMarkerUI&>(_hud.CreateVisibilityMarker());
    // The owner, and through it the team, is read from the server context, under the same
    // identity. Any link of that chain may be absent, and SideOf then gets an empty team.
    const ServerEntity* twin = _contexts.server().FindEntity(entity.entityIdentity().value);
    const Maybe<Team> myTeam = HudQueries::FindLocalTeam(_contexts);
    const ServerEntity* owner =
        twin != nullptr && twin->hasOwnerId() ? _contexts.server().FindActor(twin->ownerId().Value) : nullptr;
    // Without a local team there is nothing to compare with, so the marker is neutral. The side is
    // set here once and isn't updated while the marker lives.
    marker.SetUnion(myTeam
                        ? HudQueries::SideOf(
                              owner != nullptr && owner->hasTeam() ? Some(owner->team().value) : std::nullopt, *myTeam)
                        : Union::Neutral);
    // The robot's name is on the bar over it; the ring only says where it is.
    marker.SetName({});
    entity.ReplaceVisibilityViewMarker({AnyRef<IVisibilityMarkerUI>(marker)});
    _shown.push_back({entity, AnyRef<IVisibilityMarkerUI>(marker)});
}

void VisibilityViewMarkerSystem::Unmark(Shown& shown) {
    // Entity and marker are checked separately, since either may be gone already; the other still
    // has to be cleaned up.
    if (shown.entity && shown.entity->hasVisibilityViewMarker()) {
        shown.entity->RemoveVisibilityViewMarker();
    }
    if (shown.marker) {
        _hud.RemoveVisibilityMarker(*shown.marker);
    }
    shown.marker = nullptr;
}

} // namespace Qel::Lumo::Client
