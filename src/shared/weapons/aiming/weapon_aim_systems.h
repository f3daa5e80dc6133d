#pragma once

#include "ecs_world/client_entity.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"

namespace Qel::Lumo::Shared {

class IAimSettings;
class ITimeService;
class IWeaponViewController;

/// Turns the view of each weapon towards what the weapon aims at.
class WeaponAimSystem final : public IExecuteSystem {
public:
    WeaponAimSystem(Contexts& contexts, const ITimeService& time, const IAimSettings& aimSettings);
    void Execute() override;

private:
    ClientContext& _client;
    const ITimeService& _time;
    const IAimSettings& _aimSettings;
    Group<ClientEntity>& _weapons;
};

/// Hands the aim settings to each mount device that a view announces.
class WeaponMountDeviceInitSystem final : public ReactiveSystem<ClientEntity> {
public:
    WeaponMountDeviceInitSystem(Contexts& contexts, const IAimSettings& aimSettings);

private:
    bool Filter(const ClientEntity& entity) const override;
    void React(EntityBatch<ClientEntity> entities) override;

    const IAimSettings& _aimSettings;
};

} // namespace Qel::Lumo::Shared
