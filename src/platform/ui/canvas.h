#pragma once

#include "platform/animation/animatable.h"
#include "platform/ui/ui_component.h"

namespace Qel::Platform {

/// The root of a UI tree. It covers the screen and scales its units so that a design made for the reference
/// resolution looks the same on any other. Canvases are drawn from the lowest order to the highest.
class Canvas final : public UiComponent {
public:
    void Describe(Fields& fields) override;

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    /// 0 keeps the reference width, 1 the reference height.
    float Match() const { return _match; }
    void SetMatch(float match) { _match = match; }
    int Order() const { return _order; }
    /// Pixels a unit.
    float ScaleFactor() const { return _scale; }

    void FitToScreen();

private:
    void OnEnabled() override;
    void OnDisabled() override;

    Vector2 _referenceResolution{1920, 1080};
    float _match = 1;
    int _order = 0;
    float _scale = 1;
    Vector2 _screenSize;
};

/// Fades an element with everything inside it, and switches its controls and its blocking of the pointer.
/// Clips and tweens can drive its "alpha".
class CanvasGroup final : public UiComponent, public IAnimatable {
public:
    void Describe(Fields& fields) override;

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }

    std::optional<Vector4> AnimatedValue(std::string_view property) const override;
    void SetAnimatedValue(std::string_view property, Vector4 value) override;

    void PrepareDraw(Painter& painter) override;
    PointerVerdict JudgePointer(Vector2 localPoint) const override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksPointer = true;
};

} // namespace Qel::Platform
