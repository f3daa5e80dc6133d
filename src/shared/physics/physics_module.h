#pragma once

#include <memory>
#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {

class ClientInterpolationManager;
class ExecutionPipeline;
class IGameConnectionQualityService;
struct ClientGameBuilder;

namespace PhysicsSystemsModule {

/// Appends the physics block of the client's frame. It has no step of its own: it runs once a frame, for the frame's
/// time.
void Init(ExecutionPipeline& pipeline, const ClientGameBuilder& gameBuilder, Contexts& contexts,
          const ITimeService& time, const IGameConnectionQualityService& connectionQuality,
          const ClientInterpolationManager& interpolationManager, float maxExtrapolationTime);

} // namespace PhysicsSystemsModule

/// Runs systems on the scene's fixed step, for a scene that wants that in place of the frame.
class PhysicsTickEngineCallback final : public SceneComponent {
public:
    std::vector<std::shared_ptr<IExecuteSystem>> systems;

    /// Returns the clock to build those systems with: the game's, but with the length of the fixed step.
    const ITimeService& SetTimeService(const ITimeService& gameTime);

private:
    void OnFixedUpdate() override;

    const ITimeService* _gameTime = nullptr;
    TimeService _physicsTime;
};

} // namespace Qel::Lumo::Shared
