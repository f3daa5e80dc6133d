/*
 * Computes where a UI element lies from its anchors, pivot and offsets, and writes the result to
 * its object's local position. Setters change the frame and call `Apply`, which passes a new size
 * or pivot on to the children and marks the layout dirty. `UpdateLayout` later walks down from an
 * element, solving the dirty ones on X and then on Y, where parts arrange their children.
 * Positions set on the object itself are detected by comparison with the last applied one, so
 * `EditFrame` has to take them over before the frame changes.
 */
#include "platform/ui/rect_transform.h"

#include <atomic>
#include <tuple>
#include <type_traits>

#include "platform/scene/field_copier.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui_component.h"

namespace Qel::Platform {
namespace {

/// Counts the changes of structure, so that what is gathered over whole trees knows when to gather again.
std::atomic<std::uint64_t> StructureChanges{0};

/// What a rect transform is authored with, plain values all: an object's copy takes them in one piece.
struct Authored {
    // `Describe` fills these by position, so their order has to match its list. Neighbours of the
    // same type, such as `free` and `overlay`, could be swapped without a compile error.
    Vector2 size;
    Alignment anchor;
    Vector2 offset;
    Insets margin;
    std::optional<Vector2> pivot;
    std::optional<Vector4> span;
    Vector2 minSize;
    float grow;
    Fit fit;
    bool free;
    bool overlay;
};
static_assert(std::is_trivially_copyable_v<Authored>, "copied as bytes");

} // namespace

void RectTransform::Describe(Fields& fields) {
    // The views of the HUD are made of hundreds of these, and a copy that listed each field went through a document.
    if (FieldCopier::Of(fields) != nullptr) {
        // Starts from the current values, which serve as the source when this side is being copied
        // from. A new field has to be added here, in both lists below and among the named fields.
        Authored authored{_wantedSize, _anchor, _offset, _margin, _authoredPivot, _span,
                          _minSize,    _grow,   _fit,    _free,   _overlay};
        FieldCopier::Plain(fields, authored, [] {});
        if (fields.IsReading()) {
            std::tie(_wantedSize, _anchor, _offset, _margin, _authoredPivot, _span, _minSize, _grow, _fit, _free,
                     _overlay) =
                std::tie(authored.size, authored.anchor, authored.offset, authored.margin, authored.pivot,
                         authored.span, authored.minSize, authored.grow, authored.fit, authored.free, authored.overlay);
        }
        return;
    }
    fields("size", _wantedSize); // 0 on an axis: stretch, or inside a group take the content's size
    fields("anchor", _anchor);
    fields("at", _offset);
    fields("margin", _margin);
    fields("pivot", _authoredPivot);
    fields("span", _span); // the anchors as [left, bottom, right, top]
    fields("min", _minSize);
    fields("grow", _grow);
    fields("fit", _fit);
    fields("free", _free);
    fields("overlay", _overlay);
}

void RectTransform::OnLoaded() {
    const Vector2 point = UnitPoint(_anchor);
    // Without an authored pivot the anchor point serves as pivot too, so an element anchored at a
    // corner touches it with its own matching corner. This only fills the frame; `Apply` puts it
    // into effect.
    _frame = {point, point, _authoredPivot.value_or(point), _wantedSize, _offset};
    for (const Axis axis : {Axis::X, Axis::Y}) {
        const float low = Along(axis, _margin.Low());
        const float high = Along(axis, _margin.High());
        if (HasFixedSize(axis) || Fits(axis)) {
            // Margins push inwards from the side that the anchor is on. With 10 low and 20 high,
            // the shift is 10 at share 0, -20 at share 1 and -5 in the middle.
            Along(axis, _frame.position) += Lerp(low, -high, Along(axis, point));
        } else {
            Along(axis, _frame.anchorMin) = 0;
            Along(axis, _frame.anchorMax) = 1;
            // For a parent 200 wide and margins of 10 and 20, the size is 170. With the pivot at
            // 0.5 the shift is -5, so the element reaches from 10 to 180. The pivot may lie
            // outside 0 to 1, hence the unclamped form below.
            Along(axis, _frame.sizeDelta) = -low - high;
            Along(axis, _frame.position) += LerpUnclamped(low, -high, Along(axis, _frame.pivot));
        }
    }
    // Replaces the anchors on both axes but keeps the size delta and position from above, so
    // margins of a stretched axis now count from the span's edges.
    if (_span) {
        _frame.anchorMin = {_span->x, _span->y};
        _frame.anchorMax = {_span->z, _span->w};
    }
}

bool RectTransform::WasMovedDirectly() const {
    // Before the first `Apply` there is nothing to compare with, and the object's position doesn't
    // count as a move.
    return _appliedPosition && !Identical(*_appliedPosition, Object().LocalPosition().XY());
}

Vector2 RectTransform::AnchoredPosition() const {
    // An object moved to 130 with its anchor point at 100 yields 30.
    return WasMovedDirectly() ? Object().LocalPosition().XY() - _anchorPoint : _frame.position;
}

RectTransform::Anchoring& RectTransform::EditFrame() {
    // Has to happen while `_anchorPoint` is still the one that the move was made against. Without
    // it, the next `Apply` would put the object back.
    _frame.position = AnchoredPosition();
    return _frame;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Anchoring& frame = EditFrame();
    frame.anchorMin = min;
    frame.anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 pivot) {
    EditFrame().pivot = pivot;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _frame.position = position;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 delta) {
    // Goes through `SetSize` so that the wanted size follows: -30 across a fully spanned parent of
    // 200 asks for 170.
    SetSize(Scale(ParentRect().Size(), AnchorMax() - AnchorMin()) + delta);
    // Exactly as given, whatever the rounding of the sum above.
    _frame.sizeDelta = delta;
}

void RectTransform::SetSize(Vector2 size) {
    EditFrame().sizeDelta = size - Scale(ParentRect().Size(), AnchorMax() - AnchorMin());
    _wantedSize = size;
    Apply();
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    _frame.sizeDelta = max - min;
    // Offsets of 10 and -20 give a size delta of -30 and, with the pivot at 0.5, a position of -5.
    // The position is replaced outright, so no earlier move needs taking over.
    SetAnchoredPosition(min + Scale(max - min, Pivot()));
}

void RectTransform::Stretch() {
    SetAnchors(Vector2::Zero, Vector2::One);
    SetOffsets(Vector2::Zero, Vector2::Zero);
}

Rect RectTransform::LocalRect() const {
    // The pivot is the origin of local space: a size of 200 by 100 with a central pivot starts at
    // (-100, -50).
    const Vector2 low = -Scale(_size, Pivot());
    return {low.x, low.y, _size.x, _size.y};
}

Rect RectTransform::ParentRect() const {
    return _parent ? _parent->LocalRect() : Rect{};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const auto [left, bottom] = LocalRect().Min();
    const auto [right, top] = LocalRect().Max();
    const auto corner = [this](float x, float y) { return Object().TransformPoint({x, y, 0}); };
    return {corner(left, bottom), corner(left, top), corner(right, top), corner(right, bottom)};
}

Placement RectTransform::ScreenPlacement() const {
    const Pose& pose = Object().WorldPose();
    return {pose.position.XY(), pose.TransformVector(Vector3::Right).XY(), pose.TransformVector(Vector3::Up).XY()};
}

Rect RectTransform::ScreenRect() const {
    return ScreenPlacement().ToScreen(LocalRect());
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    return ScreenPlacement().ToLocal(screenPoint);
}

void RectTransform::Apply() {
    const Anchoring& frame = _frame;
    const Rect parent = ParentRect();
    const Vector2 span = frame.anchorMax - frame.anchorMin;
    // The pivot's share of the span between the anchors, in the parent's space. A parent from -100
    // to 100, anchors at 0 and 1 and a pivot of 0.5 give 0.
    _anchorPoint = parent.Min() + Scale(parent.Size(), frame.anchorMin + Scale(span, frame.pivot));
    _appliedPosition = _anchorPoint + frame.position;
    // The applied position is already the new one, so this asks whether the object still has to be
    // moved. Its z is kept.
    if (WasMovedDirectly()) {
        Object().SetLocalPosition({_appliedPosition->x, _appliedPosition->y, Object().LocalPosition().z});
    }

    const Vector2 size = Scale(parent.Size(), span) + frame.sizeDelta;
    // Children depend on this rectangle's size and pivot alone; after a mere move they follow with
    // the object.
    if (Identical(size, _size) && Identical(frame.pivot, _appliedPivot)) {
        return;
    }
    _size = size;
    _appliedPivot = frame.pivot;
    MarkLayoutDirty();
    for (RectTransform* child : ChildElements()) {
        // Takes over the child's own move against its old anchor point, before `Apply` computes a
        // new one from the size stored above.
        child->EditFrame();
        child->Apply();
    }
}

void RectTransform::OnEnabled() {
    InvalidateStructure();
    FindParent();
}

void RectTransform::OnDisabled() {
    if (_parent) {
        // The parent's list holds plain pointers to running children, so it has to be gathered
        // again without this one.
        _parent->InvalidateStructure();
    } else {
        StructureChanges.fetch_add(1, std::memory_order_relaxed);
    }
}

void RectTransform::OnHierarchyChanged() {
    InvalidateStructure();
    if (Object().Parent() != (_parent ? &_parent->Object() : nullptr)) {
        FindParent();
    }
}

void RectTransform::FindParent() {
    SceneObject* above = Object().Parent();
    // A plain grouping object between two elements becomes an element too.
    const bool insideElement = above != nullptr && above->FindInParents<RectTransform>(Inactive::Include) != nullptr;
    RectTransform* parent = insideElement ? &Of(*above) : nullptr;
    // Noted before `Apply` overwrites the position. Reparenting that changes the local position
    // looks like a direct move here.
    const bool keepsWorldPose = WasMovedDirectly() && parent != _parent.Get();
    const Vector3 position = Object().LocalPosition();

    EditFrame();
    _parent = parent;
    _arranged = false;
    Apply();
    if (keepsWorldPose) {
        // The object now differs from the applied position again, so `AnchoredPosition` reads it
        // as a move relative to the new parent's anchor point.
        Object().SetLocalPosition(position);
    }
    if (parent != nullptr) {
        parent->InvalidateStructure();
    }
}

void RectTransform::InvalidateStructure() {
    // Relaxed order is enough, as the counter publishes no other data.
    StructureChanges.fetch_add(1, std::memory_order_relaxed);
    _structureStale = true;
    MarkLayoutDirty();
}

std::uint64_t RectTransform::StructureStamp() {
    return StructureChanges.load(std::memory_order_relaxed);
}

void RectTransform::RefreshStructure() {
    if (!std::exchange(_structureStale, false)) {
        return;
    }
    _children.clear();
    for (const SceneObject* child : Object().Children()) {
        if (auto* element = child->Find<RectTransform>(); element != nullptr && element->IsRunning()) {
            _children.push_back(element);
        }
    }
    _parts.clear();
    for (const auto& component : Object().Components()) {
        if (auto* part = component->IsRunning() ? dynamic_cast<UiComponent*>(component.get()) : nullptr) {
            _parts.push_back(part);
        }
    }
}

const std::vector<RectTransform*>& RectTransform::ChildElements() {
    RefreshStructure();
    return _children;
}

const std::vector<UiComponent*>& RectTransform::Parts() {
    RefreshStructure();
    return _parts;
}

void RectTransform::SetMinSize(Vector2 size) {
    _minSize = size;
    MarkLayoutDirty();
}

void RectTransform::SetFree(bool free) {
    MarkLayoutDirty();
    _free = free;
    _arranged = false;
    if (_parent) {
        // An element that was free was not arranged, so its own mark would not have made the
        // parent solve again.
        _parent->MarkLayoutDirty();
    }
}

float RectTransform::PreferredSize(Axis axis) {
    float size = Along(axis, _wantedSize);
    if (!HasFixedSize(axis)) {
        for (UiComponent* part : Parts()) {
            // The largest part decides: contents of 80 and 30 with a minimum of 100 give 100. A
            // fixed size skips the parts but still respects the minimum.
            size = std::max(size, part->ContentSize(axis));
        }
    }
    return std::max(size, Along(axis, _minSize));
}

void RectTransform::Arrange(Axis axis, float start, float size) {
    Anchoring& frame = EditFrame();
    const float pivot = Along(axis, frame.pivot);
    Along(axis, frame.anchorMin) = Along(axis, frame.anchorMax) = axis == Axis::X ? 0 : 1;
    // Y points up while `start` counts down from the top. For start 10, size 40 and pivot 0.25, x
    // is 20 and y is -40, which puts the left and top edges 10 inside the parent.
    Along(axis, frame.position) = axis == Axis::X ? start + size * pivot : -start - size * (1 - pivot);
    // Set before `Solve`, which would otherwise let a fitting element replace the size given here.
    _arranged = true;
    Resize(axis, size);
    Solve(axis);
}

void RectTransform::Resize(Axis axis, float size) {
    Anchoring& frame = _frame;
    // Leaves `_wantedSize` alone, unlike `SetSize`, so the element goes on asking for its own
    // size. Callers run `EditFrame` first.
    Along(axis, frame.sizeDelta) = size - Along(axis, Scale(ParentRect().Size(), frame.anchorMax - frame.anchorMin));
    Apply();
}

void RectTransform::MarkLayoutDirty() {
    // The size of an arranged element matters to its group, and so on upwards.
    bool needsSolving = true;
    for (RectTransform* element = this; element != nullptr; element = element->ParentElement()) {
        // For a label arranged by a row inside a panel that places the row by anchors, label and
        // row become dirty. The panel just learns that something within it is.
        element->_dirty = element->_dirty || needsSolving;
        element->_dirtyWithin = true;
        needsSolving = needsSolving && element->_arranged;
    }
}

void RectTransform::RebuildLayoutNow() {
    if (_parent) {
        _parent->RebuildLayoutNow();
    } else {
        UpdateLayout();
    }
}

int RectTransform::UpdateLayout() {
    if (!_dirtyWithin) {
        return 0;
    }
    if (_dirty) {
        // X comes first, so that the Y pass works with finished widths.
        Solve(Axis::X);
        Solve(Axis::Y);
    }
    int visited = 1;
    for (RectTransform* child : ChildElements()) {
        visited += child->UpdateLayout();
    }
    // Cleared last, because children that change size on the way mark their ancestors again.
    _dirtyWithin = false;
    return visited;
}

void RectTransform::Solve(Axis axis) {
    if (Fits(axis) && !_arranged) {
        EditFrame();
        Resize(axis, PreferredSize(axis));
    }
    for (UiComponent* part : Parts()) {
        part->ArrangeChildren(axis);
    }
    // Stays set after X because Y is still to come. Clearing it after the parts have run also
    // drops the marks that arranged children sent up meanwhile.
    _dirty = _dirty && axis == Axis::X;
}

} // namespace Qel::Platform
