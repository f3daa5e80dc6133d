#pragma once

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Moves some widgets towards a look, a step at a time. A state changer runs those of the state that is entered.
class BaseTweenBehaviour : public SceneComponent {
public:
    /// True when every target has arrived.
    virtual bool Tween(float speed, float dt) = 0;
    virtual void ApplyImmediately() {}
};

} // namespace Qel::Lumo::Client
