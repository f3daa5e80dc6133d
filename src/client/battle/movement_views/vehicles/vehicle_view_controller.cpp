/*
 * Holds a vehicle back from steep surfaces before its base class moves it. The bridge passes each
 * requested displacement to the controller, which casts rays from the sides facing the move and
 * reports whether one meets a slope above the limit. Bots skip this test. InitializeView has to
 * come before MoveTo, since it fetches the controller and settings that the test uses.
 */
#include "client/battle/movement_views/vehicles/vehicle_view_controller.h"

#include "base/fields.h"
#include "client/battle/movement_views/body_move_behaviour.h"
#include "client/scene/carried_part.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Client {

void VehicleSettings::Describe(Fields& fields) {
    fields("checkWallsDistance", checkWallsDistance);
    fields("checkWallsIntermediatePoints", checkWallsIntermediatePoints);
    fields("maxSlope", maxSlope);
}

void VehicleViewController::Describe(Fields& fields) {
    fields.Required("frontLeftWheel", _frontLeftWheel);
    fields.Required("frontRightWheel", _frontRightWheel);
    fields.Required("backLeftWheel", _backLeftWheel);
    fields.Required("backRightWheel", _backRightWheel);
}

bool VehicleViewController::IsNearTheWall(Vector3 displacement, const VehicleSettings& settings) const {
    const Vector3 direction = Vector3Utils::ToLateralNormalized(displacement);
    const auto seesWall = [&](const SceneObject& from, const SceneObject& to) {
        // Two intermediate points make 3 gaps and 4 probes, at 0, 1/3, 2/3 and 1. With a setting
        // of 0 the two wheels are still probed, and the division below stays valid.
        const int gaps = settings.checkWallsIntermediatePoints + 1;
        for (int i = 0; i <= gaps; ++i) {
            const Vector3 point =
                Lerp(from.Position(), to.Position(), static_cast<float>(i) / static_cast<float>(gaps));
            const Maybe<CastHit> hit = ProbeGround(*this, point, direction, settings.checkWallsDistance);
            // The surface's steepness decides, not the hit alone: with a limit of 45, a ramp of 30
            // degrees lets the vehicle through and a vertical face stops it.
            if (hit && Angle(hit->normal, Vector3::Up) > settings.maxSlope) {
                return true;
            }
        }
        return false;
    };

    // Only the sides that lead the move are probed: one, within a degree of an axis, and otherwise two.
    constexpr float OneDegree = RadiansPerDegree;
    // For such small angles the sine nearly equals the angle in radians, so the dot products can
    // be compared with OneDegree directly. A move 30 degrees to the right of forward gives 0.87
    // forward and 0.5 rightward, and probes the front and right sides.
    const Vector3 right = Vector3Utils::ToLateralNormalized(_frontRightWheel->Position() - _frontLeftWheel->Position());
    const float rightward = Dot(direction, right);
    const float forward = Dot(direction, Cross(right, Vector3::Up));
    return (forward > OneDegree && seesWall(*_frontLeftWheel, *_frontRightWheel)) ||
           (forward < -OneDegree && seesWall(*_backLeftWheel, *_backRightWheel)) ||
           (rightward > OneDegree && seesWall(*_frontRightWheel, *_backRightWheel)) ||
           (rightward < -OneDegree && seesWall(*_frontLeftWheel, *_backLeftWheel));
}

void VehicleEcsBridge::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                      ClientEntity& entity) {
    CharacterViewControllerBase::InitializeView(std::move(hierarchyLocator), contexts, entity);
    _controller = Object().Get<VehicleViewController>();
    _settings = Ensure::NotNull(Object().Find<VehicleSettings>(), "VehicleSettings");
    _isBot = IsOwnedByBot(contexts, entity);
    entity.ReplaceBodyRotation({Object().Rotation()});
}

Vector3 VehicleEcsBridge::MoveTo(Vector3 newPosition) {
    const Vector3 position = Object().Position();
    const bool isBlocked = !_isBot && _controller->IsNearTheWall(newPosition - position, *_settings);
    // A blocked move loses its whole horizontal part, with no sliding along the wall, but keeps
    // its height so that the vehicle can still fall or rise: from (1, 0, 1), a move to (1.2, -0.1,
    // 1) ends at (1, -0.1, 1).
    return CharacterViewControllerBase::MoveTo(isBlocked ? position.WithY(newPosition.y) : newPosition);
}

} // namespace Qel::Lumo::Client
