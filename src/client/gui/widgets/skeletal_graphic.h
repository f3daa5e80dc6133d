#pragma once

#include "base/maybe.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class ClipPlayer;
}

namespace Qel::Lumo::Client {

/// An animated figure of the UI: plays one named clip at a time of the `ClipPlayer` on its object.
class SkeletalGraphic final : public SceneComponent {
public:
    /// An empty name plays nothing, which is complete at once. An unknown one throws.
    /// `hideOnComplete` switches the object off when the clip has played through once.
    void RestartAnimation(const std::string& animationName, bool isLoop, bool hideOnComplete = false);
    void ClearTrack();

    /// Nothing is playing, or it has played through at least once.
    bool IsComplete() const;
    /// A frozen figure holds its pose, also that of a clip which starts meanwhile.
    void SetFreeze(bool freeze);

private:
    void OnLateUpdate() override;
    ClipPlayer& Player() const;

    std::string _animationName;
    bool _hideOnComplete = false;
    bool _freeze = false;
};

} // namespace Qel::Lumo::Client
