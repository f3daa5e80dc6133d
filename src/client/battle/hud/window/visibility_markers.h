#pragma once

#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_component.h"
#include "platform/ui/label.h"
#include "shared/targeting/visibility.h"

namespace Qel::Lumo::Client {

/// Marks a revealed entity on the screen, in the colour of its side.
class VisibilityMarkerUI final : public SceneComponent, public IVisibilityMarkerUI {
public:
    void Describe(Fields& fields) override;

    void Move(Vector3 screenPosition) override;
    void SetUnion(Union relation) override;
    void SetName(const std::string& name) override { _name->SetText(name); }

private:
    Color _unionColor = Color::Blue;
    Color _enemyColor = Color::Red;
    Ref<Graphic> _image;
    Ref<Label> _name;
};

/// Keeps such markers under its element, which fills the screen.
class VisibilityMarkerManager final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    IVisibilityMarkerUI& CreateMarker() const;
    void RemoveVisibilityMarker(IVisibilityMarkerUI& marker) const;

private:
    AssetPath _markerTemplate;
};

} // namespace Qel::Lumo::Client
