#pragma once

#include <memory>
#include <optional>

#include "base/clock.h"
#include "base/files.h"
#include "base/task.h"
#include "client/app/launch_options.h"
#include "platform/scene/scene_world.h"
#include "platform/services/di_container.h"
#include "platform/window/window.h"

namespace Qel::Platform {
class Display;
class Preferences;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

class LobbyState;

class ApplicationInitializer;

struct ApplicationOptions : LaunchOptions {
    /// Without a window the game is the same, but draws nothing.
    std::optional<WindowOptions> window;
    bool hasSound = false;
    /// Time passes only by the seconds given to `Frame`, however long that takes.
    bool simulatesClock = false;
    /// With a simulated clock, one seed always gives the same run.
    Maybe<int> seed;
    /// The threads that help with pure batches (`Workers`); the default is the machine's, and 0 runs them all on the
    /// game's thread, to the same bits.
    Maybe<int> workerThreads;
};

/// The window as start-up will ask for it, from what the player kept, so that nothing jumps once the game has
/// started: full screen on a new player's first start, else the resolution that the player chose.
WindowOptions StartWindow(WindowOptions asked, const Preferences& kept);

/// The whole game, for `lumo`, the driver and tests alike. It starts in its first frame: until then the world's
/// settings and services may still be changed. One at a time in a process, and one process at a time on a data folder.
///
/// Scene components reach services through `World().Get<DiContainer>()`.
class Application {
public:
    explicit Application(ApplicationOptions options);
    ~Application();

    /// Runs one frame, `seconds` after the last. False once the game has quit. An unseen frame can skip drawing.
    bool Frame(float seconds, bool draws = true);
    /// Runs frames in real time until the game quits, or `isInterrupted` says so.
    void Run(const std::function<bool()>& isInterrupted);

    SceneWorld& World() { return _world; }
    /// During a battle, the battle's container.
    DiContainer& Services() { return _world.Get<DiContainer>(); }
    /// Null without a window.
    Display* GetDisplay() const { return _display.get(); }
    /// The class name of the innermost current state of the application.
    std::string StateName() const;
    /// The lobby once its entry has built its services and screens; else null.
    const LobbyState* Lobby() const;
    /// In the lobby, the class name of its current screen state; else empty.
    std::string LobbyStateName() const;
    /// Start-up has passed, and the game works.
    bool IsWorking() const;

private:
    void OpenWindow();
    void ApplyWindowWishes();

    ApplicationOptions _options;
    FolderLock _dataLock;
    ManualClock _simulatedClock;
    std::optional<ScopedClock> _clockReplacement;
    SceneWorld _world;
    std::unique_ptr<Display> _display;
    std::unique_ptr<ApplicationInitializer> _initializer;
    /// Last, so that unfinished tasks end before the services they work for.
    TaskContext _tasks;
    bool _isStarted = false;
    Maybe<bool> _appliedVerticalSync;
};

} // namespace Qel::Lumo::Client
