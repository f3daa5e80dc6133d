/*
 * Connects values in the view's model to positions, sizes, rotations, scales and layout of scene
 * objects. A component names its objects and options in DescribeSettings or DescribeTargets, then
 * either writes a value when the model changes it or writes it in every frame, when the target or
 * its surroundings can move on their own. A few work the other way and hand view objects to the
 * model, so that controllers and other components can reach them. The elements published by
 * GuiViewComponentReferences are what GuiViewComponentRectSelectComponent looks up by key and
 * follows. AddTransformComponents registers the concrete classes under their string names.
 */
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/gui_content.h"
#include "client/gui/widgets/kit_widgets.h"
#include "platform/assets/content_types.h"
#include "platform/graphics/camera.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/layout_groups.h"

namespace Qel::Lumo::Client {
namespace {

/// Base of the components that apply a vector in every frame, whatever else moves their target.
class PolledVectorBase : public GuiViewComponentBase<ModelComponentVector2> {
protected:
    // Apply uses it without a null check, so it has to be filled from the settings before
    // CustomInit runs.
    Ref<RectTransform> _target;

private:
    // Called once at binding and then in every frame, mostly with an unchanged value, so an
    // implementation must give the same result when it is repeated and should stay cheap.
    virtual void Apply(Vector2 value) = 0;

    void DescribeSettings(Fields& fields) override { fields.Required("target", _target); }

    // The first Apply puts the value in place at binding, without waiting for the first frame
    // callback. The later ones read the model again, so no change event is needed.
    void CustomInit() override {
        Apply(Model().Value.Value());
        EveryFrame([this] { Apply(Model().Value.Value()); });
    }
};

class GuiViewComponentAnchoredPosition final : public PolledVectorBase {
    void Apply(Vector2 position) override { _target->SetAnchoredPosition(position); }
};

using GuiViewComponentMinimapPointerDirection = GuiViewComponentAnchoredPosition;

// Compares with the size that the target has now, not with the last value written. A resize from
// elsewhere is therefore undone in the next frame, while frames without a difference write
// nothing.
class GuiViewComponentAnchoredSize final : public PolledVectorBase {
    void Apply(Vector2 size) override {
        if (size != _target->Size()) {
            _target->SetSize(size);
        }
    }
};

/// Moves the map under its window. With `window` and `picture`, the window stops at the picture's edges, so that
/// it never shows what lies beyond the map; the picture is the first child of `picture`, centred on the map.
class GuiViewComponentMinimap final : public GuiViewComponentBase<ModelComponentMinimap> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("minimap", _minimap);
        fields("updatePosition", _updatePosition);
        fields("window", _window);
        fields("picture", _picture);
    }

    // With `updatePosition` off the map is left alone, and `window` and `picture` have no effect.
    // The lambda captures nothing but `this`, so EveryFrame can keep it after this method returns.
    void CustomInit() override {
        if (_updatePosition) {
            const auto apply = [this] { _minimap->SetAnchoredPosition(KeptInside(Model().Position.Value())); };
            apply();
            EveryFrame(apply);
        }
    }

    // Limits the position on each axis to half of what the picture has over the window. For a
    // picture of 1000 by 800 and a window of 400 by 400, the spare is (300, 200), so (350, -250)
    // becomes (300, -200), while (100, 50) passes unchanged. The limits are the same on both sides
    // of zero, which is right only while the picture is centred on the map.
    Vector2 KeptInside(Vector2 position) const {
        // Without a window, a picture holder or a child in it there is nothing to measure, and the
        // position passes unclamped. The child is looked up at every call, so a picture that is
        // put in or swapped after binding counts from the next frame on.
        if (!_window || !_picture || _picture->Object().ChildCount() == 0) {
            return position;
        }
        const auto* picture = _picture->Object().Child(0).Find<RectTransform>();
        if (picture == nullptr) {
            return position;
        }
        // A picture smaller than the window would give a negative spare, and the lower limit would
        // lie above the upper one. Cut off at zero, it pins that axis to the centre: a picture 300
        // wide under a window 400 wide gives 0, not -50.
        const Vector2 spare = Max(picture->Size() - _window->Size(), Vector2::Zero) / 2;
        return Min(Max(position, -spare), spare);
    }

