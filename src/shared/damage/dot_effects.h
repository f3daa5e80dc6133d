#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"
#include "shared/combat/damage_types.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

// Damage over time: a robot or a weapon whose template has it makes its victims go on taking damage for a while.

namespace Qel::Lumo::Shared {

/// What a trigger does when its source has dealt damage.
class IDotEffectActivator {
public:
    virtual ~IDotEffectActivator() = default;

    virtual void ActivateDotEffect(Contexts& contexts, RukEntityId sourceId, RukEntityId victimId,
                                   const DotEffectSettings& settings) = 0;
};

/// Keeps one effect for each source and victim: further damage only renews it. A shield counts as what it protects.
class UniqueSourceDotEffectActivator final : public IDotEffectActivator {
public:
    explicit UniqueSourceDotEffectActivator(IEntityIdentityFactory& ids) : _ids(ids) {}

    void ActivateDotEffect(Contexts& contexts, RukEntityId sourceId, RukEntityId victimId,
                           const DotEffectSettings& settings) override;

private:
    IEntityIdentityFactory& _ids;
};

/// Gives a trigger to each new robot and weapon that has such an effect.
class ServerCreateDotEffectSourcesSystem final : public ReactiveSystem<ServerEntity> {
public:
    ServerCreateDotEffectSourcesSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                       IEntityIdentityFactory& ids);

private:
    bool Filter(const ServerEntity& entity) const override { return entity.hasCharacter() || entity.hasWeapon(); }
    void React(EntityBatch<ServerEntity> entities) override;
    const ClientEntity* FindDescription(const ServerEntity& source) const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    IEntityIdentityFactory& _ids;
};

/// Fires the triggers whose sources, or their children, have dealt damage of the right kind in this frame.
class ServerDotEffectOnDamageTriggerSystem final : public IExecuteSystem {
public:
    explicit ServerDotEffectOnDamageTriggerSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _triggers;
    Group<EventsEntity>& _damageEvents;
};

/// Deals the ticks that are due.
class ServerDotEffectDoDamageSystem final : public IExecuteSystem {
public:
    explicit ServerDotEffectDoDamageSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _ticking;
};

} // namespace Qel::Lumo::Shared
