/*
 * Turns a robot's ability activations into camera influences and area shakes, and removes the
 * influences when their reason ends. For each ability activated this frame, the system finds its
 * character and server twin and runs the behaviours embedded in the character. An influence gets a
 * client entity holding the camera's id for it and the server ability as parent; deactivation
 * behaviours add the components that the system's end check reads on later passes. Shakes go out
 * as event entities and are not tracked.
 */
#include "client/battle/camera_render/ability_camera_influences.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "shared/camera/camera.h"
#include "shared/camera/camera_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/motion/character_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_components.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.CoreGameplay.Features.Camera.CameraInfluenceSystem");

}

void EndAbilityDeactivationBehaviour::Setup(ClientEntity& influence) const {
    // Makes `HasEnded` end the influence once the server's ability is no longer active.
    influence.isEndAbilityWatcher(true);
}

void TimerDeactivationBehaviour::Describe(Fields& fields) {
    fields.Required("timer", _timer);
}

void TimerDeactivationBehaviour::Setup(ClientEntity& influence) const {
    // Limit and elapsed time must be added together, because `HasEnded` reads the elapsed time
    // whenever the limit is present. The comparison is strict: with a timer of 2 the influence is
    // kept at exactly 2 and goes above it.
    influence.AddCameraInfluenceLifeTime({_timer});
    influence.AddLifeTime({0});
}

void ImmediatelyActivationInfluenceBehaviour::Describe(Fields& fields) {
    fields("influences", _influences);
    fields("deactivationBehaviours", _deactivationBehaviours);
}

void ImmediatelyActivationInfluenceBehaviour::Handle(Contexts& contexts, const ServerEntity& serverAbility,
                                                     const ClientEntity&) const {
    for (const auto& description : _influences) {
        const int id = contexts.client().camera().Camera->AddInfluence(*description);
        ClientEntity& influence = contexts.client().CreateEntity();
        // The parent is the server ability's identity, which `HasEnded` looks up in the server
        // context; a client id here would find the wrong entity or none.
        influence.AddParent({serverAbility.entityIdentity().value});
        // The id is the only handle for taking the influence off the camera again.
        influence.AddCameraInfluence({id});
        // Every behaviour marks every influence, and whichever condition is met first ends it.
        // With an empty list the influence lasts as long as its ability and robot do.
        for (const auto& behaviour : _deactivationBehaviours) {
            behaviour->Setup(influence);
        }
    }
}

void ImpulseActivationBehaviour::Describe(Fields& fields) {
    fields("radius", _radius);
    fields.Required("min", _min);
    fields.Required("max", _max);
}

void ImpulseActivationBehaviour::Handle(Contexts& contexts, const ServerEntity&,
                                        const ClientEntity& clientAbility) const {
    // The shake is placed where the character stands at activation. Without a character it is
    // silently left out.
    if (const ClientEntity* character = contexts.client().FindEntity(clientAbility.parent().Value)) {
        contexts.events().CreateEntity().AddTweenAoeShakeImpulse(
            {_min->data, _max->data, _radius, character->position().value});
    }
}

void ActivationLogicCameraInfluenceForAbility::Describe(Fields& fields) {
    fields("abilitySlot", _abilitySlot);
    fields("enterBehaviour", _enterBehaviour);
    fields("selfEffect", _selfEffect);
}

void ActivationLogicCameraInfluenceForAbility::Enter(Contexts& contexts, const ServerEntity& serverAbility,
                                                     const ClientEntity& clientAbility) const {
    for (const auto& behaviour : _enterBehaviour) {
        behaviour->Handle(contexts, serverAbility, clientAbility);
    }
}

void ActivationLogicCameraInfluenceForAbility::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddActivationLogicCameraInfluenceForAbility({*this});
}

// Later abilities of this robot then start nothing, while influences already running stay until
// `HasEnded` says otherwise.
void ActivationLogicCameraInfluenceForAbility::DetachFromEntity(ClientEntity& entity) {
    entity.RemoveActivationLogicCameraInfluenceForAbility();
}

// The groups demand the components that the code below reads unchecked, such as the slot number
// and the parent; dropping one from a matcher would make those reads unguarded.
CameraInfluenceSystem::CameraInfluenceSystem(Contexts& contexts)
    : _contexts(contexts), _startedAbilities(contexts.client().GetGroup(ClientMatcher::AllOf(
                               ClientMatcher::Ability, ClientMatcher::CharacterSlotNumber, ClientMatcher::Parent,
                               ClientMatcher::OwnerId, ClientMatcher::ActivatedInThisFrame))),
      _influences(
          contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::CameraInfluence, ClientMatcher::Parent))) {}

void CameraInfluenceSystem::Execute() {
    for (const ClientEntity& ability : _startedAbilities) {
        TryCreateInfluencesOnEnterAbility(ability);
    }
    for (ClientEntity& influence : _influences) {
        if (HasEnded(influence)) {
            // Comes before `Destroy`, since the camera's id is stored on the entity.
            _contexts.client().camera().Camera->RemoveInfluence(influence.cameraInfluence().Id);
            influence.Destroy();
        }
    }
}

void CameraInfluenceSystem::TryCreateInfluencesOnEnterAbility(const ClientEntity& ability) const {
    const ClientEntity* character = _contexts.client().FindEntity(ability.parent().Value);
    if (character == nullptr) {
        Log.Error("CameraInfluenceSystem. Not found parent character for ability");
        return;
    }
    // Unlike a missing character, a missing twin is no error: the activation just starts nothing.
    // The twin is needed because influences are tied to the server's ability.
    const ServerEntity* mirror = FindTwin(ability, _contexts);
    if (mirror == nullptr || character->hasDead() || !character->hasActivationLogicCameraInfluenceForAbility()) {
        return;
    }
    const auto& logic = *character->activationLogicCameraInfluenceForAbility().ActivationLogic;
    // With `SelfEffect` off, any robot's ability counts, not just the local player's. The slot
    // must match too: logic for slot 1 ignores slot 2. `std::cmp_equal` compares values across
    // signed and unsigned types, so a negative slot cannot match a large unsigned one.
    if ((!logic.SelfEffect() || CharacterUtils::IsLocalCharacter(_contexts, ability)) &&
        std::cmp_equal(logic.AbilitySlot(), ability.characterSlotNumber().value)) {
        logic.Enter(_contexts, *mirror, ability);
    }
}

bool CameraInfluenceSystem::HasEnded(const ClientEntity& influence) const {
    // Goes from the influence to the server's ability and on to the client's character. A break
    // anywhere in that chain ends the influence.
    const ServerEntity* ability = _contexts.server().FindEntity(influence.parent().Value);
    const ClientEntity* character =
        ability != nullptr && ability->hasParent() ? _contexts.client().FindEntity(ability->parent().Value) : nullptr;
    // A character with a destroy delay still above 0 keeps its influences until the delay has run
    // down.
    if (character == nullptr || character->hasDead() || (character->hasDestroy() && character->destroy().delay <= 0)) {
        return true;
    }
    // `ability` cannot be null here, because a character is only looked up through an ability that
    // was found.
    return (influence.isEndAbilityWatcher() && !ability->isActive()) ||
           (influence.hasCameraInfluenceLifeTime() &&
            influence.lifeTime().value > influence.cameraInfluenceLifeTime().Time);
}

} // namespace Qel::Lumo::Client
