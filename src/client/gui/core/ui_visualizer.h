#pragma once

#include "client/gui/core/gui_history.h"
#include "platform/scene/scene_component.h"

namespace Qel::Lumo::Client {

/// The root of one layer. The lower its order, the nearer the layer is to the player.
struct DrowOrderSettings {
    UILayers layer = UILayers::Screen;
    int order = 0;
    Ref<SceneObject> root;

    void Describe(Fields& fields);
};

/// On the UI canvas: the roots of the layers, and the two objects that all dialogs share.
class UiSceneObjectReferences final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    const std::vector<DrowOrderSettings>& OrderSettings() const { return _orderSettings; }
    /// Null for a layer that has none.
    SceneObject* GetRoot(UILayers layer) const;
    SceneObject& InputBlocker() const { return *_inputBloker; }
    SceneObject& FadeBackground() const { return *_fadeBackgorund; }

private:
    std::vector<DrowOrderSettings> _orderSettings;
    Ref<SceneObject> _inputBloker;
    Ref<SceneObject> _fadeBackgorund;
};

/// Arranges the open dialogs: each fills its layer's root, the blocker and the fade lie just beneath the front-most
/// dialog that asks for them, and a dialog shown with `ShowDialogMode::HidePrevious` hides the views that it stands
/// over, in its layer and the layers behind it, until it closes.
class UiVisualizer {
public:
    UiVisualizer(UiSceneObjectReferences& references, GUIHistoryModel& history);

private:
    void HandleAddHistory(const DialogHistoryContainer& entry);
    void UpdateSharedObjects();
    void PlaceBeneathFrontMost(SceneObject& shared, bool ShowDialogOptions::* wanted) const;
    void HideCovered();

    Ref<UiSceneObjectReferences> _references;
    const GUIHistoryModel& _history;
    std::array<Subscription, 3> _subscriptions;
    /// The views that this has hidden, and only those it shows again.
    std::vector<const GUIWidget*> _hidden;
};

} // namespace Qel::Lumo::Client
