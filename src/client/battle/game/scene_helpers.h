#pragma once

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class ClipPlayer;
}

namespace Qel::Lumo::Client {

/// Destroys its object after a time.
class DestroyTimer final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    float timer = 0; ///< Seconds left.

private:
    void OnUpdate() override;
};

/// Leaves templates behind where its object was destroyed.
class SpawnOnDestroy final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    std::vector<Ref<SceneObject>> spawnObjects;

private:
    void OnDestroyed() override;
};

/// Starts a map's animation some time after the map.
class LevelAnimator final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    float _startAnimationDelay = 30; ///< Seconds.
    Ref<ClipPlayer> _levelAnimation;
};

/// A line of text that a developer opens with the backquote key. It executes nothing: Return writes it to the log.
class RukDebugConsole final : public SceneComponent {
public:
    bool IsShown() const { return _showConsole; }

private:
    void OnUpdate() override;
    void Edit();

    float _keyTime = 0; ///< Seconds since the key last worked.
    bool _showConsole = false;
    std::string _input;
};

} // namespace Qel::Lumo::Client
