#pragma once

#include <vector>

#include "ecs_world/reactive_system.h"
#include "platform/scene/ref.h"
#include "shared/simulation/spawn_system.h"

namespace Qel::Lumo::Shared {

/// Builds an ability from a blueprint of the robot's template, unless the configuration has filled that slot already.
class InitCharacterAbilityBase : public InitPartOfCharacterBase {
protected:
    InitCharacterAbilityBase(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                             IEntityIdentityFactory& idFactory, PartPredicate partPredicate)
        : InitPartOfCharacterBase(contexts, gameConfig, std::move(partPredicate)), _idFactory(idFactory) {}

    /// Adds the kind's settings to an ability that has its id, slot and cooldown rule.
    virtual void InitAbility(Contexts& /*contexts*/, ServerEntity& /*character*/, ServerEntity& /*ability*/,
                             const ClientEntity& /*blueprint*/) {}

    IEntityIdentityFactory& IdFactory() const { return _idFactory; }

private:
    void CreatePart(Contexts& contexts, ServerEntity& character, const ClientEntity& blueprint) final;

    IEntityIdentityFactory& _idFactory;
};

/// Builds the abilities of which the server knows nothing but the cooldown.
class InitClientOnlyBehaveAbilitiesSystem final : public InitCharacterAbilityBase {
public:
    InitClientOnlyBehaveAbilitiesSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                        IEntityIdentityFactory& idFactory);
};

/// Asks this client to finish each ability of the kind that reaches it from a template, with a request entity that
/// `makeRequest` fills. `legacyOnly` leaves out the abilities that a factory builds, which carry a kind code.
class ClientScheduleTemplateAbilityInitSystem : public ReactiveSystem<ServerEntity> {
protected:
    using Has = bool (ServerEntity::*)() const;
    using MakeRequest = void (*)(ClientEntity& request, RukEntityId abilityId);

    ClientScheduleTemplateAbilityInitSystem(Contexts& contexts, const TriggerOnEvent<ServerEntity>& trigger, Has has,
                                            MakeRequest makeRequest, bool legacyOnly);

private:
    bool Filter(const ServerEntity& mirror) const override;
    void React(EntityBatch<ServerEntity> mirrors) override;

    ClientContext& _client;
    Has _has;
    MakeRequest _makeRequest;
    bool _legacyOnly;
};

/// Takes those requests: each waits until the client has built its ability, and then `Complete` finishes it.
class ClientTemplateAbilityInitSystem : public IExecuteSystem {
public:
    void Execute() final;

protected:
    using AbilityIdOf = RukEntityId (*)(const ClientEntity& request);

    ClientTemplateAbilityInitSystem(Contexts& contexts, const Matcher<ClientEntity>& requests, AbilityIdOf abilityIdOf);

    /// `mirror` is null once the server has dropped the ability.
    virtual void Complete(ClientEntity& ability, const ServerEntity* mirror) = 0;

    Contexts& _contexts;

private:
    Group<ClientEntity>& _requests;
    AbilityIdOf _abilityIdOf;
    std::vector<Ref<ClientEntity>> _handled;
};

} // namespace Qel::Lumo::Shared
