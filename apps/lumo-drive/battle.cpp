/*
 * Runs the whole game for one battle, measures each frame and prints and saves a report.
 * DriveBattle makes a temporary data folder and a log watch, then has a BattleRun play. Its
 * constructor checks the options and prepares the game's world before the first frame; Play steps
 * the game into the battle and then repeats one cycle: steer, set the frame's length, run and time
 * the frame, record, take pictures. The samples gather in vectors and are reduced to means and
 * percentiles only at the end. The report's finished flag steers much of this, since timing stops
 * once it is set while frames go on for the results.
 */
#include "battle.h"

#include <sys/resource.h>
#include <time.h>

#include "autopilot.h"
#include "base/files.h"
#include "base/random.h"
#include "base/scope_exit.h"
#include "battle_report.h"
#include "client/analytics/marketing_sinks.h"
#include "client/app/application.h"
#include "client/app/console/console_overlay.h"
#include "client/battle/game/engine_view_service.h"
#include "client/battle/game/network/in_proc_connection.h"
#include "client/core/settings/game_quality.h"
#include "client/meta/match_making_service.h"
#include "client/meta/player_facade.h"
#include "ecs_world/contexts.h"
#include "log_watch.h"
#include "meta_model/economy/lumo_player.h"
#include "online_battle.h"
#include "platform/assets/assets.h"
#include "platform/audio/sound_recorder.h"
#include "platform/services/application_lifetime.h"
#include "platform/services/console_commands.h"
#include "platform/services/preferences.h"
#include "platform/window/display.h"
#include "shared/foundation/log.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/rules/game_results.h"

namespace Qel::Lumo {
namespace {

using namespace Client;
using Steady = std::chrono::steady_clock;

constexpr float FrameSeconds = 1.0F / 60;
constexpr double MaxStartSeconds = 60;
/// A new player's first battle, scripted.
constexpr const char* TutorialMap = "VezavidTutorial";
/// Long enough for the match to be saved and its results to come up.
constexpr double SecondsAfterFinish = 10;
constexpr std::size_t FramesPerMeasuredPicture = 30;

double MillisecondsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

/// The processor time that this thread has taken, in milliseconds.
double ThreadMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_nsec) / 1e6;
}

/// The processor time that all threads of the process have taken, the graphics driver's included, in milliseconds.
double ProcessMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_nsec) / 1e6;
}

// Zero stands for a quantity that was never sampled, so the report needs no special case for a run
// without pictures.
double MeanOf(const std::vector<double>& values) {
    return values.empty() ? 0 : std::reduce(values.begin(), values.end()) / static_cast<double>(values.size());
}

/// Files by the second of the battle at which they are due.
std::multimap<double, std::string> ParseShots(const std::vector<std::string>& texts) {
    // Ordered by time, so that the next picture due is at the front; a multimap, so that two files
    // may share a second.
    std::multimap<double, std::string> shots;
    for (const std::string& text : texts) {
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        // For "12.5:a.png" strtod stops at the colon, which leaves 12.5 and the name "a.png". It
        // also reads "nan" and "inf", which are refused because the first would break the map's
        // order and the second would never fall due.
        if (end == text.c_str() || *end != ':' || !std::isfinite(seconds)) {
            throw ArgumentException(Format("'{0}' is not SECONDS:FILE.png", text));
        }
        shots.emplace(seconds, end + 1);
    }
    return shots;
}

/// One run of the game, from its start to the end of its first battle.
class BattleRun {
public:
    // The shots are parsed before the game is built, as the members are declared in that order, so
    // a malformed one throws before anything starts.
    BattleRun(const BattleOptions& options, const std::filesystem::path& dataFolder)
        : _options(options), _shots(ParseShots(options.shots)), _game(GameOptions(options, dataFolder)) {
        if (!_game.World().Get<Assets>().Exists("Scenes/" + options.map)) {
            throw ArgumentException(Format("there is no map '{0}'", options.map));
        }
        if (!options.scenario.empty() && !_game.World().Get<Assets>().Exists("Scenarios/" + options.scenario)) {
            throw ArgumentException(Format("there is no scenario '{0}'", options.scenario));
        }
        // Set before the first frame, so the choice is in place when the game comes to ask for a
        // match.
        _game.World().Get<MatchMakingServiceCheat>() = {options.map, options.mode, options.scenario};
        if (IsOnline(options)) {
            OnlineBattle::UseGateway(options.online, _game.World());
        }
        // Pictures asked for without a quality are drawn at the high one. A plain window leaves
        // the preference as it is.
        if (options.drawnQuality || !_shots.empty()) {
            _game.World().Get<Preferences>().SetInt(GameQualityManager::QualityLevelParamName,
                                                    options.drawnQuality.value_or(GameQualityManager::QualityHigh));
        }
        if (!options.recording.empty()) {
            _sound.emplace(_game.World());
        }
    }

