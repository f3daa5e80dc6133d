#include "client/scene/lod_level_tracker.h"

#include "base/fields.h"
#include "client/core/settings/game_quality.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/graphics.h"
#include "platform/scene/scene_world.h"
#include "shared/camera/camera_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr std::array<float, 3> LodsSqrDist{50 * 50, 200 * 200, 400 * 400};
constexpr int MaxLodLevelOrder = 5;

/// Closer than this, a robot counts as seen wherever the camera looks.
constexpr float NearSqrDistance = 15 * 15;
/// Farther than this, a robot's limbs move so few pixels that posing them in every other frame shows no difference.
constexpr float FarSqrDistance = 100 * 100;
/// Half the size of a box around a robot's root that holds its spread legs and the shadow of a tall one in a low sun.
constexpr Vector3 PoseReach{9, 6, 9};
constexpr float PoseReachHeight = 3;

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
    if (_index == _checkIndex) {
        _lodLevel = GetLodLevel();
    }
    return ProcessState::Continue;
}

bool LodLevelTrackerControllerPart::IsPoseSeen() const {
    const std::int64_t frame = Time().frame;
    if (std::exchange(_seenFrame, frame) == frame) {
        return _seen;
    }
    const Graphics& graphics = World().Get<Graphics>();
    const Camera* camera = graphics.ScreenCamera();
    const Vector3 position = Object().Position();
    const float sqrDistance = camera != nullptr ? DistanceSquared(camera->Object().Position(), position) : 0;
    _far = sqrDistance >= FarSqrDistance;
    _seen = camera == nullptr || sqrDistance <= NearSqrDistance ||
            graphics.WasInView({position + Vector3::Up * PoseReachHeight, PoseReach}, Object().Layer());
    return _seen;
}

bool LodLevelTrackerControllerPart::IsPoseDue() const {
    return IsPoseSeen() && (!_far || (Time().frame + _checkIndex) % 2 == 0);
}

int IkIterationsAt(int lodLevel, int iterations) {
    constexpr int FewestIterations = 2;
    return lodLevel == 0 ? iterations : std::max(iterations / 2, FewestIterations);
}

int LodLevelTrackerControllerPart::GetLodLevel() const {
    const Camera* camera = World().Get<Graphics>().ScreenCamera();
    if (camera == nullptr) {
        return 0;
    }
    const GameQualityPreset& preset = World().Get<GameQualityManager>().CurrentGameQualityPreset();
    const bool isCrowdedOut =
        _entity->hasOrderedDistanceToCamera() &&
        std::cmp_greater_equal(_entity->orderedDistanceToCamera().orderNumber, preset.maxIkCharacterCount);
    if (!preset.ikEnabled || isCrowdedOut) {
        return LodsSqrDist.size();
    }
    const float sqrDistance = DistanceSquared(camera->Object().Position(), Object().Position());
    return static_cast<int>(std::ranges::lower_bound(LodsSqrDist, sqrDistance) - LodsSqrDist.begin());
}

} // namespace Qel::Lumo::Client
