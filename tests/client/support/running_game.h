#pragma once

#include <gtest/gtest.h>

#include "base/clock.h"
#include "client/app/application.h"
#include "client/core/settings/game_settings.h"
#include "client/meta/player_facade.h"
#include "platform/support/ui_driver.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {

class CommandGate;

/// Keeps every analytics event.
struct RecordedAnalytics final : Analytics::Client::IAnalyticsEventsStorage {
    void AddEvent(const Analytics::Client::AnalyticsEvent& event) override { events.push_back(event); }
    void Flush() override {}

    /// One parameter of each event of that name, as text.
    std::vector<std::string> Values(std::string_view eventName, const std::string& parameter) const;

    std::vector<Analytics::Client::AnalyticsEvent> events;
};

/// All that a view and its children show in words, a line each.
std::string TextsOf(const SceneObject& view);

/// The whole game, headless, on a simulated clock and a data folder of its own. It rests after start-up unless
/// `options.goesToBattle` is set.
class RunningGame : public testing::Test {
protected:
    static constexpr float FrameSeconds = 1.0F / 60;

    RunningGame();

    /// Ends the game that runs, if any, and makes a new one that has not had its first frame.
    void Launch();
    /// Launches, and runs through start-up.
    void Start();

    /// False if it has not come true after that much game time. With `waitsForPeers`, frames also take real time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = 30);
    [[nodiscard]] bool RunToState(std::string_view state, float seconds = 30);
    /// Until the lobby has entered, with its services and screens.
    [[nodiscard]] bool RunToLobby(float seconds = 30);
    /// Until the lobby is in that screen state. The weekly calendars, which open at the lobby's entry when a day
    /// waits to be claimed, are left at once for the main screen, unless they are the state asked for.
    [[nodiscard]] bool RunToLobbyState(std::string_view state, float seconds = 30);
    void RunFor(float seconds);
    /// Runs until the task has ended, and gives its result or throws its error.
    template <class T>
    T Await(const Task<T>& task) {
        if (!RunUntil([&task] { return task.IsCompleted(); })) {
            throw TimeoutException("The task has not ended");
        }
        return task.Result();
    }

    /// From the next launch on, the game's clock stands still but where the test moves it.
    ManualClock& StopTheClock();
    /// From the next launch on, a gate stands in front of the in-process meta server; this is the last launch's.
    const std::shared_ptr<CommandGate>& GateCommands();
    /// Starts a command of the player whose answer the gate holds, runs that many seconds of frames and of the stopped
    /// clock, checks that the answer is still held, then lets it through and waits for it.
    void RunWhileACommandIsOnItsWay(CommandGate& gate, float seconds);

    /// The view made from that template, while it is shown.
    SceneObject* View(std::string_view templatePath);
    /// Waits for the view, and clicks its object of that name as a player would.
    void Click(std::string_view templatePath, std::string_view objectName);

    SceneWorld& World() { return game->World(); }
    GameSettings& Settings() { return GameSettings::Instance(World()); }
    template <class T>
    T& Service() {
        return game->Services().Resolve<T>();
    }
    IPlayerManagerHighLevel& Facade() { return Service<IPlayerManagerHighLevel>(); }

    Testing::LogGuard log;
    TemporaryFolder data;
    const std::shared_ptr<RecordedAnalytics> analytics = std::make_shared<RecordedAnalytics>();
    ApplicationOptions options;
    bool waitsForPeers = false;
    std::optional<Application> game;

private:
    ManualClock _stoppedClock;
    std::optional<ScopedClock> _stopsClock;
    std::shared_ptr<CommandGate> _gate;
    /// The stay in the lobby whose entry is past the calendars.
    const void* _stayPastCalendars = nullptr;
};

} // namespace Qel::Lumo::Client