    BattleReport Play() {
        // The battle has to be entered first: the console lines are meant for its room, and the
        // contexts are resolved from the services as they stand once it runs.
        EnterBattle();
        TypeIntoConsole();
        auto& contexts = _game.Services().Resolve<Contexts>();
        PlayersRecorder recorder(contexts);
        if (IsOnline(_options)) {
            _online.emplace(_options.online, _game.Services());
        }
        if (_options.autopilot) {
            _game.Services().Resolve<InputEventsComposition>().Add(
                _autopilot.emplace(_game.World(), contexts, _options.robot));
        }

        // The autopilot feeds its input before the frame that is to read it. Everything that
        // records comes after the frame and reads the state that it left.
        for (bool goesOn = true; goesOn;) {
            if (_autopilot) {
                _autopilot->Steer();
            }
            // Adds the length of the frame about to run, so that after it _seconds is the battle's
            // time at that frame's end.
            _seconds += Pace();
            // Leaving the battle ends the run as closing the game does, before the steps below ask
            // for services and contexts of a battle that is over.
            if (!TimedFrame() || !IsInBattle()) {
                break;
            }
            if (_sound) {
                _sound->Record(_frameSeconds);
            }
            recorder.Record();
            RecordResult();
            RecordTemplatesHeld();
            if (_online) {
                FollowOnlineBattle(recorder);
            }
            // Pictures are taken outside TimedFrame, so their cost does not enter the frame times.
            TakeShots();
            MeasurePicture();
            goesOn = !IsOver();
        }
        if (_online) {
            _online->Finish();
        }
        if (_sound) {
            _sound->SaveWav(_options.recording);
        }
        _report.players = recorder.Players();
        recorder.RecordMatchTo(_report);
        // Comes last because it sorts the samples in place and completes the report that is
        // returned.
        RecordFrameTimes();
        return _report;
    }

private:
    static ApplicationOptions GameOptions(const BattleOptions& options, const std::filesystem::path& dataFolder) {
        ApplicationOptions game;
        game.dataFolder = dataFolder;
        game.contentFolder = options.contentFolder;
        if (options.online.playerId) {
            game.playerId = *options.online.playerId;
        }
        game.acceptsTerms = true;
        game.goesToBattle = true;
        // The battle asked for: the tutorial's map is played as a new player meets it.
        game.skipsTutorials = options.map != TutorialMap;
        game.allowsBattleCheats = !options.console.empty();
        game.hasSound = options.window;
        if (options.workers) {
            game.workerThreads = *options.workers;
        }
        if (options.logsAnalytics) {
            game.analyticsSinks.push_back(std::make_shared<AnalyticsToConsoleStorage>());
        }
        if (IsOnline(options)) {
            game.quickStart = OnlineBattle::QuickStartOf(options);
        } else {
            // Only a battle in this process can run on a simulated clock. Online the others' time
            // passes too, and Pace follows the real one.
            game.simulatesClock = true;
            game.seed = options.seed;
        }
        // Pictures need a display to be drawn on even when nobody watches; the last value tells
        // such a run from one in a window.
        if (options.window || options.drawnQuality || !options.shots.empty()) {
            game.window = WindowOptions{"Lumo", options.size[0], options.size[1], !options.window};
        }
        return game;
    }

    static bool IsOnline(const BattleOptions& options) { return !options.online.battleServer.empty(); }
    bool IsInBattle() const { return _game.StateName() == "GameState"; }

