/*
 * Gives each character in view its squared distance to the camera and its rank by that distance,
 * about once a second. A countdown gates the work, and the ranks stay on the entities between
 * updates for others to read.
 */
#include "shared/physics/camera_distance_system.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_object.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {

CharacterOrderedDistanceToCameraSystem::CharacterOrderedDistanceToCameraSystem(Contexts& contexts,
                                                                               const ITimeService& time)
    : _client(contexts.client()), _time(time),
      _characters(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::OrderedDistanceToCamera, ClientMatcher::Position,
                                                        ClientMatcher::View, ClientMatcher::Character))) {}

void CharacterOrderedDistanceToCameraSystem::Execute() {
    _timer -= _time.TimeSinceLastFrameSeconds();
    if (_timer > 0) {
        return;
    }
    // Adding the period instead of resetting keeps the overshoot: at -0.02 the next wait is 0.98
    // s, so the average rate holds. After a 3 s frame the timer is still negative, and the next
    // frame updates again.
    _timer += TimeBetweenUpdates;
    const Camera* camera = CameraComponentHelper::GetCamera(_client);
    // The period has already been added, so without a camera the old ranks stay until the next
    // update is due.
    if (camera == nullptr) {
        return;
    }

    // The list holds plain pointers to entities, so it is refilled before each use.
    _ordered.clear();
    for (ClientEntity& character : _characters) {
        character.orderedDistanceToCamera().sqrDistance =
            DistanceSquared(character.position().value, camera->Object().Position());
        _ordered.push_back(&character);
    }
    // Squared distances sort in the same order as distances and need no square root. The stable
    // sort keeps characters at equal distance in group order.
    std::ranges::stable_sort(_ordered, {},
                             [](ClientEntity* one) { return one->orderedDistanceToCamera().sqrDistance; });
    for (int rank = 0; ClientEntity * character : _ordered) {
        // The nearest character gets 0.
        character->orderedDistanceToCamera().orderNumber = rank++;
    }
}

} // namespace Qel::Lumo::Shared
