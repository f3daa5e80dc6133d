/*
 * Drives the object's `ClipPlayer` with one clip at a time, remembered by name. `RestartAnimation`
 * clears the old track and starts the new one, and late update hides the object once the clip is
 * complete, if that was asked for.
 */
#include "client/gui/widgets/skeletal_graphic.h"

#include "platform/animation/clip_player.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

void SkeletalGraphic::RestartAnimation(const std::string& animationName, bool isLoop, bool hideOnComplete) {
    ClearTrack();
    // Set after `ClearTrack`, which resets it. With an empty name it still applies, so the object
    // is hidden at the next late update.
    _hideOnComplete = hideOnComplete;
    if (animationName.empty()) {
        return;
    }
    Player().State(animationName).wrap = isLoop ? WrapMode::Loop : WrapMode::Once;
    _animationName = animationName;
    // Freezing is kept as the speed of a clip, so a newly started one has to be given the current
    // setting.
    SetFreeze(_freeze);
    Player().Play(animationName);
    Player().Advance(0);
}

void SkeletalGraphic::ClearTrack() {
    Player().Stop();
    _animationName.clear();
    _hideOnComplete = false;
}

bool SkeletalGraphic::IsComplete() const {
    const ClipState* state = _animationName.empty() ? nullptr : Player().FindState(_animationName);
    return !state || !state->isPlaying || state->time >= state->Length();
}

void SkeletalGraphic::SetFreeze(bool freeze) {
    _freeze = freeze;
    if (!_animationName.empty()) {
        Player().State(_animationName).speed = freeze ? 0 : 1;
    }
}

void SkeletalGraphic::OnLateUpdate() {
    if (_hideOnComplete && IsComplete()) {
        // Cleared first, so that an object switched on again is not hidden at once.
        _hideOnComplete = false;
        Object().SetActive(false);
    }
}

ClipPlayer& SkeletalGraphic::Player() const {
    return Object().Get<ClipPlayer>();
}

} // namespace Qel::Lumo::Client
