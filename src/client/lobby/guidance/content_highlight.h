#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_view.h"
#include "client/screens/content_highlight_controller.h"

namespace Qel::Lumo::Client {

class AttentionMarkerIdTracker;

/// Shows its objects while the guidance highlights its key: with any value, or only with the id that its tracker
/// gives (or, with `ifNotEqual`, only with another one). Of the components that share a key and a group, one lights.
class ContentHighlight final : public SceneComponent, public IGuiViewAnimationComponent, public INeedInjection {
public:
    std::string key;
    bool anyValue = true;
    Ref<AttentionMarkerIdTracker> requiredValue;
    bool ifNotEqual = false;
    std::string group;
    std::vector<Ref<SceneObject>> objects;

    bool IsSpecificValue() const { return !anyValue; }
    bool HasGroup() const { return !group.empty(); }

    void Describe(Fields& fields) override;
    void Inject(DiContainer& container) override;
    void Init(IProcessAggregator& processAggregator) override;
    void Uninit() override;
    /// Lets another component of the group light at its next update.
    void ReleaseGroup();

private:
    void UpdateHighlight();

    IContentHighlightController* _controller = nullptr;
    SubscribeAggregator _subscriptions;
    std::shared_ptr<HighlightListener> _listener;
    std::optional<HighlightGroupHolder> _group;
    bool _isInitialized = false;
};

} // namespace Qel::Lumo::Client
