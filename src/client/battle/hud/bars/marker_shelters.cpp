#include "client/battle/hud/bars/marker_shelters.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/scene/scene_world.h"
#include "platform/ui/canvas.h"

namespace Qel::Lumo::Client {

void MarkerShelters::Add(SceneObject& element) {
    _shelters.push_back({.element = &element});
}

void MarkerShelters::Remove(SceneObject& element) {
    std::erase_if(_shelters, [&](const Shelter& shelter) { return shelter.element == &element; });
}

void MarkerShelters::FindParts(Shelter& shelter) {
    const std::uint64_t stamp = RectTransform::StructureStamp();
    if (shelter.found && shelter.structureStamp == stamp &&
        std::ranges::all_of(shelter.parts, [](const Part& part) { return part.rect.IsAlive(); })) {
        return;
    }
    shelter.parts.clear();
    for (RectTransform* rect : shelter.element->FindAllInChildren<RectTransform>()) {
        shelter.parts.push_back({.rect = rect});
    }
    shelter.structureStamp = stamp;
    shelter.found = true;
}

void MarkerShelters::Measure(Part& part) {
    const RectTransform& rect = *part.rect;
    const Pose& pose = rect.Object().WorldPose();
    const Vector2 size = rect.Size();
    const Vector2 pivot = rect.Pivot();
    // To the bit, since the corners are worked out from nothing else.
    const auto same = [](const auto& one, const auto& other) { return std::memcmp(&one, &other, sizeof(one)) == 0; };
    if (part.measured && same(part.pose, pose) && same(part.size, size) && same(part.pivot, pivot)) {
        return;
    }
    // The canvas is laid out in pixels, so its world is the screen.
    constexpr float Far = std::numeric_limits<float>::max();
    Vector2 min{Far, Far};
    Vector2 max{-Far, -Far};
    for (const Vector3 corner : rect.WorldCorners()) {
        min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
        max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
    }
    part = {.rect = part.rect, .pose = pose, .size = size, .pivot = pivot, .min = min, .max = max, .measured = true};
}

bool MarkerShelters::IsSeen(const SceneObject& element) {
    for (const SceneObject* object = &element; object != nullptr; object = object->Parent()) {
        if (const CanvasGroup* group = object->Find<CanvasGroup>(); group != nullptr && group->Alpha() == 0) {
            return false;
        }
    }
    return true;
}

const std::vector<Rect>& MarkerShelters::Areas() {
    std::vector<Rect>& areas = _areas;
    areas.clear();
    for (Shelter& shelter : _shelters) {
        if (!IsSeen(*shelter.element)) {
            continue;
        }
        FindParts(shelter);
        // Words may hang out of their element.
        constexpr float Far = std::numeric_limits<float>::max();
        Vector2 min{Far, Far};
        Vector2 max{-Far, -Far};
        for (Part& part : shelter.parts) {
            Measure(part);
            min = {std::min(min.x, part.min.x), std::min(min.y, part.min.y)};
            max = {std::max(max.x, part.max.x), std::max(max.y, part.max.y)};
        }
        // A column with nothing in it shelters nothing.
        if (min.x < max.x && min.y < max.y) {
            areas.push_back(Rect::FromMinMax(min, max));
        }
    }
    return areas;
}

void MarkerShelter::OnEnabled() {
    World().Get<MarkerShelters>().Add(Object());
}

void MarkerShelter::OnDisabled() {
    World().Get<MarkerShelters>().Remove(Object());
}

std::vector<Vector3> SpreadMarkers(std::span<const Vector3> points, const MarkerLayout& layout,
                                   std::span<const Rect> shelters) {
    const auto [footprint, below, gap, width] = layout;
    const auto area = [&](Vector3 point) {
        return Rect{point.x - footprint.x / 2, point.y - below, footprint.x, footprint.y};
    };
    // Each step moves a marker clear of one thing; a crowd under a shelter ends well within this.
    constexpr int MostSteps = 64;
    std::vector<Vector3> placed;
    for (Vector3 point : points) {
        if (point.x >= 0 && point.x <= width) {
            point.x = std::clamp(point.x, footprint.x / 2, std::max(width - footprint.x / 2, footprint.x / 2));
        }
        bool goesDown = false;
        for (int step = 0; step < MostSteps; ++step) {
            bool moved = false;
            for (const Vector3 other : placed) {
                if (area(point).Overlaps(area(other))) {
                    point.y = goesDown ? other.y - footprint.y - gap : other.y + footprint.y + gap;
                    moved = true;
                }
            }
            for (const Rect& shelter : shelters) {
                if (area(point).Overlaps(shelter)) {
                    point.y = shelter.Min().y - (footprint.y - below) - gap;
                    goesDown = moved = true;
                }
            }
            if (!moved) {
                break;
            }
        }
        placed.push_back(point);
    }
    return placed;
}

} // namespace Qel::Lumo::Client
