#pragma once

namespace Qel::Lumo::Shared {

/// The local player may act. The other roles end with it.
struct PlayerControlRoleComponent {};

/// The local player controls a robot.
struct ControlledCharacterStateRoleComponent {};

/// The local player flies the free camera.
struct FreeCameraStateRoleComponent {};

/// The local player has a robot to choose.
struct SelectSpawnCharacterStateRoleComponent {};

/// The local player has no robot left.
struct NotAvailableCharactersStateRoleComponent {};

/// The local player has taken control of a robot.
struct ControlledCharacterStateRoleEnterComponent {};

/// The local player has lost control of the robot.
struct ControlledCharacterStateRoleExitComponent {};

/// The choice of a robot has begun.
struct SelectSpawnCharacterStateRoleEnterComponent {};

/// The choice of a robot is over.
struct SelectSpawnCharacterStateRoleExitComponent {};

/// The local player has run out of robots.
struct NotAvailableCharactersStateRoleEnterComponent {};

/// The local player is no longer out of robots.
struct NotAvailableCharactersStateRoleExitComponent {};

} // namespace Qel::Lumo::Shared
