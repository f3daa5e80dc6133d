/*
 * Turns footfalls and named animation events into shakes of the camera and influences on it. A
 * handler is bound to a robot while it is embedded; Receive then passes each key to OnEvent, which
 * looks it up in its own list. Shakes go through AreaShake::Raise, which posts an entity to the
 * events context, while influences are added to the camera directly.
 */
#include "client/battle/movement_views/camera_effects.h"

#include "base/fields.h"
#include "client/scene/camera_influences.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "platform/scene/scene_world.h"
#include "shared/camera/camera.h"
#include "shared/motion/character_utils.h"

namespace Qel::Lumo::Client {

void AreaShake::Describe(Fields& fields) {
    fields.Required("min", min);
    fields.Required("max", max);
    fields("radius", radius);
    fields("selfEffect", selfEffect);
}

void AreaShake::Raise(Contexts& contexts, const ClientEntity& robot, Vector3 position) const {
    // With `selfEffect` cleared, any robot raises the shake, and `radius` and `position` go along
    // to tell how far it reaches.
    if (!selfEffect || CharacterUtils::GetLocalPlayerClientEntity(contexts) == &robot) {
        contexts.events().CreateEntity().AddTweenAoeShakeImpulse({min->data, max->data, radius, position});
    }
}

// The foot and the force are ignored, so a light step raises the same shake as a heavy one.
void MechStepImpulseMaker::StepOnHandle(Contexts& contexts, ClientEntity& entity, Vector3 position, SceneObject&,
                                        float) {
    _shake.Raise(contexts, entity, position);
}

void CharacterAnimationEventHandler::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _contexts = &contexts;
    _characterEntity = entity;
}

void CharacterAnimationEventHandler::DetachFromEntity(ClientEntity&) {
    // This alone silences Receive: `_contexts` stays set, but is read only behind the check of the
    // entity.
    _characterEntity = nullptr;
}

void CharacterAnimationEventHandler::Receive(std::string_view key) {
    if (_characterEntity) {
        OnEvent(*_contexts, *_characterEntity, key);
    }
}

void CharacterAnimationEventCameraInfluenceMaker::EventKeyInfluenceDescription::Describe(Fields& fields) {
    fields.Required("key", key);
    fields("influences", influences);
}

void CharacterAnimationEventCameraInfluenceMaker::Describe(Fields& fields) {
    fields("eventNameInfluencesMap", _eventNameInfluencesMap);
}

void CharacterAnimationEventCameraInfluenceMaker::OnEvent(Contexts& contexts, const ClientEntity& robot,
                                                          std::string_view key) const {
    if (CharacterUtils::GetLocalPlayerClientEntity(contexts) != &robot) {
        return;
    }
    // The search does not stop at the first match, so entries that share a key all take effect.
    for (const EventKeyInfluenceDescription& event : _eventNameInfluencesMap) {
        if (event.key == key) {
            for (const Ref<ICameraInfluenceDescription>& influence : event.influences) {
                contexts.client().camera().Camera->AddInfluence(*influence);
            }
        }
    }
}

void CharacterAnimationEventImpulseMaker::EventKeyShakeConfig::Describe(Fields& fields) {
    fields.Required("key", key);
    fields.Required("pivotImpulsePosition", pivotImpulsePosition);
    // The fields of the shake stand beside `key` in the same description, not in a nested one.
    shake.Describe(fields);
}

void CharacterAnimationEventImpulseMaker::Describe(Fields& fields) {
    fields("eventsShakeDescriptions", _eventsShakeDescriptions);
}

void CharacterAnimationEventImpulseMaker::OnEvent(Contexts& contexts, const ClientEntity& robot,
                                                  std::string_view key) const {
    for (const EventKeyShakeConfig& config : _eventsShakeDescriptions) {
        if (config.key == key) {
            // The pivot is asked at the time of the event, so the shake starts where the animation
            // has carried it.
            config.shake.Raise(contexts, robot, config.pivotImpulsePosition->Position());
        }
    }
}

} // namespace Qel::Lumo::Client
