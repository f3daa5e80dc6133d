/*
 * Switches a set of scene objects on and off as the controller's highlight for a key changes. Init
 * subscribes to the key and, when a specific id is wanted, to the id tracker. Either change reruns
 * UpdateHighlight, which works the state out afresh, and Uninit gives back the group, the tracker
 * and the subscriptions.
 */
#include "client/lobby/guidance/content_highlight.h"

#include "client/lobby/guidance/attention_marker_id_tracker.h"

namespace Qel::Lumo::Client {

void StaticIdTracker::Describe(Fields& fields) {
    fields("id", id);
}

void ContentHighlight::Describe(Fields& fields) {
    fields("key", key);
    fields("anyValue", anyValue);
    fields("requiredValue", requiredValue);
    fields("ifNotEqual", ifNotEqual);
    fields("group", group);
    fields("objects", objects);
}

void ContentHighlight::Inject(DiContainer& container) {
    _controller = container.TryResolve<IContentHighlightController>();
}

void ContentHighlight::Init(IProcessAggregator&) {
    if (key.empty() || _controller == nullptr) {
        return;
    }
    _isInitialized = true;
    _listener = _controller->AddListener(key, [this] { UpdateHighlight(); });
    if (!anyValue) {
        requiredValue->Init();
        _subscriptions.ListenEvent(requiredValue->TrackId, [this] { UpdateHighlight(); });
    }
    UpdateHighlight();
}

void ContentHighlight::UpdateHighlight() {
    ReleaseGroup();
    // While the tracker gives no id, the question falls back to any value.
    const HighlightRequiredValue required = anyValue || !requiredValue->TrackId.Value()
                                                ? HighlightRequiredValue::Any()
                                                : HighlightRequiredValue::Specified(*requiredValue->TrackId.Value());
    const bool highlighted = _controller->IsHighlighted(key, required);
    bool show = highlighted;
    if (HasGroup()) {
        show = false;
        if (highlighted && _controller->IsGroupFree(group, key)) {
            _group.emplace(_controller->TakeGroup(group, key));
            show = true;
        }
    }
    if (!anyValue && ifNotEqual) {
        // Flips the result only while the key has a highlight. With the tracker at "a" and the key
        // lit for "b", false != true shows the objects; lit for "a", true != true hides them;
        // unlit, false != false leaves them hidden.
        show = show != _controller->HasHighlightFor(key);
    }
    for (const Ref<SceneObject>& object : objects) {
        if (object) {
            object->SetActive(show);
        }
    }
}

void ContentHighlight::ReleaseGroup() {
    // Forgotten once released: releasing it again would free the group for whoever holds it next.
    if (_group) {
        std::exchange(_group, std::nullopt)->Release();
    }
}

void ContentHighlight::Uninit() {
    // After an Init that returned early, the tracker was never initialised, so it isn't disposed
    // either.
    if (!std::exchange(_isInitialized, false)) {
        return;
    }
    ReleaseGroup();
    if (!anyValue) {
        requiredValue->Dispose();
    }
    if (const auto listener = std::exchange(_listener, nullptr)) {
        listener->Unsubscribe();
    }
    _subscriptions.Unsubscribe();
}

} // namespace Qel::Lumo::Client
