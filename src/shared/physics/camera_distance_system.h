#pragma once

#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"

namespace Qel::Lumo::Shared {

class ITimeService;

/// Ranks the robots by their distance to the camera, for those that show less detail far away.
class CharacterOrderedDistanceToCameraSystem final : public IExecuteSystem {
public:
    static constexpr float TimeBetweenUpdates = 1;

    CharacterOrderedDistanceToCameraSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    ClientContext& _client;
    const ITimeService& _time;
    Group<ClientEntity>& _characters;
    std::vector<ClientEntity*> _ordered;
    float _timer = TimeBetweenUpdates;
};

} // namespace Qel::Lumo::Shared
