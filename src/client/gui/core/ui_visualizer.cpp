/*
 * Keeps the objects on screen in step with the dialog history. A new entry's view is put under its
 * layer's root, and each addition, removal or clearing recomputes the shared state from the whole
 * history: where the input blocker and the fade sit, and which views are covered. A lower layer
 * order counts as nearer the front, and within a layer the later entry does.
 */
#include "client/gui/core/ui_visualizer.h"

#include <algorithm>

#include "client/gui/core/gui_view.h"
#include "client/gui/widgets/transform_extensions.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

void FillParent(SceneObject& object) {
    if (auto* element = object.Find<RectTransform>()) {
        object.SetLocalPose({});
        element->Stretch();
    }
}

} // namespace

void DrowOrderSettings::Describe(Fields& fields) {
    fields.Required("layer", layer);
    fields("order", order);
    fields.Required("root", root);
}

void UiSceneObjectReferences::Describe(Fields& fields) {
    fields("orderSettings", _orderSettings);
    fields.Required("inputBlocker", _inputBloker);
    fields.Required("fadeBackground", _fadeBackgorund);
}

// Null when no setting names the layer; with duplicates the first one wins.
SceneObject* UiSceneObjectReferences::GetRoot(UILayers layer) const {
    const auto found = std::ranges::find(_orderSettings, layer, &DrowOrderSettings::layer);
    return found != _orderSettings.end() ? found->root.Get() : nullptr;
}

UiVisualizer::UiVisualizer(UiSceneObjectReferences& references, GUIHistoryModel& history)
    : _references(references), _history(history),
      _subscriptions{history.OnAddHistory.Subscribe({this, &UiVisualizer::HandleAddHistory}),
                     history.OnRemoveHistory.Subscribe([this](const auto&, int) { UpdateSharedObjects(); }),
                     history.OnAllHistoryClear.Subscribe([this] { UpdateSharedObjects(); })} {}

// The entry must already have its view. A view without a RectTransform stays where it is in the
// scene, but still counts for the blocker, the fade and covering.
void UiVisualizer::HandleAddHistory(const DialogHistoryContainer& entry) {
    SceneObject& view = entry.View->Object();
    if (view.Find<RectTransform>()) {
        view.SetParent(_references->GetRoot(entry.ShowOptions.Layer), Keep::LocalPose);
        FillParent(view);
    }
    UpdateSharedObjects();
}

void UiVisualizer::UpdateSharedObjects() {
    // The GUI root may be destroyed before the history stops sending events.
    if (_references) {
        PlaceBeneathFrontMost(_references->InputBlocker(), &ShowDialogOptions::BlockOtherArea);
        PlaceBeneathFrontMost(_references->FadeBackground(), &ShowDialogOptions::FadeBackground);
        HideCovered();
    }
}

// A screen shown as a dialog lets the world through its backdrop, and would let the views beneath it show through as
// well: the dialog that it was opened from, and the screen under that.
void UiVisualizer::HideCovered() {
    // Walks from front to back. With A then B in the order 0 layer and C in the order 1 layer, a B
    // that hides previous views leaves itself visible and switches off A and C. Once B leaves the
    // history, A and C are switched on again.
    std::vector<const DrowOrderSettings*> layers;
    for (const DrowOrderSettings& layer : _references->OrderSettings()) {
        layers.push_back(&layer);
    }
    std::ranges::sort(layers, {}, &DrowOrderSettings::order);
    std::vector<const GUIWidget*> hidden;
    bool covered = false;
    for (const DrowOrderSettings* layer : layers) {
        const ControllersHistory& entries = _history.HistoryOf(layer->layer);
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            GUIWidget* view = (*entry)->View.Get();
            if (view == nullptr) {
                continue;
            }
            const bool wasHidden = std::ranges::find(_hidden, view) != _hidden.end();
            // A view that was inactive on its own account is not recorded, so uncovering does not
            // switch it on. One hidden earlier stays recorded while it is covered.
            if (covered && (wasHidden || view->Object().IsActive())) {
                view->Object().SetActive(false);
                hidden.push_back(view);
            } else if (!covered && wasHidden) {
                view->Object().SetActive(true);
            }
            // Updated after the entry's own view is handled, so a view never hides itself.
            covered = covered || (*entry)->ShowOptions.Mode == ShowDialogMode::HidePrevious;
        }
    }
    // Rebuilt on each pass, so views that left the history drop out. The stored pointers are
    // compared with live views and not followed.
    _hidden = std::move(hidden);
}

void UiVisualizer::PlaceBeneathFrontMost(SceneObject& shared, bool ShowDialogOptions::* wanted) const {
    GUIWidget* anchor = nullptr;
    int anchorOrder = std::numeric_limits<int>::max();
    for (const DrowOrderSettings& layer : _references->OrderSettings()) {
        for (const DialogHistoryEntry& entry : _history.HistoryOf(layer.layer)) {
            // The <= lets a later entry of the same order replace an earlier one. If order 1 holds
            // X and order 0 holds Y then Z, and each wants the object, the anchor moves from X to
            // Y to Z, whichever layer is listed first.
            if (entry->ShowOptions.*wanted && entry->View && layer.order <= anchorOrder) {
                anchor = entry->View.Get();
                anchorOrder = layer.order;
            }
        }
    }
    if (anchor) {
        TransformExtensions::SetTransformAfterOrBefore(shared, anchor->Object(), true);
        FillParent(shared);
    }
    // With no entry asking for it, the shared object is switched off where it stands.
    shared.SetActive(anchor != nullptr);
}

} // namespace Qel::Lumo::Client
