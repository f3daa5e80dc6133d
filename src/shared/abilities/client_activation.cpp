/*
 * Runs the client's half of using an ability, from the key press to the callbacks. The input
 * system puts a numbered request with a timeout on the ability, and the confirmation system clears
 * it once the server's counters change or the time runs out. Counter changes and a fallen active
 * flag become marks that last one frame, which the callback system turns into calls. The callbacks
 * must therefore run after both systems that set marks and before the cleanup that removes them.
 * Views follow the server's active flag directly and need no marks.
 */
#include "shared/abilities/client_activation.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/log_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/loadout/ability_description.h"
#include "shared/loadout/cooldown.h"
#include "shared/services/time_service.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Activation.ClientActivateWithConfirmationSystem");

std::string Dump(const Contexts& contexts, const ClientEntity& entity, LogUtils::Extras extras = {}) {
    return LogUtils::DumpSignificantEntity(entity, contexts.client(), extras);
}

// The reason is a component of its own that the mirror may lack, and Auto stands in for it then.
DeactivationReason LastReasonOf(const ServerEntity& mirror) {
    return mirror.hasLastDeactivationReason() ? mirror.lastDeactivationReason().value : DeactivationReason::Auto;
}

// Shared by confirmation and timeout. It does nothing without a request, so a confirmation that
// arrives after the timeout is harmless.
void RemoveRequest(ClientEntity& ability) {
    if (!ability.hasActivationRequest()) {
        return;
    }
    // The request holds the only record of which component carries its parameters, so this must
    // happen before the request is removed. An index of 0 means that there are none.
    if (const auto parameters = static_cast<int>(ability.activationRequest().activationParameters);
        parameters != 0 && ability.HasComponent(parameters)) {
        ability.RemoveComponent(parameters);
    }
    ability.RemoveActivationRequest();
    EntityUtils::SafeRemoveComponent<ActivationRequestTimeoutComponent>(ability);
}

} // namespace

// Dead characters are left out of the group, so they make no requests.
ClientAbilityInputSystem::ClientAbilityInputSystem(Contexts& contexts, float requestTimeout)
    : _contexts(contexts),
      _controlled(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::Input, ClientMatcher::EntityIdentity).NoneOf(ClientMatcher::Dead))),
      _requestTimeout(requestTimeout) {}

void ClientAbilityInputSystem::Execute() {
    for (ClientEntity& character : _controlled) {
        // This key always stands for slot 1. GetAbility gives null when that slot is empty.
        ClientEntity* ability = character.input().Ability1Pressed
                                    ? CharacterAbilityIndexCompanion::GetAbility(character, _contexts.client(), 1)
                                    : nullptr;
        if (ability != nullptr && CanRequest(character, *ability)) {
            Request(character, *ability);
        }
    }
}

// A pending request blocks the next one until it is confirmed or times out. The mirror is tested
// before the cooldown check, which dereferences it, and the behaviour has the last word.
bool ClientAbilityInputSystem::CanRequest(ClientEntity& character, ClientEntity& ability) const {
    const ServerEntity* mirror = FindTwin(ability, _contexts);
    return !ability.hasActivationRequest() && mirror != nullptr &&
           !Cooldown::IsRestrictedWithCooldown(*mirror, ability) &&
           ability.abilityDescription().Value->Behaviour().IsAbilityCanBeUsed(_contexts, character, ability);
}

void ClientAbilityInputSystem::Request(ClientEntity& character, ClientEntity& ability) const {
    // The history starts at 0 and outlives the request, so the first request gets number 1 and the
    // next gets 2, even if the first one timed out.
    const std::uint32_t number = ++EntityUtils::GetOrAdd<ActivationRequestsHistoryComponent>(ability).lastRequestNumber;
    // The behaviour may put a component with its parameters on the ability and return that
    // component's type, or null when it needs none.
    const ComponentType* parameters =
        ability.abilityDescription().Value->Behaviour().EnrichActivationParameters(_contexts, character, ability);
    if (parameters != nullptr) {
        // The request itself carries only the component's index, so the parameters need
        // replication of their own.
        ReplicationUtils::AddReplication(ability, *parameters, ReplicationKind::Public);
    }
    // The confirmation system counts down only requests that have this component as well, so the
    // two are added together.
    ability.AddActivationRequestTimeout({_requestTimeout});
    ability.AddActivationRequest(
        {number, parameters != nullptr ? static_cast<std::uint32_t>(parameters->ClientIndex()) : 0});

    if (Log.IsDebugEnabled()) {
        const std::string named =
            parameters != nullptr ? Format(",request_activation_parameters={0}", parameters->RecordName()) : "";
        Log.Debug("Create ability activation request {0}",
                  Dump(_contexts, ability,
                       {Format("request_number={0},request_timeout={1}{2}", number, _requestTimeout, named)}));
    }
}