    Ref<RectTransform> _minimap;
    bool _updatePosition = true;
    Ref<RectTransform> _window;
    Ref<RectTransform> _picture;
};

class GuiViewComponentEulerAngles final : public GuiViewComponentValueBase<ModelComponentVector3, Vector3> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields("local", _local);
    }
    void SetValue(Vector3 degrees) override {
        // Local angles are relative to the parent, the others to the world, so the two differ as
        // soon as a parent is turned.
        _local ? _target->SetLocalEulerAngles(degrees) : _target->SetEulerAngles(degrees);
    }

    Ref<SceneObject> _target;
    bool _local = false;
};

/// The anchored, else the local, else the world position, which for an element is in screen pixels.
class GuiViewComponentPosition3 final : public GuiViewComponentValueBase<ModelComponentVector3, Vector3> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields("isAnchoredPosition", _isAnchoredPosition);
        fields("localPosition", _localPosition);
    }

    void SetValue(Vector3 position) override {
        if (_isAnchoredPosition) {
            // This case is tested first, so it wins when both flags are set. An anchored position
            // has two axes, so the model's z is dropped here, while the other two cases pass it
            // on.
            RectTransform::Of(*_target).SetAnchoredPosition(position.XY());
        } else if (_localPosition) {
            _target->SetLocalPosition(position);
        } else {
            _target->SetPosition(position);
        }
    }

    Ref<SceneObject> _target;
    bool _isAnchoredPosition = false;
    bool _localPosition = false;
};

/// Puts an element under the model's rectangle.
class GuiViewComponentParent final : public GuiViewComponentValueBase<ModelComponentRectTransform, Ref<RectTransform>> {
    void DescribeSettings(Fields& fields) override {
        fields("element", _element);
        fields("worldPositionStays", _worldPositionStays);
        fields("matchPivotWithParent", _matchPivotWithParent);
    }

    // An empty value does not detach the element: it stays under the parent it had last.
    void SetValue(Ref<RectTransform> parent) override {
        if (!parent || !_element) {
            return;
        }
        _element->Object().SetParent(&parent->Object(), _worldPositionStays ? Keep::WorldPose : Keep::LocalPose);
        // The pivot and the anchored position are set after SetParent because an anchored position
        // is measured against the parent, which must be the new one by then. Zeroing it also
        // overrides the place that `worldPositionStays` has just kept, so with both flags on the
        // element still moves to its anchor.
        if (_matchPivotWithParent) {
            _element->SetPivot(parent->Pivot());
            _element->SetAnchoredPosition({});
        }
    }

    Ref<RectTransform> _element;
    bool _worldPositionStays = false;
    bool _matchPivotWithParent = false;
};

/// Moves an element onto the model's rectangle, a frame later, when that has been laid out.
class GuiViewComponentRectTransformPosition final
    : public GuiViewComponentValueBase<ModelComponentRectTransform, Ref<RectTransform>> {
    void DescribeSettings(Fields& fields) override { fields("element", _element); }

    void SetValue(Ref<RectTransform> place) override {
        // At most one move is pending. A value that arrives during the wait starts no second
        // routine and is not lost either, because MoveLater reads the model after the wait: with A
        // and then B set in the same frame, one routine runs and moves the element to B.
        if (place && (!_setProcess || _setProcess->IsCompleted())) {
            _setProcess = Run(MoveLater());
        }
    }

    Routine MoveLater() {
        co_yield NextFrame;
        // Checked after the wait, not before, since the model's rectangle may have been replaced
        // or cleared in the meantime.
        if (const Ref<RectTransform>& place = Model().Value.Value(); place && _element) {
            // A rectangle's position is that of its pivot. With equal pivots, equal positions
            // bring the same relative point of both rectangles together, even where their sizes
            // differ. The size itself is not copied.
            _element->SetPivot(place->Pivot());
            _element->Object().SetPosition(place->Object().Position());
        }
    }

    Ref<RectTransform> _element;
    RoutineHandle _setProcess;
};

