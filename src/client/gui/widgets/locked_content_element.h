#pragma once

#include "client/core/locked_content.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_view.h"

namespace Qel::Lumo::Client {

/// Shows its object while a feature is unlocked, or with `invert` while it is locked.
class LockedContentElement final : public SceneComponent, public INeedInjection, public IGuiViewAnimationComponent {
public:
    void Describe(Fields& fields) override {
        fields("content", _content);
        fields("invert", _invert);
    }

    /// Whether the object is shown.
    bool IsUnlocking() const { return _isUnlocking; }
    /// False hides the object whatever the feature's state.
    void ChangeExternalLock(bool isUnlocking);

    void Inject(DiContainer& container) override { container.Fill(_lockedContentManager, _tutorialUnlocker); }
    void AfterInjection() override { UpdateState(); }
    void Init(IProcessAggregator& processAggregator) override;
    void Uninit() override { _subscriptions.Unsubscribe(); }

    /// Raised after every evaluation, changed or not.
    GameEvent<GameEventSimpleArg<bool>> OnChangeUnlocking;

private:
    void UpdateState();

    LockableContent _content = LockableContent::Quests;
    bool _invert = false;
    ILockedContentManager* _lockedContentManager = nullptr;
    ITutorialLockedContentManager* _tutorialUnlocker = nullptr;
    bool _isExternalUnlocking = true;
    bool _isUnlocking = false;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
