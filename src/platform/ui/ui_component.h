#pragma once

#include "platform/scene/scene_component.h"
#include "platform/ui/alignment.h"

namespace Qel::Platform {

class Painter;
class RectTransform;
class UiSystem;

/// What a part of an element says about a pointer over it.
enum class PointerVerdict {
    Pass,   ///< no opinion
    Catch,  ///< the element takes the pointer if it lies inside its rectangle
    Refuse, ///< neither the element nor anything inside it takes the pointer
};

/// A part of a UI element: it measures, arranges, draws or takes the pointer while it is running.
/// Its object gets a rectangle that fills the parent if it has none.
class UiComponent : public SceneComponent {
public:
    RectTransform& Element() const;

    /// How large the content would like to be. Heights are asked for once widths are settled.
    virtual float ContentSize(Axis) { return 0; }
    /// Places the children along one axis.
    virtual void ArrangeChildren(Axis) {}

    /// Runs before any part of the element draws; what it sets also holds for the children.
    virtual void PrepareDraw(Painter&) {}
    virtual void Draw(Painter&) {}
    /// Runs after the element has drawn and before its children do.
    virtual void PrepareChildren(Painter&) {}

    virtual PointerVerdict JudgePointer(Vector2 /*localPoint*/) const { return PointerVerdict::Pass; }

protected:
    UiSystem& Ui() const;
    void MarkLayoutDirty() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    mutable Ref<RectTransform> _element;
};

} // namespace Qel::Platform
