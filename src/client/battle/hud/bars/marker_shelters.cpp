#include "client/battle/hud/bars/marker_shelters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "platform/scene/scene_world.h"
#include "platform/ui/canvas.h"

namespace Qel::Lumo::Client {
namespace {

/// Whether the two hold the same bits, word by word: they are made of floats.
template <class Value>
bool SameBits(const Value& one, const Value& other) {
    using Words = std::array<std::uint32_t, sizeof(Value) / sizeof(std::uint32_t)>;
    static_assert(sizeof(Words) == sizeof(Value), "compared as plain words");
    const Words a = std::bit_cast<Words>(one);
    const Words b = std::bit_cast<Words>(other);
    std::uint32_t differs = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differs |= a[i] ^ b[i];
    }
    return differs == 0;
}

} // namespace

void MarkerShelters::Add(SceneObject& element) {
    _shelters.push_back({.element = &element});
}

void MarkerShelters::Remove(SceneObject& element) {
    std::erase_if(_shelters, [&](const Shelter& shelter) { return shelter.element == &element; });
}

void MarkerShelters::FindParts(Shelter& shelter, bool again) {
    const std::uint64_t stamp = RectTransform::StructureStamp();
    if (!again && shelter.found && shelter.structureStamp == stamp) {
        return;
    }
    // The structure of some UI changes every few frames, and mostly elsewhere: a rectangle that was found before
    // keeps what was measured of it, and mostly comes in the same order.
    std::vector<Part>& known = shelter.known;
    known.swap(shelter.parts);
    shelter.parts.clear();
    std::size_t next = 0;
    for (RectTransform* rect : shelter.element->FindAllInChildren<RectTransform>()) {
        const auto same = [rect](const Part& part) { return part.rect.Get() == rect; };
        if (next >= known.size() || !same(known[next])) {
            next = static_cast<std::size_t>(std::ranges::find_if(known, same) - known.begin());
        }
        if (next < known.size()) {
            shelter.parts.push_back(known[next++]);
        } else {
            shelter.parts.push_back({.rect = rect, .object = &rect->Object()});
        }
    }
    known.clear();
    shelter.structureStamp = stamp;
    shelter.found = true;
}

bool MarkerShelters::Measure(Part& part) {
    const RectTransform* rect = part.rect.Get();
    if (rect == nullptr) {
        return false;
    }
    const SceneObject& object = *part.object;
    const Vector2 size = rect->Size();
    const Vector2 pivot = rect->Pivot();
    // The corners are worked out from nothing else, so the same bits give the same corners. Most of a panel stays
    // where it is, and the count of its placements tells so without reading the pose, which lies in another line of
    // the object. (In a minute of the boss map's fight, no count moved with the pose left as it was.)
    if (part.measured && part.placements == object.Placements() && SameBits(part.size, size) &&
        SameBits(part.pivot, pivot)) {
        return true;
    }
    // The canvas is laid out in pixels, so its world is the screen.
    constexpr float Far = std::numeric_limits<float>::max();
    Vector2 min{Far, Far};
    Vector2 max{-Far, -Far};
    for (const Vector3 corner : rect->WorldCorners()) {
        min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
        max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
    }
    part = {.rect = part.rect,
            .object = part.object,
            .size = size,
            .pivot = pivot,
            .placements = object.Placements(),
            .measured = true,
            .min = min,
            .max = max};
    return true;
}

bool MarkerShelters::Bound(Shelter& shelter, Vector2& min, Vector2& max) {
    // Words may hang out of their element.
    constexpr float Far = std::numeric_limits<float>::max();
    min = {Far, Far};
    max = {-Far, -Far};
    for (Part& part : shelter.parts) {
        if (!Measure(part)) {
            return false;
        }
        min = {std::min(min.x, part.min.x), std::min(min.y, part.min.y)};
        max = {std::max(max.x, part.max.x), std::max(max.y, part.max.y)};
    }
    return true;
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
        FindParts(shelter, false);
        Vector2 min;
        Vector2 max;
        // A part that is gone has the others found again, whatever the structure's stamp says.
        if (!Bound(shelter, min, max)) {
            FindParts(shelter, true);
            Bound(shelter, min, max);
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

void SpreadMarkers(std::span<const Vector3> points, const MarkerLayout& layout, std::span<const Rect> shelters,
                   std::vector<Vector3>& placed) {
    const auto [footprint, below, gap, width] = layout;
    const auto area = [&](Vector3 point) {
        return Rect{point.x - footprint.x / 2, point.y - below, footprint.x, footprint.y};
    };
    // Each step moves a marker clear of one thing; a crowd under a shelter ends well within this.
    constexpr int MostSteps = 64;
    placed.clear();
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
}

} // namespace Qel::Lumo::Client
