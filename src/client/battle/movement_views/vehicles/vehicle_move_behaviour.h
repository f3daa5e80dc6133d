#pragma once

#include "client/battle/movement_views/body_move_behaviour.h"

namespace Qel::Lumo::Client {

/// Driving. The vehicle goes where the stick points at once, and its hull turns after, nose or tail first.
class VehicleMoveBehaviour final : public BodyMoveBehaviour {
public:
    VehicleMoveBehaviour() : BodyMoveBehaviour(SpeedSettings::Of(100, 10), SpeedSettings::Of(50, 5), 45) {}

    void Describe(Fields& fields) override;
    void Prepare(const Model::LumoGameConfig& config, const Engine::BlueprintId& sourceId,
                 ClientEntity& entity) override;

private:
    void Steer(ClientEntity& entity, Vector2 stick, float deltaTime) override;
    void Accelerate(ClientEntity& entity, Vector3 direction) const;

    bool DrivesInReverse(Vector2 stick, Vector3 direction) const;
    void TurnHull(Vector2 stick, Vector3 direction, float deltaTime);

    SpeedSettings _side = SpeedSettings::Of(75, 7);
    float _bodyReverseSideAngle = 45; ///< The reverse cone while the stick is pushed far sideways.
};

}