ClientActivateWithConfirmationSystem::ClientActivateWithConfirmationSystem(Contexts& contexts, const ITimeService& time)
    : _contexts(contexts), _used(contexts.server().GetGroup(ServerMatcher::Activation)),
      _requests(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::ActivationRequest, ClientMatcher::ActivationRequestTimeout))),
      _time(time) {}

// Confirmations go first, so a request that is answered in this frame is gone before its time is
// counted down and is not logged as timed out.
void ClientActivateWithConfirmationSystem::Execute() {
    for (const ServerEntity& mirror : _used) {
        if (ClientEntity* ability = FindTwin(mirror, _contexts)) {
            Confirm(mirror, *ability);
        }
    }
    for (ClientEntity& ability : _requests) {
        float& timeLeft = ability.activationRequestTimeout().value;
        timeLeft -= _time.TimeSinceLastFrameSeconds();
        // A timeout of 1 second with frames of 0.25 seconds ends on the fourth pass, when exactly
        // 0 is left.
        if (timeLeft <= 0) {
            if (Log.IsDebugEnabled()) {
                Log.Debug("Activation request was removed by timeout {0}",
                          Dump(_contexts, ability,
                               {Format("request_number={0}", ability.activationRequest().requestNumber)}));
            }
            RemoveRequest(ability);
        }
    }
}

// Compares the server's counters with those this client last acted on, which start at 0. Several
// uses between two states collapse into one mark: with 3 activations seen and 5 reported, the
// ability is marked once, with number 5.
void ClientActivateWithConfirmationSystem::Confirm(const ServerEntity& mirror, ClientEntity& ability) const {
    const ActivationComponent& counters = mirror.activation();
    auto& seen = EntityUtils::GetOrAdd<ActivationConfirmsComponent>(ability);
    const bool wasActivated = counters.activationNumber != seen.activation;
    const bool wasDeactivated = counters.deactivationNumber != seen.deactivation;
    if (!wasActivated && !wasDeactivated) {
        return;
    }
    // Storing the counters at once makes sure that the same change is not acted on again in the
    // next frame.
    seen = {counters.activationNumber, counters.deactivationNumber};
    // Either change ends the wait, so a deactivation clears the pending request too.
    RemoveRequest(ability);

    // When both happened between two states, only the later one is shown.
    if (wasActivated && (!wasDeactivated || counters.activationTime > counters.deactivationTime)) {
        // The opposite mark is removed first, so that this method leaves the ability with only one
        // of the two.
        EntityUtils::SafeRemoveComponent<DeactivatedInThisFrameComponent>(ability);
        ability.ReplaceActivatedInThisFrame({counters.activationNumber});
        if (Log.IsDebugEnabled()) {
            Log.Debug("Ability was activated {0}",
                      Dump(_contexts, ability, {Format("activation_number={0}", counters.activationNumber)}));
        }
    } else {
        // The comparison above is strict, so a tie ends here: activated at 12.5 and deactivated at
        // 12.5 shows as a deactivation.
        EntityUtils::SafeRemoveComponent<ActivatedInThisFrameComponent>(ability);
        ability.ReplaceDeactivatedInThisFrame({LastReasonOf(mirror)});
        if (Log.IsDebugEnabled()) {
            Log.Debug("Ability was deactivated {0}", Dump(_contexts, ability,
                                                          {Format("deactivation_number={0},deactivation_reason={1}",
                                                                  counters.deactivationNumber, LastReasonOf(mirror))}));
        }
    }
}

ClientDeactivateViaStateSwitchSystem::ClientDeactivateViaStateSwitchSystem(Contexts& contexts)
    : _contexts(contexts), _abilities(contexts.server().GetGroup(ServerMatcher::Ability)) {}