// Writes a size from the model, optionally with a lower limit. A derived class changes the units
// through Modify and leaves the clamping here.
class GuiViewComponentRectTransformSizeDelta : public GuiViewComponentValueBase<ModelComponentVector2, Vector2> {
protected:
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields("minSize", _minSize);
        fields("clampWithMinSize", _clampWithMinSize);
    }

private:
    // Gets the size after the clamp. What it returns is written as it is.
    virtual Vector2 Modify(Vector2 size) const { return size; }
    void SetValue(Vector2 size) override {
        // The limit holds for each axis by itself: (50, 200) with a minimum of (80, 80) becomes
        // (80, 200). It is applied before Modify, so `minSize` is in the units of the model's
        // value, which in the canvas variant are screen pixels and not canvas units.
        _target->SetSizeDelta(Modify(_clampWithMinSize ? Max(size, _minSize) : size));
    }

    Ref<RectTransform> _target;
    Vector2 _minSize;
    bool _clampWithMinSize = false;
};

/// The same for a size in screen pixels. `fullScreen` covers the whole canvas.
class GuiViewComponentRectTransformSizeDeltaWithCanvasSizeModifier final
    : public GuiViewComponentRectTransformSizeDelta {
    void DescribeSettings(Fields& fields) override {
        // Overriding hides the base's settings, so they are described here first. Without this
        // call `target` would never be filled, and SetValue uses it unchecked.
        GuiViewComponentRectTransformSizeDelta::DescribeSettings(fields);
        fields.Required("fullScreen", _fullScreen);
    }

    // Scales each axis by the ratio of canvas to screen. With a screen of 1920 by 1080 and a
    // `fullScreen` of 960 by 540, a size of (200, 100) pixels becomes (100, 50).
    Vector2 Modify(Vector2 size) const override {
        // At least one pixel on each axis, so that a screen that reports a size of zero does not
        // cause a division by zero below.
        const Vector2 screen = Max(World().Get<Screen>().Size(), Vector2::One);
        return {size.x * _fullScreen->Size().x / screen.x, size.y * _fullScreen->Size().y / screen.y};
    }

    Ref<RectTransform> _fullScreen;
};

/// Stretches an element between two shares of its parent's width.
class GuiViewComponentMinMax final : public GuiViewComponentBase<ModelComponentMinMax> {
    void DescribeSettings(Fields& fields) override { fields.Required("target", _target); }

    void CustomInit() override {
        // Ignores the value it is given and reads both ends from the model, so a change of either
        // one writes a consistent pair. With Min 0.25 and Max 0.75 the anchors span the middle
        // half of the parent. The y anchors are read back and written unchanged.
        const auto apply = [this](float) {
            _target->SetAnchors({Model().Min.Value(), _target->AnchorMin().y},
                                {Model().Max.Value(), _target->AnchorMax().y});
        };
        OnChange(Model().Min, apply);
        Follow(Model().Max, apply);
    }

    Ref<RectTransform> _target;
};

class GuiViewComponentLayoutElementMinWidth final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override { fields.Required("target", _target); }
    // The minimum size is set as a pair, so the present height is read back to keep it.
    void SetValue(float width) override { _target->SetMinSize({width, _target->MinSize().y}); }

    Ref<RectTransform> _target;
};

/// The template's alignment holds until the model's changes.
class GuiViewLayoutGroopAnchor final : public GuiViewComponentBase<GuiModelComponentAncor> {
    void DescribeSettings(Fields& fields) override { fields.Required("layoutGroup", _layoutGroup); }

