#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "base/handle.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/targeting/hit_scan_handle.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class IVisibilityMarkerPositionProvider;
class IVisibilityMarkerUI;
class IVisibilityMemberView;
class IVisibilityTrackerRestriction;
class IVisibilityTrackerView;

/// The kinds of screen marker.
enum class VisibilityMarkerTypes { Character, HealingStation, Count };
QEL_ENUM_NAMES(VisibilityMarkerTypes, Character, HealingStation);

/// A point of an entity that rays aim at. Aiming prefers higher priorities.
struct VisibilityPivot {
    Handle<SceneObject> pivot;
    int priority = 0;
};

/// One line-of-sight cast.
struct VisibilityCheckData {
    RukEntityId checkTargetId;
    int pivotIndex = 0;
    VisibilityPivot pivot;
    Vector3 startCastPoint;
    Vector3 direction;
    float castDistance = 0;
    HitScanHandle handler;
};

/// Nobody can see the entity.
struct InvisibleComponent {};

/// The entity can see while it lives.
struct VisibilityTrackAbility {};

/// Gives the points at which the entity can be seen.
struct VisibilityMemberComponent {
    Handle<IVisibilityMemberView> view;
};

/// Gives the entity's eye.
struct VisibilityTrackerViewComponent {
    AnyRef<IVisibilityTrackerView> view;
};

/// The pivots of one seen entity by index, in the order they were added. A few at most, so they are searched in turn.
class SeenPivots {
public:
    using Entry = std::pair<int, VisibilityPivot>;

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    bool contains(int index) const { return Find(index) != nullptr; }

    const VisibilityPivot* Find(int index) const {
        const auto found = std::ranges::find(_entries, index, &Entry::first);
        return found != _entries.end() ? &found->second : nullptr;
    }
    VisibilityPivot& operator[](int index) {
        const auto found = std::ranges::find(_entries, index, &Entry::first);
        return found != _entries.end() ? found->second : _entries.emplace_back(index, VisibilityPivot{}).second;
    }
    /// Keeps a pivot that the index already has.
    void try_emplace(int index, const VisibilityPivot& pivot) {
        if (!contains(index)) {
            _entries.emplace_back(index, pivot);
        }
    }
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

/// The seen entities with their pivots, in the order they were added. A tracker's result is made anew with each pass of
/// its rays, so clearing it keeps the storage of its entries for the next.
class VisibleEntities {
public:
    struct Entry {
        RukEntityId first;
        SeenPivots second;
    };

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.begin() + static_cast<std::ptrdiff_t>(_count); }
    bool empty() const { return _count == 0; }
    std::size_t size() const { return _count; }

    const SeenPivots* Find(RukEntityId id) const {
        const auto found = std::find_if(begin(), end(), [&](const Entry& entry) { return entry.first == id; });
        return found != end() ? &found->second : nullptr;
    }
    const SeenPivots& at(RukEntityId id) const;
    SeenPivots& operator[](RukEntityId id) {
        if (const SeenPivots* known = Find(id)) {
            return const_cast<SeenPivots&>(*known);
        }
        if (_count == _entries.size()) {
            _entries.emplace_back();
        }
        Entry& entry = _entries[_count++];
        entry.first = id;
        entry.second.clear();
        return entry.second;
    }
    void clear() { _count = 0; }

private:
    std::vector<Entry> _entries; ///< the first `_count` are in use
    std::size_t _count = 0;
};

/// What the entity sees: for each entity, its unobstructed pivots by index.
struct VisibilityTrackerComponent {
    AnyRef<IVisibilityTrackerView> view;
    VisibleEntities visibleEntities;
};

/// Limits what the tracker looks for.
struct VisibilityTrackerRestrictionComponent {
    AnyRef<IVisibilityTrackerRestriction> restriction;
};

/// What the tracker sees does not count for its team.
struct VisibilityDisableTeamTrackingComponent {};

/// The casts of the tracker's current pass; `updated` until their results are taken.
struct VisibilityCheckComponent {
    std::vector<VisibilityCheckData> checks;
    bool updated = false;
};

/// Seconds since the tracker's last pass.
struct VisibilityCheckTimeComponent {
    float timeSinceLastCheck = 0;
};

/// The local player's team sees the entity in this frame.
struct VisibleTeamComponent {};

/// Where the entity's screen marker goes, and its kind.
struct VisibilityMarkerComponent {
    Handle<IVisibilityMarkerPositionProvider> positionProvider;
    VisibilityMarkerTypes visibilityMarkerType{};
};

/// The widget of that marker.
struct VisibilityViewMarkerComponent {
    AnyRef<IVisibilityMarkerUI> marker;
};

} // namespace Qel::Lumo::Shared
