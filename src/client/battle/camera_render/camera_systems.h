#pragma once

#include "ecs_world/client_entity.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "platform/assets/content_types.h"
#include "shared/input/input_events.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
class ITimeService;
}

namespace Qel::Lumo::Client {

class CameraManager;
class ManagerPlayerSettings;

/// Degrees of turn, and metres of height, for one unit of look input.
struct DefaultCameraSettings final : ContentRecord {
    float sensitivityHorizontal = 3;
    float sensitivityVertical = 0.25F;

    void Describe(Fields& fields) override;
};

/// Steps the camera once everything that it looks at has moved.
class CameraSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    CameraSystem(CameraManager& cameraManager, const ITimeService& time, const ManagerPlayerSettings& playerSettings,
                 InputConfig inputConfig)
        : _cameraManager(cameraManager), _time(time), _playerSettings(playerSettings), _inputConfig(inputConfig) {}

    void Initialize() override;
    void Execute() override;

private:
    CameraManager& _cameraManager;
    const ITimeService& _time;
    const ManagerPlayerSettings& _playerSettings;
    InputConfig _inputConfig;
};

/// Moves the camera to a robot that asks for it, and makes it that robot's sight.
class AttachCameraSystem final : public ReactiveSystem<ClientEntity> {
public:
    explicit AttachCameraSystem(Contexts& contexts);

private:
    bool Filter(const ClientEntity& entity) const override;
    void React(EntityBatch<ClientEntity> entities) override;
    bool IsUnderAiControl(const ClientEntity& entity) const;

    Contexts& _contexts;
};

/// Turns area impulses into shakes: the nearer the camera, the stronger and longer.
class WatchImpulseCameraSystem final : public IExecuteSystem {
public:
    explicit WatchImpulseCameraSystem(Contexts& contexts);
    void Execute() override;

private:
    ClientContext& _client;
    Group<EventsEntity>& _impulses;
};

/// Hands each shot to its weapon's view, which may shake the camera.
class ShootHandleWeaponSystem final : public IExecuteSystem {
public:
    explicit ShootHandleWeaponSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<EventsEntity>& _shots;
};

} // namespace Qel::Lumo::Client
