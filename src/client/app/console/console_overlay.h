#pragma once

#include <string>
#include <vector>

#include "client/battle/combat_views/map_gizmos.h"
#include "platform/math/vector.h"
#include "platform/scene/frame.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class DebugUi;
class Input;
class SceneWorld;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// Six quick taps in the top right corner of the screen.
class MultiTapConsoleActivator {
public:
    static constexpr int ActivationTapCount = 6;
    static constexpr float CombinationDropTimer = 0.4F;
    static constexpr float ButtonViewPortSize = 0.2F;

    /// Once a frame. True in the frame of the last tap.
    bool Update(const Input& input, Vector2 screenSize, float deltaTime);

private:
    int _currentComboCount = 0;
    float _currentTimer = 0;
};

/// The developer's windows: the command line, which the taps open, and the two panels that its commands switch on.
class ConsoleOverlay final : public WorldService {
public:
    explicit ConsoleOverlay(SceneWorld& world) : _world(world) {}

    bool isOpen = false;
    bool showsFpsGraph = false;
    bool showsRendererDebugger = false;
    /// The shapes of what the map defines, which the renderer's panel switches on.
    bool showsGizmos = false;

    void OnPhase(FramePhase phase) override;

private:
    void DrawCommandLine(DebugUi& ui);
    void DrawFpsGraph(DebugUi& ui);
    void DrawRendererDebugger(DebugUi& ui);

    SceneWorld& _world;
    MultiTapConsoleActivator _activator;
    std::string _line;
    std::string _failure;
    std::vector<float> _frameRates;
    MapGizmos _gizmos;
};

} // namespace Qel::Lumo::Client