    void CustomInit() override {
        OnChange(Model().Anchor, [this](Alignment anchor) { _layoutGroup->SetChildAlignment(anchor); });
    }

    Ref<LayoutGroup> _layoutGroup;
};

/// The flag is a trigger: it lays the target out at once, and goes back to false.
class GuiViewComponentRebuildLayout final : public GuiViewComponentBoolBase {
    void DescribeTargets(Fields& fields) override { fields.Required("target", _target); }

    // False is ignored, so the reset at the end does not start another layout pass. Without that
    // reset the flag would stay true, and a controller that sets it to true again would make no
    // change.
    void SetValue(bool shown) override {
        if (shown) {
            _target->MarkLayoutDirty();
            _target->RebuildLayoutNow();
            Model().Value.Set(false);
        }
    }

    Ref<RectTransform> _target;
};

// One flag switches a whole list of targets, each with its own pair of scales. Both scales are
// absolute and default to one, so the scale that a target has in the template is overwritten, not
// multiplied.
class GuiViewComponentScaler final : public GuiViewComponentBoolBase {
    struct ScalerSettings {
        Ref<SceneObject> target;
        Vector3 scale = Vector3::One;
        Vector3 scaleDefault = Vector3::One;

        void Describe(Fields& fields) {
            fields.Required("target", target);
            fields("scale", scale);
            fields("scaleDefault", scaleDefault);
        }
    };

    void DescribeTargets(Fields& fields) override { fields("targets", _targets); }

    void SetValue(bool shown) override {
        for (const ScalerSettings& settings : _targets) {
            settings.target->SetLocalScale(shown ? settings.scale : settings.scaleDefault);
        }
    }

    std::vector<ScalerSettings> _targets;
};

/// Scales the target by what the curve makes of the value.
class GuiViewComponentSizeBehaviour final : public GuiViewComponentSetFloatBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("target", _target);
        fields.Required("curve", _curve);
    }
    // The scale is uniform and absolute: where the curve gives 0.5, the target gets (0.5, 0.5,
    // 0.5), whatever its scale was before.
    void SetValue(float value) override { _target->SetLocalScale(Vector3::One * _curve.Evaluate(value)); }

    Ref<SceneObject> _target;
    Curve _curve;
};

/// Tells the controller one of the view's objects.
class GuiViewComponentTransform final : public GuiViewComponentBase<ModelComponentTransform> {
    void DescribeSettings(Fields& fields) override { fields.Required("target", _target); }
    void CustomInit() override { Model().Target.Set(_target); }

    Ref<SceneObject> _target;
};

/// `offset` is in metres.
class GuiViewComponentViewportMover final : public GuiViewComponentBase<ModelComponentViewportMover> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("moveTarget", _moveTarget);
        fields("offset", _offset);
    }

    void CustomInit() override {
        // Polled, because the target and the camera can both move without any change in the model.
        EveryFrame([this] {
            if (const Ref<SceneObject>& target = Model().Target.Value(); target && Model().camera) {
                // The offset is added along the world's axes before the projection, so it does not
                // turn with the target, and with a perspective camera it looks smaller from
                // farther away. Without a target or a camera this is skipped, and the element
                // stays at its last place.
                _moveTarget->SetPosition(Model().camera->WorldToScreen(target->Position() + _offset));
            }
        });
    }

    Ref<SceneObject> _moveTarget;
    Vector3 _offset;
};

/// Publishes elements of the view by name, for as long as it is bound.
class GuiViewComponentReferences final : public GuiViewComponentBase<ModelComponentReferences> {
    struct Settings {
        std::string key;
        Ref<RectTransform> target;

        void Describe(Fields& fields) {
            fields.Required("key", key);
            fields.Required("target", target);
        }
    };

    void DescribeSettings(Fields& fields) override { fields("references", _references); }

    void CustomInit() override {
        for (const Settings& reference : _references) {
            Model().References.Add(reference.key, reference.target);
        }
    }

