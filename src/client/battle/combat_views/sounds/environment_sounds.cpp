/*
 * Feeds the sounds of map objects: a beacon's capture, a source that slides along a path, and an
 * object that moves. The beacon part compares the server state with what it last sent and reports
 * only differences. The path classes work together, one computing the nearest point and the other
 * putting its object there on each call while a camera exists. The movement tracker compares
 * positions between calls and sends an event when motion begins or ends.
 */
#include "client/battle/combat_views/sounds/environment_sounds.h"

#include "base/fields.h"
#include "client/battle/combat_views/beacon_engine_view.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/rules/beacon_components.h"

namespace Qel::Lumo::Client {

void BeaconSoundSubView::OnExecute(float) {
    const ServerContext& server = EcsContexts().server();
    const auto* view = Object().FindInParents<BeaconEngineView>();
    const ServerEntity* beacon = view != nullptr ? server.GetEntityWithBeacon(view->beaconId) : nullptr;
    const ServerEntity* player = server.FindActor(Client().localPlayer().Id);
    if (beacon == nullptr || !beacon->hasBeaconState() || player == nullptr || !player->hasTeam()) {
        return;
    }
    const BeaconStateComponent& state = beacon->beaconState();
    const Team ourTeam = player->team().value;
    SendOnChange(_isCapturing, state.invader.HasValue(), SoundEvents::BeaconCapturingBegin,
                 SoundEvents::BeaconCapturingFinish);
    // Points are signed in favour of team A, so the sign is turned for the other team: -30 is sent
    // as 30 to a player who is not in A. Above zero thus means that the player's own side is
    // ahead.
    if (const float points = ourTeam == Team::A ? state.points : -state.points; !Approximately(points, _lastPoints)) {
        _lastPoints = points;
        Set(SoundEvents::BeaconCaptureProgress, points);
    }
    // The exchange runs only when there is an owner, so _lastTeam keeps the previous one while the
    // beacon is neutral.
    if (state.owner && std::exchange(_lastTeam, *state.owner) != *state.owner) {
        Send(_lastTeam == ourTeam ? SoundEvents::BeaconCapturedByOurTeam : SoundEvents::BeaconCapturedByEnemyTeam);
    }
}

void SoundSpline::OnLoaded() {
    // GetPointOnSpline steps from the nearest child to a neighbour without checking that one
    // exists, which holds only from two children up.
    if (Object().ChildCount() < 2) {
        throw InvalidOperationException("A sound spline needs at least two children.");
    }
}

Vector3 SoundSpline::GetPointOnSpline(Vector3 position) const {
    const std::vector<SceneObject*>& points = Object().Children();
    const auto nearest = std::ranges::min_element(
        points, {}, [&](const SceneObject* point) { return DistanceSquared(point->Position(), position); });
    const auto towards = [&](auto neighbour) {
        return ClosestPointOnSegment((*nearest)->Position(), (*neighbour)->Position(), position);
    };
    // At either end of the path both calls take the one neighbour there is. With children at x =
    // 0, 10 and 20 and a position at x = 12, the nearest child is 10, the segments give 10 and 12,
    // and the result is 12.
    const Vector3 before = towards(nearest == points.begin() ? nearest + 1 : nearest - 1);
    const Vector3 after = towards(nearest + 1 == points.end() ? nearest - 1 : nearest + 1);
    return DistanceSquared(after, position) < DistanceSquared(before, position) ? after : before;
}

void MoveCloseToCameraOnSoundSpline::Describe(Fields& fields) {
    fields.Required("soundSpline", _soundSpline);
}

ProcessState MoveCloseToCameraOnSoundSpline::Handle(Contexts& contexts, Shared::Entity&, float) {
    if (contexts.client().hasCamera()) {
        Object().SetPosition(
            _soundSpline->GetPointOnSpline(contexts.client().camera().Camera->Camera().Object().Position()));
    }
    return ProcessState::Continue;
}

void SoundTrackerEnvironmentMoving::Describe(Fields& fields) {
    fields("target", _target);
}

ProcessState SoundTrackerEnvironmentMoving::Handle(Contexts& contexts, Shared::Entity&, float) {
    constexpr float LeastSqrMove = 0.0001F;
    const Vector3 position = Object().Position();
    // On the first call there is no last position, so the object is compared with itself and
    // counts as still. The limit is a squared distance, so a move must exceed 0.01 units between
    // two calls.
    const bool isMoving =
        DistanceSquared(std::exchange(_lastPosition, position).GetOrElse(position), position) > LeastSqrMove;
    if (std::exchange(_isMoving, isMoving) != isMoving) {
        SoundMapComponentHelper::TrySendSoundEvent(
            contexts.client(), Entity(), isMoving ? SoundEvents::MoveStart : SoundEvents::MoveFinish, {_target.Get()});
    }
    return ProcessState::Continue;
}

} // namespace Qel::Lumo::Client