    void EnterBattle() {
        // Starts out true when no drop team was asked for, which skips the replacement below.
        bool isDropTeamGiven = _options.dropTeam.empty();
        bool hasSeenLobby = false;
        for (double seconds = 0; !IsInBattle(); seconds += Pace()) {
            // The limit counts frame lengths and not real time: offline without a window it is
            // about 3600 frames of 1/60 s, however long they take.
            if (seconds > MaxStartSeconds || !_game.Frame(_frameSeconds, _options.window)) {
                throw TimeoutException(Format("the game got no further than {0}", _game.StateName()));
            }
            // The battle loads after the lobby, and takes its drop team from the room's description then.
            hasSeenLobby = hasSeenLobby || _game.StateName() == "LobbyState";
            // Written again in each frame of the loading state, which does no harm, as the value
            // is the same.
            if (!_options.scenario.empty() && _game.StateName() == "LoadingState") {
                _game.World().Get<GameRoomInfo>().LocalNetworkSimulation = SimulationKind::WithoutGeneratedBots;
            }
            // Loading seen before the lobby is passed over. The flag makes the replacement happen
            // once.
            if (!isDropTeamGiven && hasSeenLobby && _game.StateName() == "LoadingState") {
                const auto& config = *_game.Services().Resolve<IPlayerManagerHighLevel>().PlayerState().Config.Value;
                _game.World().Get<GameRoomInfo>().DropTeam = StartDropTeam::Create(config, _options.dropTeam);
                isDropTeamGiven = true;
            }
        }
    }

    void TypeIntoConsole() {
        if (_options.console.empty()) {
            return;
        }
        _game.World().Get<ConsoleOverlay>().isOpen = true;
        for (const std::string& line : _options.console) {
            // Execute answers with the reason of a failure, or with nothing on success. The first
            // line that fails ends the run, so a battle is not measured with half of its commands
            // in force.
            if (const std::string failure = _game.World().Get<ConsoleCommands>().Execute(line); !failure.empty()) {
                throw ArgumentException(Format("--console '{0}': {1}", line, failure));
            }
        }
    }

    /// Sets the length of the next frame. In a window or online, that is the time that the last one took.
    float Pace() {
        // Otherwise the length stays at 1/60 s whatever a frame costs, so the battle may run
        // faster or slower than real time: 600 frames are 10 s of it.
        if (_options.window || IsOnline(_options)) {
            std::this_thread::sleep_until(_frameStart + std::chrono::duration<float>(FrameSeconds));
            const Steady::time_point now = Steady::now();
            // Measured from one such moment to the next, so whatever was done between two frames,
            // pictures included, counts towards the next length and no time is lost.
            _frameSeconds = std::chrono::duration<float>(now - std::exchange(_frameStart, now)).count();
        }
        return _frameSeconds;
    }

    /// In a window a frame draws its picture and shows it, so its times are those of the picture too.
    bool TimedFrame() {
        const Steady::time_point start = Steady::now();
        const double startAll = _options.window ? ProcessMilliseconds() : 0;
        const double startCpu = ThreadMilliseconds();
        const std::int64_t framesDrawn = FramesDrawn();
        const double startRoom = RoomThreadMilliseconds();
        const bool goesOn = _game.Frame(_frameSeconds, _options.window);
        // The flag still holds the last frame's result here, so the frame that ends the match is
        // timed too and the results screen is not. simulatedSeconds stops with it and so marks the
        // match's end.
        if (!_report.finished) {
            // Read within the wall's times, so that the processor's never exceeds it.
            _frameCpuMilliseconds.push_back(ThreadMilliseconds() - startCpu);
            if (_options.window) {
                _pictureProcessorMilliseconds.push_back(ProcessMilliseconds() - startAll);
            }
            // The connection may go away during the frame, and its counter then reads as 0. With
            // 120 ms before and 0 after, the sample is 0 and not -120.
            _roomCpuMilliseconds.push_back(std::max(0.0, RoomThreadMilliseconds() - startRoom));
            _frameMilliseconds.push_back(MillisecondsSince(start));
            _frameStarts.push_back(start);
            _report.simulatedSeconds = _seconds;
            // Statistics are read only when the frame has drawn a picture; otherwise they would be
            // those of an earlier one.
            if (FramesDrawn() != framesDrawn) {
                CountDrawCalls();
            }
        }
        return goesOn;
    }

    /// Of the room that the game hosts, while it hosts one. Asked twice a frame, so found through the world's service
    /// that settles the room rather than by a lookup of the services by type and name.
    double RoomThreadMilliseconds() {
        const RoomSettling* settling = _game.World().Find<RoomSettling>();
        // Holding the shared pointer keeps the connection alive while its counter is read.
        const std::shared_ptr<InProcConnection> connection = settling != nullptr ? settling->Connection() : nullptr;
        return connection != nullptr ? connection->RoomThreadMilliseconds() : 0;
    }

