/*
 * Keeps one flag for the whole process, which turns the frame time that DeltaTime returns into a
 * huge one. It stays set until it is cleared, so animations that start later are skipped too.
 */
#include "client/core/routines/animation_skip.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float SkippedFrameSeconds = 10000;

bool isSkippingAnimation = false;

} // namespace

bool AnimationSkipController::IsSkippingAnimation() {
    return isSkippingAnimation;
}

void AnimationSkipController::SetIsSkippingAnimation(bool skipping) {
    isSkippingAnimation = skipping;
}

GameEvent<>& AnimationSkipController::OnAnimationSkipRequested() {
    static GameEvent<> event;
    return event;
}

void AnimationSkipController::SkipAnimations() {
    // Handlers run with the flag as it was, so DeltaTime may still give them the normal frame
    // time.
    OnAnimationSkipRequested().Dispatch(nullptr);
    isSkippingAnimation = true;
}

void AnimationSkipController::Reset() {
    isSkippingAnimation = false;
}

float AnimationTime::DeltaTime(float frameDeltaTime) {
    return isSkippingAnimation ? SkippedFrameSeconds : frameDeltaTime;
}

} // namespace Qel::Lumo::Client
