/*
 * Assembles the game's world from its launch options and drives it frame by frame until something
 * asks to quit. The constructor provides the preferences before it opens the window, which reads
 * them, and makes the initializer last; the start itself happens over the first frames. A running
 * frame handles the window, moves the clock, runs timers, tasks and the world, and then presents
 * the picture. ApplicationLifetime is the shared meeting point: quit requests, failures, the frame
 * rate and the window's wishes are all read from it.
 */
#include "client/app/application.h"

#include <chrono>
#include <thread>

#include "base/log_sink.h"
#include "base/random.h"
#include "base/scope_exit.h"
#include "base/workers.h"
#include "client/app/application_initializer.h"
#include "client/app/game_content.h"
#include "client/app/states/lobby_state.h"
#include "client/app/states/working_states.h"
#include "client/battle/camera_render/camera_content.h"
#include "client/core/settings/game_quality.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/dialogs/unopened_links.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "platform/assets/assets.h"
#include "platform/audio/sound_engine.h"
#include "platform/input/screen.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/frame_timings.h"
#include "platform/services/preferences.h"
#include "platform/services/retry.h"
#include "platform/services/url_opener.h"
#include "platform/window/display.h"

namespace Qel::Lumo::Client {

WindowOptions StartWindow(WindowOptions asked, const Preferences& kept) {
    asked.fullScreen = ManagerPlayerSettings::KeptFullScreen(kept);
    // The kept size counts only for a window. Asked for 1280x720 with 1600x900 kept, a windowed
    // start gets 1600x900, while a full-screen start leaves the asked 1280x720 in place.
    if (const Maybe<Resolution> chosen = ManagerPlayerSettings::KeptResolution(kept); chosen && !asked.fullScreen) {
        asked.width = chosen->x;
        asked.height = chosen->y;
    }
    return asked;
}

// The lock reads the folder from the member, because the parameter has been moved from by then.
// This depends on `_options` being declared before `_dataLock`.
Application::Application(ApplicationOptions options) : _options(std::move(options)), _dataLock(_options.dataFolder) {
    // The clock and the seed are set before the services are made, so that anything which reads
    // the time or draws a number while being built already gets the simulated ones.
    if (_options.simulatesClock) {
        _clockReplacement.emplace(_simulatedClock);
    }
    if (_options.seed) {
        Random::Reseed(*_options.seed);
    }
    if (_options.workerThreads) {
        _world.Provide(std::make_shared<Workers>(*_options.workerThreads));
    }
    Assets::Install(_world, _options.contentFolder.empty() ? Files::ContentFolder() : _options.contentFolder,
                    GameContent());
    if (_options.skipsTutorials) {
        for (GameEnvironment& environment : GameSettings::Instance(_world).environments) {
            environment.skipTutor = true;
            environment.skipMetaTutor = true;
        }
    }
    _world.Provide(std::make_shared<Preferences>(_options.dataFolder / "preferences.json"));
    _world.Provide<IUrlOpener>(std::make_shared<DesktopUrlOpener>());
    if (_options.window) {
        OpenWindow();
    }
    if (_options.hasSound) {
        auto speakers = SoundDevice::OpenSpeakers();
        if (!speakers) {
            LogSink::Write(LogLevel::Warning, "No sound device was found: the game plays without sound");
        }
        _world.Get<SoundEngine>().SetDevice(std::move(speakers));
    }
    _initializer = std::make_unique<ApplicationInitializer>(_world, _options);
}

Application::~Application() {
    // Stopping needs the world, the display and the services, so it happens here, before the
    // members are destroyed.
    _initializer->Stop();
}

bool Application::Frame(float seconds, bool draws) {
    // The processor's part of the frame, in the machine's own time, also when the game's clock is simulated.
    const auto frameStart = std::chrono::steady_clock::now();
    // The guard stores the time on every way out, so a frame that returns early or throws is
    // measured too.
    const ScopeExit measure([this, frameStart] {
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - frameStart;
        _world.Get<FrameTimings>().SetCpuFrameTime(spent.count());
    });
    auto& lifetime = _world.Get<ApplicationLifetime>();
    if (_display && !_display->BeginFrame(seconds)) {
        lifetime.Quit();
    }
    // Without a window the screen is whatever size the game asks for.
    if (auto& screen = _world.Get<Screen>(); !_display) {
        if (const auto request = screen.TakeRequest()) {
            screen.SetMode(*request);
        }
    }
    if (lifetime.IsQuitRequested()) {
        return false;
    }
    // The frame goes on even while start-up is unfinished, so timers, tasks and the world already
    // run during the wait for analytics.
    if (!_isStarted) {
        _isStarted = _initializer->Start(seconds);
    }

    // Advanced before the timers, tasks and world, so that with a simulated clock they all see the
    // time at this frame's end.
    _simulatedClock.Advance(TimeSpan::FromSeconds(seconds));
    _world.Get<TaskTimers>().Poll();
    _tasks.RunPending();
    _world.Tick(seconds);
    SayUnopenedLinks(_world.Get<IUrlOpener>(), Services());
    // A failure recorded during the frame leaves through the caller only after the world has
    // ticked, and nothing is presented for that frame.
    if (lifetime.Failure()) {
        std::rethrow_exception(lifetime.Failure());
    }
    if (_display && draws) {
        ApplyWindowWishes();
        _display->Present();
    }
    return !lifetime.IsQuitRequested();
}

void Application::Run(const std::function<bool()>& isInterrupted) {
    using Steady = std::chrono::steady_clock;
    auto& lifetime = _world.Get<ApplicationLifetime>();
    Steady::time_point frameStart = Steady::now();
    Steady::time_point nextFrame = frameStart;
    // No time has passed before the first frame, so it gets 0 seconds.
    for (float seconds = 0; Frame(seconds);) {
        // A rate of 0 or less runs without waiting. At 50 frames a second a deadline at 100 ms is
        // followed by one at 120; if the frame ends only at 135, the deadline becomes 135 and the
        // next one 155.
        if (lifetime.targetFrameRate > 0) {
            // A late frame is not made up for.
            nextFrame = std::max(nextFrame + Steady::duration(std::chrono::seconds(1)) / lifetime.targetFrameRate,
                                 Steady::now());
            std::this_thread::sleep_until(nextFrame);
        }
        // The loop does not break off here: the next call to Frame sees the request and returns
        // false.
        if (isInterrupted()) {
            lifetime.Quit();
        }
        const Steady::time_point now = Steady::now();
        // The exchange hands back the old start and stores the new one in a single step, so the
        // sleep is counted and no time is lost between frames.
        seconds = std::chrono::duration<float>(now - std::exchange(frameStart, now)).count();
    }
}

std::string Application::StateName() const {
    const IState* state = _initializer->StateMachine().Current();
    if (const auto* working = dynamic_cast<const WorkingApplicationState*>(state)) {
        state = working->InnerMachine().Current();
    }
    return state != nullptr ? ShortNameOf(typeid(*state)) : std::string();
}

const LobbyState* Application::Lobby() const {
    const auto* working = dynamic_cast<const WorkingApplicationState*>(_initializer->StateMachine().Current());
    const auto* lobby =
        working != nullptr ? dynamic_cast<const LobbyState*>(working->InnerMachine().Current()) : nullptr;
    // The lobby can be the current state before its state machine exists. Until then it counts as
    // absent, so callers can use `Fsm()` without a check, as LobbyStateName does.
    return lobby != nullptr && lobby->Fsm() != nullptr ? lobby : nullptr;
}

std::string Application::LobbyStateName() const {
    const LobbyState* lobby = Lobby();
    const IState* state = lobby != nullptr ? lobby->Fsm()->Current() : nullptr;
    if (state == nullptr) {
        return {};
    }
    const IState& current = *state;
    return ShortNameOf(typeid(current));
}

bool Application::IsWorking() const {
    return dynamic_cast<const WorkingApplicationState*>(_initializer->StateMachine().Current()) != nullptr;
}

void Application::OpenWindow() {
    _display = std::make_unique<Display>(_world, StartWindow(*_options.window, _world.Get<Preferences>()));
    AddRenderFeatures(_world.Get<Renderer>());
    // Until the player chooses, a graphics card gets the best picture. Without a choice the level is the lowest.
    if (auto& preferences = _world.Get<Preferences>();
        !Renderer::IsSoftware() && !preferences.HasKey(GameQualityManager::QualityLevelParamName)) {
        preferences.SetInt(GameQualityManager::QualityLevelParamName, GameQualityManager::QualityHigh);
    }
}

void Application::ApplyWindowWishes() {
    const auto& lifetime = _world.Get<ApplicationLifetime>();
    // The applied value starts empty, so the first drawn frame always sets it; after that the
    // window is told only of a change. The wish to stay awake is passed on with every drawn frame.
    if (_appliedVerticalSync != lifetime.verticalSync) {
        _appliedVerticalSync = lifetime.verticalSync;
        _display->GetWindow().SetVerticalSync(lifetime.verticalSync);
    }
    _display->GetWindow().KeepScreenAwake(lifetime.keepScreenAwake);
}

} // namespace Qel::Lumo::Client