    // Takes the entries out by key alone, without comparing the element stored there. It walks the
    // same list as CustomInit, so the keys must not change while the view is bound.
    void CustomUninit() override {
        for (const Settings& reference : _references) {
            Model().References.Remove(reference.key);
        }
    }

    std::vector<Settings> _references;
};

/// Keeps the hole of an overlay over the element published as `idReference`.
class GuiViewComponentRectSelectComponent final : public GuiViewComponentBase<ModelComponentReferences> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("tiledRectView", _tiledRectView);
        fields("idReference", _idReference);
    }

    void CustomInit() override {
        const auto& references = Model().References;
        // Picks up an element that was published before this component was bound. The events below
        // cover those that come later, so the order in which the two views are bound does not
        // matter.
        _followed = references.GetSafe(_idReference);
        // A first publication and a replacement under the same key raise different events, and
        // both mean that another element has to be followed.
        for (auto* event : {&references.OnAddItem, &references.OnElementChange}) {
            Subscriptions().ListenEvent(*event,
                                        [this](const GenericPairEventArgs<std::string, Ref<RectTransform>>& entry) {
                                            if (entry.Key == _idReference) {
                                                _followed = entry.Value;
                                            }
                                        });
        }
        // Cuts again in every frame, since the followed element can move or change size without an
        // event. While there is none, the overlay is not touched.
        EveryFrame([this] {
            if (_followed) {
                _tiledRectView->CutByRect(*_followed);
            }
        });
    }

    Ref<CutTiledRectView> _tiledRectView;
    std::string _idReference;
    Ref<RectTransform> _followed;
};

} // namespace

// The registry is given the strings, not the C++ names, so a class can be renamed here as long as
// its string stays the same.
void AddTransformComponents(ContentTypes& types) {
    types.Add<GuiViewComponentAnchoredPosition>("GuiViewComponentAnchoredPosition");
    types.Add<GuiViewComponentAnchoredSize>("GuiViewComponentAnchoredSize");
    types.Add<GuiViewComponentEulerAngles>("GuiViewComponentEulerAngles");
    types.Add<GuiViewComponentLayoutElementMinWidth>("GuiViewComponentLayoutElementMinWidth");
    types.Add<GuiViewComponentMinMax>("GuiViewComponentMinMax");
    types.Add<GuiViewComponentMinimap>("GuiViewComponentMinimap");
    // This name is an alias of GuiViewComponentAnchoredPosition, so one class is registered under
    // two strings, and a change to it affects both.
    types.Add<GuiViewComponentMinimapPointerDirection>("GuiViewComponentMinimapPointerDirection");
    types.Add<GuiViewComponentParent>("GuiViewComponentParent");
    types.Add<GuiViewComponentPosition3>("GuiViewComponentPosition3");
    types.Add<GuiViewComponentRebuildLayout>("GuiViewComponentRebuildLayout");
    types.Add<GuiViewComponentRectSelectComponent>("GuiViewComponentRectSelectComponent");
    types.Add<GuiViewComponentRectTransformPosition>("GuiViewComponentRectTransformPosition");
    types.Add<GuiViewComponentRectTransformSizeDelta>("GuiViewComponentRectTransformSizeDelta");
    types.Add<GuiViewComponentRectTransformSizeDeltaWithCanvasSizeModifier>(
        "GuiViewComponentRectTransformSizeDeltaWithCanvasSizeModifier");
    types.Add<GuiViewComponentReferences>("GuiViewComponentReferences");
    types.Add<GuiViewComponentScaler>("GuiViewComponentScaler");
    types.Add<GuiViewComponentSizeBehaviour>("GuiViewComponentSizeBehaviour");
    types.Add<GuiViewComponentTransform>("GuiViewComponentTransform");
    types.Add<GuiViewComponentViewportMover>("GuiViewComponentViewportMover");
    types.Add<GuiViewLayoutGroopAnchor>("GuiViewLayoutGroopAnchor");
}

} // namespace Qel::Lumo::Client
