#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/ui/alignment.h"

namespace Qel::Platform {

class UiComponent;
struct Placement;

/// The axes on which an element takes the size of its content.
enum class Fit { None, Width, Height, Both };
QEL_ENUM_NAMES(Fit, None, Width, Height, Both);

/// The rectangle of a UI element, "Rect" in content. Its anchors are two points of the parent's rectangle, given as
/// shares of it; its pivot is the point of its own rectangle where the object is. World space is screen pixels.
/// Moving the object moves the rectangle, and the other way round.
class RectTransform final : public SceneComponent {
public:
    /// The object's rectangle; one that fills the parent is added if it has none.
    static RectTransform& Of(SceneObject& object) { return object.GetOrAdd<RectTransform>(); }

    void Describe(Fields& fields) override;
    void OnLoaded() override;

    Vector2 AnchorMin() const { return _frame.anchorMin; }
    Vector2 AnchorMax() const { return _frame.anchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _frame.pivot; }
    void SetPivot(Vector2 pivot);

    /// From the anchors to the pivot.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The size beyond the span between the anchors.
    Vector2 SizeDelta() const { return _frame.sizeDelta; }
    void SetSizeDelta(Vector2 delta);

    /// From the lower anchor to the lower corner, and from the upper anchor to the upper corner.
    Vector2 OffsetMin() const { return AnchoredPosition() - Scale(SizeDelta(), Pivot()); }
    Vector2 OffsetMax() const { return OffsetMin() + SizeDelta(); }
    void SetOffsets(Vector2 min, Vector2 max);
    /// Makes the rectangle the same as its parent's.
    void Stretch();

    Vector2 Size() const { return _size; }
    /// Keeps the anchors. Also the size that the element asks of a row or column.
    void SetSize(Vector2 size);
    Rect LocalRect() const;
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;
    Rect ScreenRect() const;
    Placement ScreenPlacement() const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return LocalRect().Contains(ScreenToLocal(screenPoint)); }

    // Layout. Changes take effect when the frame ends, or at once with `RebuildLayoutNow`.

    Vector2 MinSize() const { return _minSize; }
    void SetMinSize(Vector2 size);
    /// The element's share of the spare room in a row or column.
    float Grow() const { return _grow; }
    /// A free element is left alone by its parent's row, column or grid.
    bool IsFree() const { return _free; }
    void SetFree(bool free);
    /// An overlay is drawn above the rest of its canvas, outside all masks.
    bool IsOverlay() const { return _overlay; }
    bool HasFixedSize(Axis axis) const { return Along(axis, _wantedSize) > 0; }
    bool Fits(Axis axis) const { return _fit == Fit::Both || _fit == (axis == Axis::X ? Fit::Width : Fit::Height); }
    /// The given size, or else that of the content; at least the minimum.
    float PreferredSize(Axis axis);
    /// For layout groups: `start` is measured from the parent's left or top edge.
    void Arrange(Axis axis, float start, float size);

    void MarkLayoutDirty();
    /// Lays out whatever has changed in the tree that this element is in.
    void RebuildLayoutNow();
    /// Lays out what has changed at or below this element; returns the number of elements that needed it.
    int UpdateLayout();

    RectTransform* ParentElement() const { return _parent.Get(); }
    /// The running children and parts, in order. Good until the hierarchy changes.
    const std::vector<RectTransform*>& ChildElements();
    const std::vector<UiComponent*>& Parts();
    void InvalidateStructure();
    /// Changes whenever the children or parts of some element, in any world, may have changed.
    static std::uint64_t StructureStamp();

private:
    struct Anchoring {
        Vector2 anchorMin;
        Vector2 anchorMax = Vector2::One;
        Vector2 pivot{0.5f, 0.5f};
        Vector2 sizeDelta;
        Vector2 position;
    };

    void OnEnabled() override;
    void OnDisabled() override;
    void OnHierarchyChanged() override;

    Rect ParentRect() const;
    bool WasMovedDirectly() const;
    /// Before the frame is changed: takes over a move that was made through the object.
    Anchoring& EditFrame();
    void FindParent();
    void Apply();
    void Resize(Axis axis, float size);
    void Solve(Axis axis);
    void RefreshStructure();

    // As authored.
    Vector2 _wantedSize;
    Alignment _anchor = Alignment::Center;
    Vector2 _offset;
    Insets _margin;
    std::optional<Vector2> _authoredPivot;
    std::optional<Vector4> _span;
    Vector2 _minSize;
    float _grow = 0;
    Fit _fit = Fit::None;
    bool _free = false;
    bool _overlay = false;

    Anchoring _frame;
    Vector2 _size;
    Vector2 _appliedPivot;
    Vector2 _anchorPoint; ///< in the parent's space
    std::optional<Vector2> _appliedPosition;

    Ref<RectTransform> _parent;
    std::vector<RectTransform*> _children;
    std::vector<UiComponent*> _parts;
    bool _structureStale = true;
    bool _arranged = false; ///< by the parent's layout group
    bool _dirty = false;
    bool _dirtyWithin = false;
};

} // namespace Qel::Platform
