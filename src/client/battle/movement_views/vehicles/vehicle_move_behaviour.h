#pragma once

#include "client/battle/movement_views/body_move_behaviour.h"

namespace Qel::Lumo::Client {

/// Driving. The vehicle goes where the stick points at once, and its hull turns after, nose or tail first.
class VehicleMoveBehaviour final : public BodyMoveBehaviour {
public:
    VehicleMoveBehaviour() : BodyMoveBehaviour({}, 45) {}

    void Describe(Fields& fields) override;

private:
    void ReadAttributes(const CharacterAttributes& attributes) override;
    void Steer(ClientEntity& entity, Vector2 stick, float deltaTime) override;

    bool DrivesInReverse(Vector2 stick, Vector3 direction) const;
    void TurnHull(Vector2 stick, Vector3 direction, float deltaTime);

    float _bodyReverseSideAngle = 45; ///< The reverse cone while the stick is pushed far sideways.
};

} // namespace Qel::Lumo::Client
