#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Qel::Lumo {

/// Where to meet others. Endpoints are "HOST:PORT".
struct OnlineOptions {
    std::string battleServer; ///< Empty for a battle in this process.
    std::string gateway;
    std::string room;
    /// Ends the warm-up as soon as this many players are in the room.
    std::optional<int> startWith;
    /// The identity to log in with, as the game's "--playerId" takes it; a new player without one.
    std::optional<std::string> playerId;
};

struct BattleOptions {
    std::string mode = "br";
    std::string map = "VezavidTerminal";
    /// A staged battle under `Scenarios/`, whose bots the room does not add to; empty for an ordinary one.
    std::string scenario;
    int seed = 1;
    std::optional<double> seconds;
    bool autopilot = false;
    bool window = false;
    bool verbose = false;
    bool logsAnalytics = false;
    std::array<int, 2> size{1280, 720};
    /// Each is "SECONDS:FILE.png".
    std::vector<std::string> shots;
    /// Draws two pictures in each second of the battle at this quality level, and reports what they cost.
    std::optional<int> drawnQuality;
    std::filesystem::path report;
    /// Where to write each timed frame's start on the monotonic clock, in nanoseconds, and its length in milliseconds,
    /// a line each: beside `perf record -k CLOCK_MONOTONIC` they tell which samples fell in the slow frames.
    std::filesystem::path frames;
    OnlineOptions online;
    std::filesystem::path recording;
    /// Empty for the game's own.
    std::filesystem::path contentFolder;
    /// A drop team of the bots' tables to play in place of the new player's own; empty for that.
    std::string dropTeam;
    /// Developer console lines, typed as the battle begins, with the console left open; the room honours them.
    std::vector<std::string> console;
    /// The robot of the drop team that the autopilot drops first, by its table's id; empty for the first slot.
    std::string robot;
    /// The threads that help the game's thread with pure batches; empty for the machine's.
    std::optional<int> workers;
};

/// Starts the game for a new player and plays one battle against bots, until its results are up and every picture is
/// taken, or its time is up. False if an error was logged.
bool DriveBattle(const BattleOptions& options);

} // namespace Qel::Lumo
