#pragma once

#include "client/scene/camera_attributes.h"
#include "platform/assets/content_types.h"
#include "shared/camera/camera_components.h"
#include "shared/namespaces.h"

namespace Qel::Lumo {

namespace Client {

/// How the camera watches one kind of robot. Lengths are metres.
struct WatchCharacterCameraSettings final : ContentRecord {
    float cameraDistance = -12;
    float defaultVerticalPosition = 0.65F; ///< The height to start at, as a share of `verticalHeight`.
    float fov = 40;
    float lookAtAdditionalDistance = 10;
    float lookAtAdditionalYHigh = 1;
    float lookAtHighScrolling = -2;
    float verticalHeight = 10;
    float verticalOffset = 1;

    /// The values as the camera's attributes, each with its base twin.
    std::vector<FloatAttribute> Attributes() const;

    void Describe(Fields& fields) override;
};

/// A camera shake as a settings asset.
struct TweenPositionShakeConfig final : ContentRecord {
    TweenPositionShakeData data;

    void Describe(Fields& fields) override;
};

} // namespace Client

namespace Shared {

/// What the camera needs of the view that it follows.
class ICameraTargetView {
public:
    virtual ~ICameraTargetView() = default;
    virtual SceneObject& CameraPivot() const = 0;
    virtual const Client::WatchCharacterCameraSettings& WatchSettings() const = 0;
};

void DescribeValue(Fields& fields, TweenPositionShakeData& shake);

} // namespace Shared

} // namespace Qel::Lumo
