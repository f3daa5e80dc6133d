#pragma once

#include <span>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/scene/scene_component.h"
#include "platform/ui/rect_transform.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// The parts of the HUD whose words the markers over robots must not cover, such as the contest zone's panel below
/// the top panel: markers are laid out below them.
class MarkerShelters {
public:
    void Add(SceneObject& element);
    void Remove(SceneObject& element);
    /// The rectangles of the shown ones with all that they show, in pixels from the bottom left; good until asked
    /// again. One that a canvas group has faded out wholly is not shown, nor one of no size.
    const std::vector<Rect>& Areas();

private:
    /// A rectangle with the bounds of its corners, kept with the size and pivot that they were worked out from and
    /// its object's count of placements: while that stays, so does the pose, which is then not read at all. The object
    /// is the rectangle's own, kept so as not to read the rectangle's line of it.
    struct Part {
        Ref<RectTransform> rect;
        const SceneObject* object = nullptr;
        Vector2 size;
        Vector2 pivot;
        std::uint32_t placements = 0;
        bool measured = false;
        Vector2 min;
        Vector2 max;
    };
    /// An element with the rectangles within it, found again once the structure of some UI has changed or one of
    /// them is gone (as its measuring finds): they are asked for in every frame, and seldom change.
    struct Shelter {
        SceneObject* element = nullptr;
        std::vector<Part> parts;
        std::vector<Part> known; ///< The parts found before, while they are found again.
        std::uint64_t structureStamp = 0;
        bool found = false;
    };

    static bool IsSeen(const SceneObject& element);
    /// Keeps the parts found while the structure of the UI stays, unless asked `again`.
    static void FindParts(Shelter& shelter, bool again);
    /// Works out the part's bounds again only if its pose may have changed, or its size or pivot in the least; false
    /// if it is gone.
    static bool Measure(Part& part);
    /// The bounds of all the shelter's parts; false if one of them is gone.
    static bool Bound(Shelter& shelter, Vector2& min, Vector2& max);

    std::vector<Shelter> _shelters;
    std::vector<Rect> _areas;
};

/// Keeps the markers out of its element and the shown parts of it while it is shown.
class MarkerShelter final : public SceneComponent {
    void OnEnabled() override;
    void OnDisabled() override;
};

/// How markers are laid out: each is `footprint` large and reaches `below` under its point, on a screen `width`
/// pixels wide, with `gap` between one and the next.
struct MarkerLayout {
    Vector2 footprint;
    float below = 0;
    float gap = 0;
    float width = 0;
};

/// Where markers at these screen points go, in the order given, nearest first, into `placed` (emptied first, kept
/// by the caller from frame to frame): one whose point is on the screen is moved in from its side edges so that it
/// is not cut; the nearest keeps its height, and a further one goes up above a nearer one that it would cover, or down
/// below a shelter; once below a shelter, it goes on down.
void SpreadMarkers(std::span<const Vector3> points, const MarkerLayout& layout, std::span<const Rect> shelters,
                   std::vector<Vector3>& placed);

} // namespace Qel::Lumo::Client
