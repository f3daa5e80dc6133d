/*
 * Draws a marker as a tinted image and label, and creates and destroys such markers from a
 * template. The manager hands them out by interface and takes them back the same way, so both ends
 * rely on the concrete type being VisibilityMarkerUI.
 */
#include "client/battle/hud/window/visibility_markers.h"

#include "platform/assets/asset_fields.h"
#include "platform/assets/assets.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/rect_transform.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Client {

void VisibilityMarkerUI::Describe(Fields& fields) {
    fields("unionColor", _unionColor);
    fields("enemyColor", _enemyColor);
    fields.Required("image", _image);
    fields.Required("name", _name);
}

void VisibilityMarkerUI::Move(Vector3 screenPosition) {
    // A point behind the camera would be mirrored into view.
    constexpr Vector2 Parked{0, 1000};
    auto& element = Object().Get<RectTransform>();
    // A negative depth parks the marker at a fixed spot; otherwise the point is converted to the
    // parent's space, in which the anchored position is set.
    element.SetAnchoredPosition(screenPosition.z < 0 ? Parked
                                                     : element.ParentElement()->ScreenToLocal(screenPosition.XY()));
}

void VisibilityMarkerUI::SetUnion(Union relation) {
    // The relation's number is the index: 0 gives grey, 1 `_unionColor` and 2 `_enemyColor`.
    // Reordering the enum or this array would swap the colours.
    const Color color =
        At(std::array{Color{0.5F, 0.5F, 0.5F, 1}, _unionColor, _enemyColor}, static_cast<int>(relation));
    _image->SetColor(color);
    _name->SetColor(color);
}

void VisibilityMarkerManager::Describe(Fields& fields) {
    fields.Required("markerTemplate", _markerTemplate);
}

IVisibilityMarkerUI& VisibilityMarkerManager::CreateMarker() const {
    return World().Get<Assets>().Instantiate(_markerTemplate.path, &Object()).Get<VisibilityMarkerUI>();
}

void VisibilityMarkerManager::RemoveVisibilityMarker(IVisibilityMarkerUI& marker) const {
    // The cast throws for any other implementation of the interface. The marker's whole object is
    // destroyed, so the caller must drop its reference.
    dynamic_cast<VisibilityMarkerUI&>(marker).Object().Destroy();
}

} // namespace Qel::Lumo::Client
