#pragma once

#include <optional>
#include <vector>

#include "platform/ui/painter.h"
#include "platform/ui/ui_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The picture of the loaded map: its fixed colliders seen from above, lighter the higher they reach. The world's
/// origin is at the element's pivot, and +z is up.
class FloorPlan final : public UiComponent {
public:
    void Describe(Fields& fields) override;
    void Draw(Painter& painter) override;

private:
    struct Footprint {
        std::vector<Vector2> outline;
        Rect bounds;
        Paint paint;
        float top = 0;
    };

    void Survey();
    Footprint Trace(const std::vector<Vector3>& corners) const;
    Vector2 Project(Vector3 point) const { return Vector2{point.x, point.z} * _unitsPerMetre; }
    Color ColorAt(float height) const;

    float _unitsPerMetre = 4;
    Color _ground = Color::Black;
    Color _low = Color::White;
    Color _high = Color::White;
    float _highFrom = 10; ///< Metres. Whatever hangs above this is left out.
    /// From the lowest to the highest. Made when it is first drawn.
    std::optional<std::vector<Footprint>> _footprints;
};

} // namespace Qel::Lumo::Client
