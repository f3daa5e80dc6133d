#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lobby_players.h"
#include "refusing_gateway.h"

namespace Qel::Lumo {

struct LobbyOptions {
    LobbyPlayer player = LobbyPlayer::Fresh;
    /// A saved game to start on, in place of a new player. It is used as it is.
    std::filesystem::path dataFolder;
    int seed = 1;
    int clicks = 0;
    /// The share of commands that the meta server refuses.
    double refusedCommands = 0;
    /// Each is "SCREEN:FILE.png", a screen's path such as UI/GDRPDialog/GuiGdprDialog.
    std::vector<std::string> shots;
    /// Of the window that the shots are taken in.
    std::array<int, 2> size{1280, 720};
    /// The graphics quality that the shots are taken at, a level of `GameQualityManager`; the highest when none.
    std::optional<int> shotQuality;
    std::filesystem::path report;
    /// Where each new version of the player that the server answers with is appended, a JSON line each, as soon as the
    /// game shows it.
    std::filesystem::path journal;
    /// See `RefusingGateway::DieInCommand`; 0 for never.
    int dieInCommand = 0;
    bool verbose = false;
    /// Clicks only what the tutorial points at, until it ends; `clicks` then limits how long that may take.
    bool followsTutorial = false;
    /// Empty for the game's own.
    std::filesystem::path contentFolder;
};

/// The balances of a wallet.
struct WalletReport {
    std::map<std::string, int> before;
    std::map<std::string, int> after;

    void Describe(Fields& fields);
};

/// What a driven lobby did.
struct LobbyReport {
    std::map<std::string, int> screens;     ///< Each path opened, with how often.
    std::map<std::string, int> lobbyStates; ///< Each screen state of the lobby entered, with how often.
    std::vector<std::string> lobbyPath;     ///< The screen states of the lobby in the order entered.
    std::map<std::string, CommandOutcomes> commands;
    int clicks = 0;
    int battles = 0; ///< Played to their results.
    int errorsLogged = 0;
    int stuck = 0;                          ///< Times that nothing could be clicked.
    std::vector<std::string> faults;        ///< Each failed check, with the click after which it was seen.
    std::string ended = "after its clicks"; ///< Or why the walk ended before.
    std::vector<std::string> unshot;        ///< The screens to photograph that were never shown.
    std::vector<std::string> unopened;      ///< The lobby's screens that walks should reach and this one never opened.
    WalletReport wallet;
    /// The player has finished the lobby's guide, and no bubble of it was left in the lobby after that.
    bool guideFinished = false;

    void Describe(Fields& fields);
};

/// Starts the game with the in-process meta server, enters the lobby as the player, and clicks at random through it.
/// False if an error was logged, a check failed or a screen to photograph was never shown.
bool DriveLobby(const LobbyOptions& options);

} // namespace Qel::Lumo