    std::int64_t FramesDrawn() {
        // A run without a display may have no renderer. The count then stays 0 and no draw calls
        // are ever looked up.
        const Renderer* renderer = _game.World().Find<Renderer>();
        return renderer != nullptr ? renderer->FramesDrawn() : 0;
    }

    /// Also takes the graphics card's time of the latest frame that the driver has answered for, if it is new.
    void CountDrawCalls() {
        const Renderer& renderer = _game.World().Get<Renderer>();
        _report.drawCallsMax = std::max(_report.drawCallsMax, renderer.Stats().drawCalls);
        // The card's times arrive some frames late. Comparing the counter keeps one time from
        // being added twice; if it moves from 7 to 9 between two calls, only the latest is added.
        if (renderer.GpuFramesTimed() != _gpuFramesTimed) {
            _gpuFramesTimed = renderer.GpuFramesTimed();
            _gpuMilliseconds.push_back(renderer.GpuFrameMilliseconds());
        }
    }

    void RecordResult() {
        const EndGameResult& result = _game.Services().Resolve<IFinishGameService>().GameResult();
        // A match that stopped for another reason than its regular end does not count as finished,
        // so the run goes on until its time is up or the game leaves the battle.
        _report.finished = result.GameResult != MatchResult::InProgress && result.Reason == FinishMatchReason::GameEnd;
        // A winner once seen is kept, and a draw leaves the name empty, which PrintSummary words
        // as no team having won.
        if (result.WinnerTeam != Team::None) {
            _report.winner = result.WinnerTeam.Name();
        }
    }

    /// Once a second of the battle, since the services are looked up by type.
    void RecordTemplatesHeld() {
        // Stops at the finish, so the last count is one from the battle and not from the results.
        if (_report.finished || _seconds < _nextTemplatesCount) {
            return;
        }
        _nextTemplatesCount = _seconds + 1;
        if (const auto* views = _game.Services().TryResolve<EngineViewService>()) {
            _report.viewTemplatesHeld = static_cast<int>(views->TemplatesHeld());
            _report.viewTemplatesHeldMax = std::max(_report.viewTemplatesHeldMax, _report.viewTemplatesHeld);
        }
    }

    void FollowOnlineBattle(const PlayersRecorder& recorder) {
        _online->Follow(_report);
        // Keeps the file about a second behind a battle that still runs. These early reports lack
        // the frame times and the recorder's match totals, which are filled in at the end;
        // DriveBattle then writes the file again.
        if (!_options.report.empty() && _seconds >= _nextReportSeconds) {
            _nextReportSeconds = _seconds + 1;
            _report.players = recorder.Players();
            _report.Save(_options.report);
        }
    }

    void TakeShots() {
        // Several pictures may be due in one frame, and all are taken. Extracting the entry
        // removes it, and IsOver waits for the map to be empty.
        while (!_shots.empty() && _shots.begin()->first <= _seconds) {
            _game.GetDisplay()->Photograph().SavePng(_shots.extract(_shots.begin()).mapped());
        }
    }

    /// Without a window, a frame draws nothing: a photograph of it, which waits until the driver has finished drawing,
    /// measures its picture. In a window the frame has drawn its picture already, and a photograph taken just after it
    /// would serve the same picture again, kept, at the cost of only the UI and the reading back.
    void MeasurePicture() {
        // The number of samples serves as a frame counter and stands still after the finish.
        // Without the check of finished, a count that stopped at 300 would have every later frame
        // photographed.
        if (_options.drawnQuality && !_options.window && !_report.finished &&
            _frameMilliseconds.size() % FramesPerMeasuredPicture == 0) {
            const Steady::time_point start = Steady::now();
            const double threadStart = ThreadMilliseconds();
            const double allStart = ProcessMilliseconds();
            _game.GetDisplay()->Photograph();
            _pictureMilliseconds.push_back(MillisecondsSince(start));
            _pictureThreadMilliseconds.push_back(ThreadMilliseconds() - threadStart);
            _pictureProcessorMilliseconds.push_back(ProcessMilliseconds() - allStart);
            CountDrawCalls();
        }
    }

