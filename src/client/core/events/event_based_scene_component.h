#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "platform/scene/scene_component.h"

namespace Qel::Lumo::Client {

/// Base of a scene component that listens to events until it is destroyed.
class EventBasedSceneComponent : public SceneComponent, protected EventBased {
protected:
    void OnDestroyed() override { UnsubscribeEvent(); }
};

} // namespace Qel::Lumo::Client
