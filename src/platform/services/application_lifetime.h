#pragma once

#include <exception>

#include "base/signal.h"

namespace Qel::Platform {

/// How the game and the loop that runs its frames speak to each other: `world.Get<ApplicationLifetime>()`.
class ApplicationLifetime {
public:
    int targetFrameRate = 0; ///< Frames a second; 0 for no limit.
    bool verticalSync = true;
    bool keepScreenAwake = false;

    /// Raised once, inside the first `Quit`.
    Signal<> OnWantsToQuit;
    /// Raised after the last frame, while everything still exists.
    Signal<> OnQuitting;
    /// Raised once the scenes are gone.
    Signal<> OnUnloading;

    /// The running frame is the last.
    void Quit() {
        if (!std::exchange(_isQuitRequested, true)) {
            OnWantsToQuit.Raise();
        }
    }
    bool IsQuitRequested() const { return _isQuitRequested; }

    /// Quits for a reason that whoever started the program has to hear: the loop throws it.
    void Fail(std::exception_ptr reason) {
        _failure = std::move(reason);
        Quit();
    }
    const std::exception_ptr& Failure() const { return _failure; }

private:
    std::exception_ptr _failure;
    bool _isQuitRequested = false;
};

} // namespace Qel::Platform