    bool IsOver() const {
        // The time limit comes before all else: it ends an unfinished match and leaves later
        // pictures untaken.
        if (_options.seconds && _seconds >= *_options.seconds) {
            return true;
        }
        // A person at a window stays for the results, and leaves by their buttons.
        const bool isAttended = _options.window && !_options.autopilot;
        // simulatedSeconds no longer moves after the finish, so a match that ended at 300 s is
        // left at 310 s, or later if a picture is still due, say at 400 s.
        return _report.finished && _seconds >= _report.simulatedSeconds + SecondsAfterFinish && _shots.empty() &&
               !isAttended && !(_online && _online->AwaitsResults());
    }

    void RecordFrameTimes() {
        // Must come before the sorting below, since the three vectors belong together by index and
        // sorting would pair a start with another frame's length.
        if (!_options.frames.empty()) {
            std::string lines;
            for (std::size_t i = 0; i < _frameStarts.size(); ++i) {
                const auto nanoseconds = std::chrono::nanoseconds(_frameStarts[i].time_since_epoch()).count();
                lines +=
                    fmt::format("{} {:.4f} {:.4f}\n", nanoseconds, _frameMilliseconds[i], _frameCpuMilliseconds[i]);
            }
            Files::WriteAtomically(_options.frames, lines);
        }
        std::ranges::sort(_frameMilliseconds);
        _report.frameMsMean = MeanOf(_frameMilliseconds);
        // There is always a sample here, because the first pass of Play's loop times its frame
        // before it can break. Of 200 sorted values this takes index 198, and the index stays
        // below the size for any count.
        _report.frameMsP99 = _frameMilliseconds[_frameMilliseconds.size() * 99 / 100];
        _report.frameMsMax = _frameMilliseconds.back();
        std::ranges::sort(_frameCpuMilliseconds);
        _report.frameCpuMsMean = MeanOf(_frameCpuMilliseconds);
        _report.frameCpuMsP99 = _frameCpuMilliseconds[_frameCpuMilliseconds.size() * 99 / 100];
        std::ranges::sort(_roomCpuMilliseconds);
        _report.roomCpuMsMean = MeanOf(_roomCpuMilliseconds);
        _report.roomCpuMsP99 = _roomCpuMilliseconds[_roomCpuMilliseconds.size() * 99 / 100];
        _report.pictureMsMean = MeanOf(_pictureMilliseconds);
        // In a window the frame draws the picture itself, so its processor time stands for both.
        _report.pictureThreadMsMean = _options.window ? _report.frameCpuMsMean : MeanOf(_pictureThreadMilliseconds);
        _report.pictureProcessorMsMean = MeanOf(_pictureProcessorMilliseconds);
        _report.gpuMsMean = MeanOf(_gpuMilliseconds);
        // Without draw calls no picture was measured, and a rate would be meaningless. A frame of
        // 4 ms with a picture of 6 ms gives 100 a second; in a window the picture's mean is 0, as
        // the frame contains it.
        if (_report.drawCallsMax > 0) {
            // Without a window a frame that a player saw would take its picture's time besides its own.
            _report.framesPerSecond = 1000 / (_report.frameMsMean + _report.pictureMsMean);
        }
    }

