#pragma once

#include "shared/physics/move_behaviour_parts.h"

namespace Qel::Lumo::Client {

/// What the walking and the driving behaviour have in common: a body that turns into the direction of travel, steered
/// relative to the sight.
class BodyMoveBehaviour : public GroundMoveBehaviour {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void Execute(Contexts& contexts, ClientEntity& entity, const InputComponent& input, float deltaTime) final;

protected:
    using GroundMoveBehaviour::GroundMoveBehaviour;

    void ReadAttributes(const CharacterAttributes& attributes) override;

    /// The yaw that the stick is relative to.
    float ViewAngle(const ClientEntity& entity) const;
    /// Degrees a second.
    float TurnRate(Vector2 stick) const {
        return stick.y == 0 && _turnSpeedInPlace > 0 ? _turnSpeedInPlace : _turnSpeed;
    }

    float _turnSpeedInPlace = 45;
    float _bodyReverseAngle = 45; ///< Half the width of the cone behind the body into which it backs.
    bool _useBodyDirection = false;
    Vector2 _inputThreshold;
};

bool IsOwnedByBot(const Contexts& contexts, const ClientEntity& entity);

} // namespace Qel::Lumo::Client
