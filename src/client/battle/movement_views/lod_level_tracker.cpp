/*
 * Picks a robot's level of detail from the quality preset, its place in the order of distance to
 * the camera, and the distance itself. A counter shared by the world gives each robot a slot out
 * of five, and the robot renews its level only when its own frame counter reaches that slot; in
 * between, readers get the stored level.
 */
#include "client/battle/movement_views/lod_level_tracker.h"

#include "base/fields.h"
#include "client/app/settings/game_quality.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"
#include "shared/simulation/camera_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr std::array<float, 3> LodsSqrDist{50 * 50, 200 * 200, 400 * 400};
constexpr int MaxLodLevelOrder = 5;

/// A world's one: the frame slot that was handed out last.
struct LodLevelOrder {
    int index = 0;
};

} // namespace

void LodLevelTrackerControllerPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _entity = entity;
    _process.Start(contexts, "LodLevelTrackerControllerPart", *this);
    int& lastSlot = World().Get<LodLevelOrder>().index;
    _checkIndex = lastSlot = (lastSlot + 1) % MaxLodLevelOrder;
}

void LodLevelTrackerControllerPart::DetachFromEntity(ClientEntity&) {
    _process.Stop();
}

ProcessState LodLevelTrackerControllerPart::Handle(Contexts&, Shared::Entity&, float) {
    _index = (_index + 1) % MaxLodLevelOrder;
    // A new robot with slot 3 first checks in its third frame and has level 0 until then.
    if (_index == _checkIndex) {
        _lodLevel = GetLodLevel();
    }
    return ProcessState::Continue;
}

int LodLevelTrackerControllerPart::GetLodLevel() const {
    const Camera* camera = World().Get<Graphics>().ScreenCamera();
    if (camera == nullptr) {
        return 0;
    }
    const GameQualityPreset& preset = World().Get<GameQualityManager>().CurrentGameQualityPreset();
    // With a maximum of 4, order number 4 is already crowded out.
    const bool isCrowdedOut =
        _entity->hasOrderedDistanceToCamera() &&
        std::cmp_greater_equal(_entity->orderedDistanceToCamera().orderNumber, preset.maxIkCharacterCount);
    if (!preset.ikEnabled || isCrowdedOut) {
        return LodsSqrDist.size();
    }
    const float sqrDistance = DistanceSquared(camera->Object().Position(), Object().Position());
    // Squared borders spare the root. A distance of 50 still gives 0, 60 gives 1, and beyond 400
    // gives 3.
    return static_cast<int>(std::ranges::lower_bound(LodsSqrDist, sqrDistance) - LodsSqrDist.begin());
}

} // namespace Qel::Lumo::Client
