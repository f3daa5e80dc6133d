#pragma once

#include "client/core/events/game_event.h"

namespace Qel::Lumo::Client {

/// The process-wide switch that makes UI animations jump to their end. The screen that sets it resets it.
namespace AnimationSkipController {

bool IsSkippingAnimation();
void SetIsSkippingAnimation(bool skipping);
/// Raised just before the switch is set.
GameEvent<>& OnAnimationSkipRequested();
void SkipAnimations();
void Reset();

} // namespace AnimationSkipController

namespace AnimationTime {

/// The frame's delta time, or while skipping a span that ends any animation.
float DeltaTime(float frameDeltaTime);

} // namespace AnimationTime

} // namespace Qel::Lumo::Client
