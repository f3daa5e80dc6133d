#pragma once

namespace Qel::Platform {
class Camera;
}

namespace Qel::Lumo::Shared {

/// The battle camera.
class ICamera {
public:
    virtual ~ICamera() = default;

    /// What the battle is seen through.
    virtual Platform::Camera& Camera() const = 0;
    /// Lets go of the robot: the player flies the camera.
    virtual void ToFreeCameraState() = 0;
};

}
