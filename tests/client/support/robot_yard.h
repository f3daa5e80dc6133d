#pragma once

#include <gtest/gtest.h>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/systems.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene_world.h"
#include "platform/support/content_sandbox.h"
#include "shared/netcode/connection_quality.h"
#include "shared/services/time_service.h"
#include "shared/views/view_controller.h"
#include "support/log_guard.h"

namespace Qel::Testing {

/// Robots on a piece of ground, under the physics and the processes of a client's frame, with no room behind them.
class RobotYard : public testing::Test, private Lumo::Shared::IGameConnectionQualityService {
protected:
    using ClientEntity = Lumo::Shared::ClientEntity;
    static constexpr float FrameSeconds = 1.0F / 60;

    RobotYard();

    /// Adds objects, given as the children of a template, and binds the lifts and conveyors among them.
    Platform::SceneObject& Build(const std::string& children);
    /// A robot of the local player that looks along +z. `path` is its template, if that is not the shipped one.
    ClientEntity& Spawn(const std::string& id, Platform::Vector3 position, const std::string& path = {});
    void Remove(ClientEntity& robot);

    static Platform::SceneObject& BodyOf(const ClientEntity& robot);
    static Platform::SceneObject& PartOf(const ClientEntity& robot, std::string_view path);
    static void Push(ClientEntity& robot, Platform::Vector2 stick);
    void Run(float seconds, const std::function<void()>& afterEachFrame = {});

    LogGuard log;
    ContentSandbox content;
    Platform::SceneWorld world;
    Platform::Assets& assets;
    Lumo::Shared::Contexts contexts;

private:
    bool IsSimulationConnection() const override { return true; }
    Lumo::Shared::ConnectionQualityType Quality() const override { return Lumo::Shared::ConnectionQualityType::High; }
    Maybe<float> FindMetric(Lumo::Shared::ConnectionQualityMetric) const override { return {}; }

    ClientEntity& CreateEntity();

    Lumo::Shared::TimeService _time;
    std::vector<std::shared_ptr<Lumo::Shared::IExecuteSystem>> _systems;
    int _lastId = 0;
};

} // namespace Qel::Testing