    // Only a reference, so the options must outlive the run.
    const BattleOptions& _options;
    std::multimap<double, std::string> _shots;
    // Declared before the game and so destroyed after it, because the game's input composition has
    // been given this object.
    std::optional<Autopilot> _autopilot;
    Application _game;
    // This and the recorder are built on the game's services and world, and are declared after it
    // so that they go first.
    std::optional<OnlineBattle> _online;
    std::optional<SoundRecorder> _sound;
    BattleReport _report;
    double _nextReportSeconds = 0;
    double _nextTemplatesCount = 0;
    std::vector<double> _frameMilliseconds;
    std::vector<double> _frameCpuMilliseconds; ///< Of the same frames.
    std::vector<double> _roomCpuMilliseconds;  ///< Of the room's thread, in the same frames.
    std::vector<Steady::time_point> _frameStarts;
    std::vector<double> _pictureMilliseconds;
    std::vector<double> _pictureThreadMilliseconds;
    std::vector<double> _pictureProcessorMilliseconds; ///< Of all threads, the driver's too; in a window, of a frame.
    std::vector<double> _gpuMilliseconds;              ///< The graphics card's, of the frames whose timing was read.
    std::int64_t _gpuFramesTimed = 0;
    double _seconds = 0; ///< Since the battle was entered.
    float _frameSeconds = FrameSeconds;
    // The last member, so the clock starts only after the game has been built, and building it
    // does not count as part of a frame.
    Steady::time_point _frameStart = Steady::now();
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void PrintSummary(const BattleReport& report, bool inWindow) {
    // The heading and the rows share one format, which keeps the columns aligned.
    constexpr std::string_view Row = "{:<24} {:>4} {:>8} {:>6} {:>8} {:>5} {:>6} {:>8} {:>9}\n";
    fmt::print(Row, "player", "team", "distance", "shots", "damage", "kills", "deaths", "captures", "abilities");
    for (const PlayerReport& player : report.players) {
        fmt::print(Row, player.name, player.team, RoundToInt(player.distance), player.shots, player.damage,
                   player.kills, player.deaths, player.captures, player.abilitiesUsed);
    }
    fmt::print("score {} to {}, beacons taken {} times\n", report.scoreA, report.scoreB, report.beaconsTaken);
    const std::string outcome = !report.finished        ? "unfinished"
                                : report.winner.empty() ? "no team won"
                                                        : "team " + report.winner + " won";
    fmt::print(
        "{} after {:.0f} s, {} errors, {} warnings, {:.2f} ms a frame (99% under {:.2f}, worst {:.1f}; processor "
        "{:.2f}, 99% under {:.2f}; the room's thread beside it {:.2f}, 99% under {:.2f}), {:.0f} MB\n",
        outcome, report.simulatedSeconds, report.errorsLogged, report.warningsLogged, report.frameMsMean,
        report.frameMsP99, report.frameMsMax, report.frameCpuMsMean, report.frameCpuMsP99, report.roomCpuMsMean,
        report.roomCpuMsP99, report.peakRssMb);
    // In a window the frame times include the drawing, so there is no separate time of a picture
    // to print as in the other case.
    if (report.drawCallsMax > 0 && inWindow) {
        fmt::print("drawn and shown in each frame: {:.0f} frames a second, at most {} draw calls; processor time of a "
                   "frame {:.1f} ms on the game's thread, {:.1f} ms in all; the graphics card's {:.1f} ms\n",
                   report.framesPerSecond, report.drawCallsMax, report.pictureThreadMsMean,
                   report.pictureProcessorMsMean, report.gpuMsMean);
    } else if (report.drawCallsMax > 0) {
        fmt::print("{:.1f} ms a picture ({:.0f} frames a second with the frame's own), at most {} draw calls; "
                   "processor time {:.1f} ms of the game's thread, {:.1f} ms in all; the graphics card's {:.1f} ms\n",
                   report.pictureMsMean, report.framesPerSecond, report.drawCallsMax, report.pictureThreadMsMean,
                   report.pictureProcessorMsMean, report.gpuMsMean);
    }
    // The divisor is the time up to the match's end, without the wait for the results: 60,000
    // bytes in a match of 300 s are 200 a second.
    if (report.bytesReceived > 0) {
        fmt::print("{:.0f} bytes a second received, {:.0f} sent\n",
                   static_cast<double>(report.bytesReceived) / report.simulatedSeconds,
                   static_cast<double>(report.bytesSent) / report.simulatedSeconds);
    }
}

} // namespace

bool DriveBattle(const BattleOptions& options) {
    // A folder of its own for each run means that no saved player is found in it, and that runs
    // side by side do not share data.
    const auto dataFolder = std::filesystem::temp_directory_path() / ("lumo-drive-" + Guid::NewGuid().ToString("N"));
    // Also runs when the battle throws. The error code keeps a failed removal from throwing out of
    // the clean-up.
    const ScopeExit removeData([&dataFolder] {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    });
    // Made before the game, so that what is logged while it starts is counted as well.
    const LogWatch log(options.verbose);

    // The run is a temporary and is gone after this line, so the game has shut down before the
    // log's counts are read and before the folder is removed.
    BattleReport report = BattleRun(options, dataFolder).Play();
    report.errorsLogged = log.Errors();
    report.warningsLogged = log.Warnings();
    report.peakRssMb = PeakMegabytes();
    PrintSummary(report, options.window);
    if (!options.report.empty()) {
        report.Save(options.report);
    }
    return report.errorsLogged == 0;
}

} // namespace Qel::Lumo
