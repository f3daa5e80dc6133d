/*
 * Binds the camera's watch and shake settings to their authored field names, and turns the watch
 * settings into the attribute list that a camera starts from.
 */
#include "client/scene/camera_target.h"

#include "base/fields.h"

namespace Qel::Lumo {

void Client::WatchCharacterCameraSettings::Describe(Fields& fields) {
    fields("cameraDistance", cameraDistance);
    fields("defaultVerticalPosition", defaultVerticalPosition);
    fields("fov", fov);
    fields("lookAtAdditionalDistance", lookAtAdditionalDistance);
    fields("lookAtAdditionalYHigh", lookAtAdditionalYHigh);
    fields("lookAtHighScrolling", lookAtHighScrolling);
    fields("verticalHeight", verticalHeight);
    fields("verticalOffset", verticalOffset);
}

// A value and its base twin start out equal. An influence can then move `CameraDistance` away from
// -12 and later find the way back in `BaseCameraDistance`. `Fov` has no twin, and
// `defaultVerticalPosition` is left out because it is no attribute.
std::vector<Client::FloatAttribute> Client::WatchCharacterCameraSettings::Attributes() const {
    using namespace CameraConstants::Attributes;
    return {
        {VerticalHeight, verticalHeight},
        {BaseVerticalHeight, verticalHeight},
        {BaseVerticalOffset, verticalOffset},
        {VerticalOffset, verticalOffset},
        {BaseLookAtAdditionalDistance, lookAtAdditionalDistance},
        {LookAtAdditionalDistance, lookAtAdditionalDistance},
        {BaseLookAtAdditionalYHigh, lookAtAdditionalYHigh},
        {LookAtAdditionalYHigh, lookAtAdditionalYHigh},
        {BaseCameraDistance, cameraDistance},
        {CameraDistance, cameraDistance},
        {BaseLookAtHighScrolling, lookAtHighScrolling},
        {LookAtHighScrolling, lookAtHighScrolling},
        {Fov, fov},
    };
}

void Client::TweenPositionShakeConfig::Describe(Fields& fields) {
    fields("data", data);
}

// Wraps the values in a record of their own, so a shake can nest under one field, as it does under
// `data` in `TweenPositionShakeConfig`. `BeginRecord` and `EndRecord` must stay paired.
void Shared::DescribeValue(Fields& fields, TweenPositionShakeData& shake) {
    fields.BeginRecord();
    fields("strength", shake.strength);
    fields("randomness", shake.randomness);
    fields("vibrato", shake.vibrato);
    fields("snapping", shake.snapping);
    fields("fadeOut", shake.fadeOut);
    fields("duration", shake.duration);
    fields.EndRecord();
}

} // namespace Qel::Lumo
