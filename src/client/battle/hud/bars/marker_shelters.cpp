#include "client/battle/hud/bars/marker_shelters.h"

#include <algorithm>
#include <limits>

#include "platform/scene/scene_world.h"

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
        std::ranges::all_of(shelter.parts, &Ref<RectTransform>::IsAlive)) {
        return;
    }
    shelter.parts.clear();
    for (RectTransform* part : shelter.element->FindAllInChildren<RectTransform>()) {
        shelter.parts.emplace_back(part);
    }
    shelter.structureStamp = stamp;
    shelter.found = true;
}

std::vector<Rect> MarkerShelters::Areas() {
    std::vector<Rect> areas;
    for (Shelter& shelter : _shelters) {
        FindParts(shelter);
        // The canvas is laid out in pixels, so its world is the screen. Words may hang out of their element.
        constexpr float Far = std::numeric_limits<float>::max();
        Vector2 min{Far, Far};
        Vector2 max{-Far, -Far};
        for (const Ref<RectTransform>& part : shelter.parts) {
            for (const Vector3 corner : part->WorldCorners()) {
                min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
                max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
            }
        }
        areas.push_back(Rect::FromMinMax(min, max));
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