// Catches an ability that stopped being active without a change in its deactivation count, which
// Confirm would not notice.
void ClientDeactivateViaStateSwitchSystem::Execute() {
    if (!_contexts.client().isServerStateReceived()) {
        return;
    }
    for (ServerEntity& mirror : _abilities) {
        // The exchange stores the present state and returns the previous one. It runs for each
        // mirror, even one without a twin, so the stored state stays current. A mirror seen for
        // the first time counts as inactive before, and so gives no deactivation.
        const bool wasActive =
            std::exchange(EntityUtils::GetOrAdd<LastActiveStateComponent>(mirror).value, mirror.isActive());
        ClientEntity* ability = wasActive && !mirror.isActive() ? FindTwin(mirror, _contexts) : nullptr;
        // An existing mark is kept, since Confirm may already have reported the same end in this
        // frame.
        if (ability != nullptr && !ability->hasDeactivatedInThisFrame()) {
            ability->AddDeactivatedInThisFrame({LastReasonOf(mirror)});
        }
    }
}

ClientCallbacksAbilityActivationSystem::ClientCallbacksAbilityActivationSystem(Contexts& contexts)
    : _contexts(contexts), _activated(contexts.client().GetGroup(ClientMatcher::AllOf(
                               ClientMatcher::AbilityUseOnClientCallback, ClientMatcher::ActivatedInThisFrame))),
      _deactivated(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::AbilityStopOnClientCallback, ClientMatcher::DeactivatedInThisFrame))) {}

// All the use callbacks run before the stop callbacks, so an ability that carries both marks is
// used first and stopped after.
void ClientCallbacksAbilityActivationSystem::Execute() {
    for (ClientEntity& ability : _activated) {
        ClientEntity* character = FindLivingCharacter(ability);
        if (character == nullptr) {
            continue;
        }
        if (Log.IsDebugEnabled()) {
            Log.Debug("Call ability USE callback {0}{1}", Dump(_contexts, *character), Dump(_contexts, ability));
        }
        // A failing callback is logged and the loop goes on, so one ability's error does not keep
        // the others from being called.
        try {
            ability.abilityUseOnClientCallback().callback->Use(_contexts, *character, ability);
        } catch (const std::exception&) {
            Log.Error(std::current_exception(), "Error while call ability USE callback (character={0},ability={1})",
                      Dump(_contexts, *character), Dump(_contexts, ability));
        }
    }
    for (ClientEntity& ability : _deactivated) {
        if (ClientEntity* character = FindLivingCharacter(ability)) {
            if (Log.IsDebugEnabled()) {
                Log.Debug("Call ability DEACTIVATE callback {0}{1}", Dump(_contexts, *character),
                          Dump(_contexts, ability));
            }
            ability.abilityStopOnClientCallback().callback->StopUse(_contexts, *character, ability);
        }
    }
}

// Gives null both when the parent has no client entity and when it is dead, and the callbacks are
// skipped in either case.
ClientEntity* ClientCallbacksAbilityActivationSystem::FindLivingCharacter(const ClientEntity& ability) const {
    ClientEntity* character = _contexts.client().FindEntity(ability.parent().Value);
    return character != nullptr && !character->hasDead() ? character : nullptr;
}

ActiveAbilityViewSystem::ActiveAbilityViewSystem(Contexts& contexts)
    : _contexts(contexts), _abilities(contexts.server().GetGroup(ServerMatcher::Ability)) {}

void ActiveAbilityViewSystem::Execute() {
    for (const ServerEntity& mirror : _abilities) {
        const ClientEntity* ability = FindTwin(mirror, _contexts);
        IViewController* view = ability != nullptr ? ViewControllerCompanion::FindView(*ability) : nullptr;
        // Only a difference leads to a call, so SetActive is not repeated in each frame. An
        // ability without a twin or a view is passed over.
        if (view != nullptr && view->IsActive() != mirror.isActive()) {
            view->SetActive(mirror.isActive());
        }
    }
}

ClientCleanupJustActivatedFlagSystem::ClientCleanupJustActivatedFlagSystem(Contexts& contexts)
    : _marked(contexts.client().GetGroup(
          ClientMatcher::AnyOf(ClientMatcher::ActivatedInThisFrame, ClientMatcher::DeactivatedInThisFrame))) {}

// The group takes abilities with either mark, so one of the two may be absent; the safe removal
// allows for that. A mark left in place would make its callback run again in the next frame.
void ClientCleanupJustActivatedFlagSystem::Cleanup() {
    for (ClientEntity& ability : _marked) {
        EntityUtils::SafeRemoveComponent<ActivatedInThisFrameComponent>(ability);
        EntityUtils::SafeRemoveComponent<DeactivatedInThisFrameComponent>(ability);
    }
}

} // namespace Qel::Lumo::Shared
