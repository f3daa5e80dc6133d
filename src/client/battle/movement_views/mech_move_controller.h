#pragma once

#include "client/battle/movement_views/body_move_behaviour.h"

namespace Qel::Lumo::Client {

/// Walking. The robot only ever moves along its body, and turns or backs up to follow the stick.
class MechMoveController final : public BodyMoveBehaviour {
public:
    MechMoveController()
        : BodyMoveBehaviour({.forward = SpeedSettings::Of(5, 10), .reverse = SpeedSettings::Of(5, 10)}, 200) {}

    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;

private:
    void ReadAttributes(const CharacterAttributes& attributes) override;
    void Steer(ClientEntity& entity, Vector2 stick, float deltaTime) override;
    void UpdateMoveDirection(ClientEntity& entity, Vector2 moveStick, float deltaTime);
    void UpdateAcceleration(ClientEntity& entity, Vector2 moveStick) const;
    Vector3 Heading() const;

    bool _useStickInTurnSpeed = false; ///< Turns the faster, the further the stick is pushed sideways.
    bool _isEnableReverse = false;
    bool _isReverse = false;
};

} // namespace Qel::Lumo::Client
