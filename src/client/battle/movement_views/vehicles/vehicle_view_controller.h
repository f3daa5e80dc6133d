#pragma once

#include "client/battle/movement_views/character_view_controller.h"

namespace Qel::Lumo::Client {

/// What counts as a wall for the vehicle on the same object.
class VehicleSettings final : public SceneComponent {
public:
    float checkWallsDistance = 2;
    int checkWallsIntermediatePoints = 2; ///< Probes between the two wheels of a side.
    float maxSlope = 45;

    void Describe(Fields& fields) override;
};

/// Feels for walls from the sides of a vehicle, whose corners reach beyond its character controller.
class VehicleViewController final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    bool IsNearTheWall(Vector3 displacement, const VehicleSettings& settings) const;

private:
    Ref<SceneObject> _frontLeftWheel;
    Ref<SceneObject> _frontRightWheel;
    Ref<SceneObject> _backLeftWheel;
    Ref<SceneObject> _backRightWheel;
};

/// The view of a robot on wheels. A player's stops short of walls; a bot's keeps to the navigation mesh anyway.
class VehicleEcsBridge final : public CharacterViewControllerBase {
public:
    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    Vector3 MoveTo(Vector3 newPosition) override;

private:
    Ref<VehicleViewController> _controller;
    Ref<VehicleSettings> _settings;
    bool _isBot = false;
};

} // namespace Qel::Lumo::Client
