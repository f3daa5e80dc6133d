/*
 * Works out anew whether the object is shown after injection, at unlock events and when the
 * external switch changes.
 */
#include "client/gui/widgets/locked_content_element.h"

namespace Qel::Lumo::Client {

void LockedContentElement::ChangeExternalLock(bool isUnlocking) {
    _isExternalUnlocking = isUnlocking;
    UpdateState();
}

void LockedContentElement::Init(IProcessAggregator&) {
    _subscriptions.ListenEvent(_tutorialUnlocker->OnUnlock(), [this] { UpdateState(); });
}

void LockedContentElement::UpdateState() {
    // With `invert`, a locked feature gives false != true, so the object shows unless the external
    // switch is off.
    _isUnlocking = _isExternalUnlocking && _lockedContentManager->IsUnlocked(_content) != _invert;
    Object().SetActive(_isUnlocking);
    OnChangeUnlocking.Dispatch(this, _isUnlocking);
}

} // namespace Qel::Lumo::Client
