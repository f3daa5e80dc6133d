#include "lobby.h"

#include <fstream>

#include <fmt/format.h>

#include "autopilot.h"
#include "base/fields.h"
#include "base/files.h"
#include "base/scope_exit.h"
#include "client/app/application.h"
#include "client/app/states/lobby_state.h"
#include "client/core/routines/routine_manager.h"
#include "client/core/settings/game_quality.h"
#include "client/gui/core/gui_setup.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/guidance/narrator.h"
#include "client/meta/player_facade.h"
#include "client/screens/meta_tutorial.h"
#include "ecs_world/contexts.h"
#include "log_watch.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/input/input.h"
#include "platform/services/preferences.h"
#include "platform/services/url_opener.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/display.h"
#include "screen_watch.h"
#include "shared/input/input_events.h"
#include "shared/rules/game_results.h"
#include "tutorial_follower.h"

namespace Qel::Lumo {
namespace {

using namespace Client;

constexpr float FrameSeconds = 1.0F / 60;
/// A screen has come to rest once no dialog has opened or closed for this long, and no command is being answered.
constexpr double QuietSeconds = 0.5;
/// How long the game may take to offer something to click.
constexpr double PatienceSeconds = 90;
/// As many as a walk that follows the tutorial may take to its end, unless told otherwise.
constexpr int FollowedClicks = 400;
constexpr const char* TutorialEnd = "at the tutorial's end";
/// As many clicks in a row as may open, close and send nothing, as those of a dialog whose buttons answer nothing.
constexpr int IdleClicks = 300;
/// A bots battle ends by its own rules well before that.
constexpr double BattlePatienceSeconds = 30 * 60;
/// A battle costs a walk as much as hundreds of clicks and shows fewer new screens, so a way into battle is offered
/// only once as many clicks as this have passed since the last battle began. So the results' next battle, right after
/// one, is left to the results' own tests.
constexpr int ClicksBetweenBattles = 600;
/// The ways into a battle: the hangar's button, which the others (the main screen's, the slots dialog's) lead through,
/// and the results' next battle.
constexpr std::array<std::string_view, 2> WaysIntoBattle = {"/GuiHangarScreen_Mobile(Clone)/Battle/Button",
                                                            "/Pages/Exits/Page/Buttons/NextBattle"};

/// The lobby's screens and dialogs, and the battle's that lead back to it, that walks should open between them as a
/// player does. Left out: the squad dialogs that another player opens (an invitation) or that only a developer does,
/// the re-roll of a quest, which no shipped quest list offers, and the settings' question whether to keep a new
/// resolution, which a walk opens only when it picks from the open list of resolutions (about one walk in three, so
/// eight walks together now and then miss it); the settings tests choose a resolution and answer it both ways.
constexpr std::array WalkedScreens = {
    GuiMap::MainScreen,
    GuiMap::PopUpDialog,
    GuiMap::EndMatchTitleScreen,
    GuiMap::TutorialEndMatchTitleScreen,
    GuiMap::MatchResultsScreen,
    GuiMap::WaitScreen,
    GuiMap::ChangeNickname,
    GuiMap::SettingsScreen,
    GuiMap::ChangeLanguageDialog,
    GuiMap::HangarScreen,
    GuiMap::LobbyMenuScreen,
    GuiMap::HangarChangeCharacterScreen,
    GuiMap::HangarOverviewSelectedCharacterScreen,
    GuiMap::HangarChangeWeaponScreen,
    GuiMap::AddSquadPlayerDialog,
    GuiMap::ThrobberDialog,
    GuiMap::QuestsScreen,
    GuiMap::AccountProgressionScreenMobile,
    GuiMap::LobbyPlayerPanel,
    GuiMap::ArmoryHub,
    GuiMap::ArmoryShop,
    GuiMap::HangarArmoryShop,
    GuiMap::ItemPurchaseConfirmationPopUp,
    GuiMap::ShopsHub,
    GuiMap::CurrencyShop,
    GuiMap::DropTeamSelectionDialog,
    GuiMap::BuyAuxiliaryItemDialog,
    GuiMap::NotAllSlotAssignedDialog,
    GuiMap::TutorialIsNotFinishedDialog,
    GuiMap::WeeklyCalendarScreen,
    GuiMap::LootBoxesShop,
    GuiMap::LootBoxInfoDialog,
    GuiMap::LootBoxPurchaseConfirmationDialog,
    GuiMap::SubscriptionsShopScreen,
    GuiMap::OffersPopUp,
    GuiMap::OffersWidget,
    GuiMap::BuyRentedItemConfirmationPopUp,
    GuiMap::DestroyItemConfirmationPopUp,
    GuiMap::HangarRebuildScreen,
    GuiMap::SubscriptionExpiredPopUp,
    GuiMap::TokensInfoPopUp,
    GuiMap::LockedFactionInfoPopUp,
    GuiMap::FactionUnlockScreen,
    GuiMap::Leagues::WaitMatchMakingScreen,
    GuiMap::Upgrades::UpgradeScreen,
    GuiMap::Upgrades::UpgradeConfirmationDialog,
    GuiMap::RewardsScreens::LevelUp,
    GuiMap::RewardsScreens::Rewards,
    GuiMap::MigrationsScreens::TokensMigrationScreen_v0_98,
};

/// Links open nowhere: a walk clicks every one.
struct NoLinks final : IUrlOpener {
    bool Open(const std::string&) override { return true; }
};

std::map<std::string, std::string> ParseShots(const std::vector<std::string>& texts) {
    std::map<std::string, std::string> shots;
    for (const std::string& text : texts) {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
            throw ArgumentException(Format("'{0}' is not SCREEN:FILE.png", text));
        }
        shots.emplace(text.substr(0, colon), text.substr(colon + 1));
    }
    return shots;
}

/// One line of the journal: an answer of the server that names a version of the player, written as it comes, or the
/// player as the game shows it once it has heard that answer.
struct JournalLine {
    int version = 0;
    std::string command;
    /// Of the player shown.
    Maybe<std::map<std::string, int>> wallet;
    /// Of everything the player shown holds: robots, items, quests and the rest.
    Maybe<std::string> digest;

    void Describe(Fields& fields) {
        fields("version", version);
        fields("command", command);
        fields("wallet", wallet);
        fields("digest", digest);
    }
};

std::map<std::string, int> Balances(const Model::LumoPlayer& player) {
    std::map<std::string, int> balances;
    for (const auto& [currency, amount] : player.Raw.Wallet().GetAll()) {
        balances.emplace(currency.Value(), amount);
    }
    return balances;
}

/// One game, from its start to the end of its walk.
class LobbyRun {
public:
    LobbyRun(const LobbyOptions& options, const std::filesystem::path& dataFolder)
        : _options(options), _shots(ParseShots(options.shots)), _dice(options.seed),
          _game(GameOptions(options, dataFolder, _gateway, this)) {
        _game.World().Provide<IUrlOpener>(std::make_shared<NoLinks>());
        if (!options.journal.empty()) {
            _journal.open(options.journal, std::ios::app);
            if (!_journal) {
                throw IOException(Format("cannot write {0}", options.journal.string()));
            }
        }
        if (!_shots.empty()) {
            _game.World().Get<Preferences>().SetInt(GameQualityManager::QualityLevelParamName,
                                                    options.shotQuality.value_or(GameQualityManager::QualityHigh));
        }
    }

    LobbyReport Walk() {
        while (Settle()) {
            Inspect();
            if (IsTutorialFollowed()) {
                _report.ended = TutorialEnd;
                break;
            }
            if (_report.clicks >= _options.clicks) {
                break;
            }
            const std::vector<Control*> clickables = Offered();
            if (clickables.empty() && !HasLobbyScreens()) {
                _report.ended = "the lobby has no screens yet";
                break;
            }
            if (clickables.empty()) {
                ++_report.stuck;
                _report.ended = "stuck";
                Fault("nothing can be clicked on " + FrontMost());
                break;
            }
            Control& chosen = Choose(clickables);
            if (_options.verbose) {
                fmt::print(stderr, "click {}: {} on {}\n", _report.clicks + 1, chosen.Object().Path(), FrontMost());
            }
            const Maybe<Vector2> robot =
                _options.followsTutorial ? TutorialFollower::HighlightedRobot(_game.World()) : Maybe<Vector2>();
            if (!Click(robot && chosen.Object().Name() == "Floor" ? *robot : _watch->PointOn(chosen, _dice))) {
                break;
            }
            ++_report.clicks;
            WatchIdleClicks();
        }
        if (_hasQuit) {
            _report.ended = "the game quit";
        }
        for (const auto& [screen, file] : _shots) {
            _report.unshot.push_back(screen);
        }
        if (_watch) {
            _report.screens = _watch->Opened();
        }
        for (const char* screen : WalkedScreens) {
            if (!_report.screens.contains(screen)) {
                _report.unopened.emplace_back(screen);
            }
        }
        if (_gateway) {
            _report.commands = _gateway->Outcomes();
        }
        return _report;
    }

private:
    static ApplicationOptions GameOptions(const LobbyOptions& options, const std::filesystem::path& dataFolder,
                                          std::shared_ptr<RefusingGateway>& gateway, LobbyRun* run) {
        ApplicationOptions game;
        game.dataFolder = dataFolder;
        game.contentFolder = options.contentFolder;
        // Someone who has played before has consented before.
        game.acceptsTerms = options.dataFolder.empty() && options.player != LobbyPlayer::Fresh;
        // Nothing of the tutorial's before the consent.
        game.acceptsTerms = game.acceptsTerms || options.followsTutorial;
        // The walk reaches battles through the hangar.
        game.goesToBattle = false;
        game.simulatesClock = true;
        game.seed = options.seed;
        game.interceptsLocalGateway = [&gateway, options, run](std::shared_ptr<Engine::IGatewayTransport> server) {
            gateway = std::make_shared<RefusingGateway>(std::move(server), options.refusedCommands, options.seed + 1);
            gateway->DieInCommand(options.dieInCommand);
            gateway->OnAnswered([run](const RefusingGateway::Answered& answered) {
                run->_lastAnswer = answered;
                ++run->_answersInFrame;
                ++run->_answers;
                run->Journal({answered.playerVersion, answered.command, {}, {}});
            });
            return gateway;
        };
        if (!options.shots.empty()) {
            game.window = WindowOptions{"Lumo", options.size[0], options.size[1], true};
        }
        return game;
    }

    /// Runs frames until the screen rests with something to click, or the game's patience is gone. False once the
    /// game has quit.
    bool Settle() {
        int changes = -1;
        double quietFor = 0;
        double nextLook = 0;
        for (double waited = 0;; waited += FrameSeconds) {
            if (!Frame()) {
                return false;
            }
            const bool isBusy = IsBusy();
            if (!_watch || _watch->Changes() != changes || isBusy) {
                changes = _watch ? _watch->Changes() : -1;
                quietFor = 0;
            } else {
                quietFor += FrameSeconds;
            }
            if (quietFor >= QuietSeconds && quietFor >= nextLook) {
                if (!Offered().empty()) {
                    return true;
                }
                nextLook = quietFor + QuietSeconds;
            }
            if (waited >= (_battle ? BattlePatienceSeconds : PatienceSeconds)) {
                return true;
            }
        }
    }

    bool Frame() {
        if (_hasQuit || !_game.Frame(FrameSeconds, false)) {
            _hasQuit = true;
            return false;
        }
        Watch();
        JournalShown();
        FollowBattle();
        CountLobbyState();
        FollowLobbyPath();
        WatchGuide();
        if (_gateway && _game.IsWorking()) {
            // A start-up that a refusal ends is no lobby to walk through.
            _gateway->StartRefusing();
        }
        return true;
    }

    void Watch() {
        if (!_watch) {
            if (auto* gui = dynamic_cast<GUIManager*>(_game.Services().TryResolve<IGuiManager>())) {
                _watch.emplace(_game.World(), *gui);
            }
        }
        try {
            if (auto* facade = _game.Services().TryResolve<IPlayerManagerHighLevel>();
                facade && facade->SharedPlayerState()) {
                _report.wallet.after = Balances(facade->PlayerState());
                if (_report.wallet.before.empty()) {
                    _report.wallet.before = _report.wallet.after;
                }
            }
        } catch (const std::exception&) {
            // Not authorised yet.
        }
    }

    /// Each line reaches the file at once, so that it outlasts the process however it ends.
    void Journal(const JournalLine& line) {
        if (_journal.is_open()) {
            _journal << ToJson(line) << std::endl;
        }
    }

    /// The game shows what it heard once the task that asked has stored it. Commands that no task waits for go on
    /// beside, so a player shown is paired with the answer only when it was the one answer of the frame.
    void JournalShown() {
        const int answers = std::exchange(_answersInFrame, 0);
        auto* facade = _game.Services().TryResolve<IPlayerManagerHighLevel>();
        if (!_journal.is_open() || facade == nullptr || !facade->IsReady() ||
            facade->SharedPlayerState() == _journaledPlayer) {
            return;
        }
        _journaledPlayer = facade->SharedPlayerState();
        if (answers != 1) {
            return;
        }
        const Model::LumoPlayer& player = *_journaledPlayer;
        const std::string whole = ToJson(Engine::ModelToDtoConverter::CreatePlayerSnapshotDto(
            {player.Raw.CreateSnapshot(), Engine::Version(_lastAnswer.playerVersion)}));
        Journal({_lastAnswer.playerVersion, {}, Balances(player), std::to_string(std::hash<std::string>()(whole))});
    }

    /// Plays each battle with the autopilot, from its start to its results.
    void FollowBattle() {
        const bool isInBattle = _game.StateName() == "GameState";
        if (isInBattle && !_battle) {
            auto& contexts = _game.Services().Resolve<Shared::Contexts>();
            _autopilot = std::make_unique<Autopilot>(_game.World(), contexts);
            _game.Services().Resolve<Shared::InputEventsComposition>().Add(*_autopilot);
            _battle = true;
            _battleBegunAt = _report.clicks;
        } else if (!isInBattle && _battle) {
            // The autopilot stays until the next battle: the ended battle's services may still poll it this frame.
            _battle = false;
            _isBattleOver = false;
            return;
        }
        if (_battle && !_isBattleOver) {
            if (_game.Services().Resolve<IFinishGameService>().GameResult().GameResult != MatchResult::InProgress) {
                _isBattleOver = true;
                ++_report.battles;
                _game.World().Get<Input>().ReleaseAll();
            } else {
                _autopilot->Steer();
            }
        }
    }

    void CountLobbyState() {
        std::string state = _game.LobbyStateName();
        if (!state.empty() && state != _lobbyState) {
            ++_report.lobbyStates[state];
            ++_lobbyEntries;
        }
        _lobbyState = std::move(state);
    }

    /// Hears every entry of a lobby state, also of one that passes on in the frame that entered it, which no frame
    /// sees. Each stay in the lobby has its own machine, between stays there is none.
    void FollowLobbyPath() {
        const LobbyState* lobby = _game.Lobby();
        LobbyFsm* machine = lobby != nullptr ? lobby->Fsm() : nullptr;
        if (machine == _followedMachine) {
            return;
        }
        _followedMachine = machine;
        _pathSubscriptions.Unsubscribe();
        if (machine == nullptr) {
            return;
        }
        if (const IState* current = machine->Current()) {
            _report.lobbyPath.push_back(ShortNameOf(typeid(*current)));
        }
        _pathSubscriptions.ListenEvent(machine->OnIntentEnterState, [this](const GameEventSimpleArg<IState*>& state) {
            _report.lobbyPath.push_back(ShortNameOf(typeid(*state.Value)));
        });
    }

    /// What may be clicked: what the tutorial points at, or anything but the ways into battle until the next battle is
    /// due, unless they are all there is.
    std::vector<Control*> Offered() {
        std::vector<Control*> clickables = _watch->Clickables();
        if (_options.followsTutorial) {
            const bool isBetweenScreens =
                _game.StateName() != "LobbyState" || _watch->FrontMost().find("PopUp") != std::string::npos;
            return TutorialFollower::Choices(_game.World(), clickables, isBetweenScreens);
        }
        if (_report.clicks - _battleBegunAt >= ClicksBetweenBattles) {
            return clickables;
        }
        std::vector<Control*> elsewhere = clickables;
        std::erase_if(elsewhere, [](const Control* control) {
            const std::string path = control->Object().Path();
            return std::ranges::any_of(WaysIntoBattle, [&path](std::string_view way) { return path.ends_with(way); });
        });
        return elsewhere.empty() ? clickables : elsewhere;
    }

    /// Once its player has finished the tour of the lobby and is back from the battle it ends with, a walk that follows
    /// the tutorial is over.
    bool IsTutorialFollowed() {
        return _options.followsTutorial && _game.Lobby() != nullptr && _guideFinishedBefore &&
               _report.battles > *_guideFinishedBefore;
    }

    /// The lobby's guide knows it at once; the player that the server keeps learns it with its next answer.
    bool IsGuideFinished() {
        if (const auto* guide =
                _game.Lobby() != nullptr ? _game.Services().TryResolve<IMetaTutorialController>() : nullptr;
            guide != nullptr && guide->IsCompleted()) {
            return true;
        }
        const auto* facade = _game.Services().TryResolve<IPlayerManagerHighLevel>();
        return facade != nullptr && facade->IsReady() && facade->PlayerState().Tutorial.IsFinished();
    }

    /// The guide's last step sends the player into battle: once it has finished, none of its bubbles may be left in
    /// the lobby that the player comes back to.
    void WatchGuide() {
        if (!_guideFinishedBefore && IsGuideFinished()) {
            _guideFinishedBefore = _report.battles;
        }
        _report.guideFinished = _guideFinishedBefore.HasValue();
        if (!_guideFinishedBefore || _report.battles == *_guideFinishedBefore || _game.Lobby() == nullptr) {
            return;
        }
        const auto* narrators = _game.Services().TryResolve<NarratorController>();
        const GuiControllerNarrator* narrator = narrators != nullptr ? narrators->Narrator() : nullptr;
        if (narrator != nullptr && narrator->IsShown() && narrator->ShownKey().starts_with("tutorial_meta_")) {
            _report.guideFinished = false;
            Fault("the finished guide still says " + narrator->ShownKey());
        }
    }

    /// Until its first screen state is registered, the lobby shows its scenes alone.
    bool HasLobbyScreens() const {
        const LobbyState* lobby = _game.Lobby();
        return lobby == nullptr || lobby->Fsm()->Has(LobbyStateId::MainScreenState) ||
               lobby->Fsm()->Has(LobbyStateId::MigrationsState);
    }

    /// A task of the facade spans its requests, the frames between them and what follows the answer (the analytics'
    /// command); the gateway sees only the requests.
    bool IsBusy() {
        const std::string state = _game.StateName();
        const auto* facade = _game.Services().TryResolve<IPlayerManagerHighLevel>();
        return (_gateway && _gateway->Pending() > 0) || (facade != nullptr && facade->IsTaskRunning()) ||
               state == "LoadingState" || state.ends_with("MatchMakingState") || (_battle && !_isBattleOver);
    }

    /// Photographs the screens that are wanted, and runs the checks.
    void Inspect() {
        if (!_watch) {
            return;
        }
        // Once the screen is in sight, a frame has been drawn with it: the walk clicks only once it rests.
        for (auto shot = _shots.begin(); shot != _shots.end();) {
            if (_watch->IsInSight(shot->first)) {
                _game.GetDisplay()->Photograph().SavePng(shot->second);
                shot = _shots.erase(shot);
            } else {
                ++shot;
            }
        }
        for (const std::string& fault : _watch->Faults(!IsBusy())) {
            Fault(fault);
        }
        WatchRoutines();
    }

    /// Each entry into a lobby state that shows the same screens should find as many routines running: a state or a
    /// screen that leaves one behind makes them grow from one entry to the next.
    void WatchRoutines() {
        constexpr std::size_t Entries = 4;
        if (_lobbyEntries == _countedEntries || IsBusy()) {
            return;
        }
        _countedEntries = _lobbyEntries;
        std::string key = _lobbyState;
        for (const std::string& shown : _watch->Shown()) {
            key += " " + shown;
        }
        const auto* routines = _game.Services().TryResolve<RoutineManager>();
        if (routines == nullptr || _lobbyState.empty()) {
            return;
        }
        std::vector<std::size_t>& counts = _routinesByEntry[key];
        counts.push_back(routines->Count());
        const auto last = counts.end() - std::min(Entries, counts.size());
        if (counts.size() >= Entries &&
            std::adjacent_find(last, counts.end(), std::greater_equal<>()) == counts.end()) {
            Fault(Format("routines pile up in {0}: {1}, {2}, {3} and {4} at its last entries", key, last[0], last[1],
                         last[2], last[3]));
        }
    }

    /// A click that opens or closes no screen, enters no state of the lobby and sends no command may do something all
    /// the same, but hundreds in a row leave the player nowhere to go.
    void WatchIdleClicks() {
        const std::array<int, 3> seen{_watch->Changes(), _lobbyEntries, _answers};
        _idleClicks = seen == _lastSeen ? _idleClicks + 1 : 0;
        _lastSeen = seen;
        if (_idleClicks == IdleClicks) {
            Fault(Format("{0} clicks in a row on {1} changed nothing", IdleClicks, FrontMost()));
        }
    }

    std::string FrontMost() const {
        const std::string front = _watch ? _watch->FrontMost() : std::string();
        return front.empty() ? "an empty screen in " + _game.StateName() : front;
    }

    void Fault(const std::string& fault) {
        const std::string line = Format("after {0} clicks: {1}", _report.clicks, fault);
        if (std::ranges::none_of(_report.faults, [&](const std::string& seen) { return seen.ends_with(fault); })) {
            fmt::print(stderr, "lumo-drive: {}\n", line);
            _report.faults.push_back(line);
        }
    }

    /// Tells apart the items of a list, whose paths are alike.
    static std::string KeyOf(const Control& control) {
        return Format("{0}#{1}", control.Object().Path(), control.Object().SiblingIndex());
    }

    /// At random, but what was clicked less often is likelier, so that a walk gets further: a control that was never
    /// clicked most of all. The items of a list count together as one control, so that a long list does not hold the
    /// walk, and within it the items clicked less often are likelier.
    Control& Choose(const std::vector<Control*>& clickables) {
        std::map<std::string, double> listWeights;
        for (const Control* control : clickables) {
            listWeights[control->Object().Path()] += 1.0 / (1 + _clicked[KeyOf(*control)]);
        }
        std::vector<double> weights;
        double total = 0;
        for (const Control* control : clickables) {
            const std::string& path = control->Object().Path();
            const double novelty = 1.0 / ((1 + _clickedLists[path]) * (1 + _clickedLists[path]));
            const double share = 1.0 / (1 + _clicked[KeyOf(*control)]) / listWeights[path];
            total += weights.emplace_back(novelty * share);
        }
        double pick = _dice.NextDouble() * total;
        std::size_t chosen = 0;
        while (chosen + 1 < clickables.size() && pick >= weights[chosen]) {
            pick -= weights[chosen++];
        }
        ++_clicked[KeyOf(*clickables[chosen])];
        ++_clickedLists[clickables[chosen]->Object().Path()];
        return *clickables[chosen];
    }

    /// Presses and releases the pointer there, as a player would.
    bool Click(Vector2 point) {
        auto& input = _game.World().Get<Input>();
        input.FeedMousePosition(point);
        if (!Frame()) {
            return false;
        }
        input.FeedButton(MouseButton::Left, true);
        if (!Frame()) {
            return false;
        }
        input.FeedButton(MouseButton::Left, false);
        return Frame();
    }

    const LobbyOptions& _options;
    std::map<std::string, std::string> _shots;
    Random _dice;
    std::shared_ptr<RefusingGateway> _gateway;
    std::unique_ptr<Autopilot> _autopilot;
    Application _game;
    std::optional<ScreenWatch> _watch;
    LobbyReport _report;
    std::ofstream _journal;
    RefusingGateway::Answered _lastAnswer;
    int _answersInFrame = 0;
    int _answers = 0;
    std::array<int, 3> _lastSeen{};
    int _idleClicks = 0;
    SharedPlayer _journaledPlayer;
    bool _battle = false;
    bool _isBattleOver = false;
    /// The clicks made when the last battle began: the first may begin at once.
    int _battleBegunAt = -ClicksBetweenBattles;
    bool _hasQuit = false;
    /// The battles played before the guide was seen finished.
    Maybe<int> _guideFinishedBefore;
    std::string _lobbyState;
    const LobbyFsm* _followedMachine = nullptr;
    SubscribeAggregator _pathSubscriptions;
    int _lobbyEntries = 0;
    int _countedEntries = 0;
    /// By the lobby state and the screens shown, at each entry.
    std::map<std::string, std::vector<std::size_t>> _routinesByEntry;
    /// By `KeyOf` the control.
    std::map<std::string, int> _clicked;
    /// By the path of the control, which the items of a list share.
    std::map<std::string, int> _clickedLists;
};

void PrintSummary(const LobbyReport& report) {
    int commands = 0;
    int refused = 0;
    for (const auto& [name, outcomes] : report.commands) {
        commands += outcomes.successes + outcomes.failures;
        refused += outcomes.failures;
    }
    fmt::print(
        "{} clicks over {} screens ({} of the lobby's never opened) and {} lobby states, {} battles, {} commands ({} "
        "failed), {} errors, {} faults; {}\n",
        report.clicks, report.screens.size(), report.unopened.size(), report.lobbyStates.size(), report.battles,
        commands, refused, report.errorsLogged, report.faults.size(), report.ended);
}

} // namespace

void WalletReport::Describe(Fields& fields) {
    fields("before", before);
    fields("after", after);
}

void LobbyReport::Describe(Fields& fields) {
    fields("screens", screens);
    fields("lobby_states", lobbyStates);
    fields("lobby_path", lobbyPath);
    fields("commands", commands);
    fields("clicks", clicks);
    fields("battles", battles);
    fields("errors_logged", errorsLogged);
    fields("stuck", stuck);
    fields("faults", faults);
    fields("ended", ended);
    fields("guide_finished", guideFinished);
    fields("unshot", unshot);
    fields("unopened", unopened);
    fields("wallet", wallet);
}

bool DriveLobby(const LobbyOptions& options) {
    if (options.followsTutorial && options.clicks == 0) {
        LobbyOptions following = options;
        following.clicks = FollowedClicks;
        return DriveLobby(following);
    }
    const auto ownFolder = std::filesystem::temp_directory_path() / ("lumo-drive-" + Guid::NewGuid().ToString("N"));
    const ScopeExit removeData([&ownFolder] {
        std::error_code ignored;
        std::filesystem::remove_all(ownFolder, ignored);
    });
    ParseShots(options.shots);
    const std::filesystem::path dataFolder = options.dataFolder.empty() ? ownFolder : options.dataFolder;
    if (options.dataFolder.empty()) {
        std::filesystem::create_directories(ownFolder);
        // The server that makes the player draws its quests, among others, before the game is there to seed it.
        Random::Reseed(options.seed);
        // The game's simulated clock starts where a new manual clock does.
        MakeLobbyPlayer(options.player, ownFolder,
                        options.contentFolder.empty() ? Files::ContentFolder() : options.contentFolder,
                        ManualClock().UtcNow());
    }

    const LogWatch log(options.verbose, std::string(RefusingGateway::RefusalText));
    LobbyReport report = LobbyRun(options, dataFolder).Walk();
    report.errorsLogged = log.Errors();
    if (report.errorsLogged > 0) {
        fmt::print(stderr, "lumo-drive: the first error: {}\n", log.FirstError());
    }
    PrintSummary(report);
    if (!options.report.empty()) {
        Files::WriteAtomically(options.report, ToJson(report, {}));
    }
    for (const std::string& screen : report.unshot) {
        fmt::print(stderr, "lumo-drive: {} was not shown, so it was not photographed\n", screen);
    }
    const bool isFollowed = !options.followsTutorial || report.ended == TutorialEnd;
    if (!isFollowed) {
        fmt::print(stderr, "lumo-drive: the tutorial did not end: {}\n", report.ended);
    }
    return report.errorsLogged == 0 && report.faults.empty() && report.stuck == 0 && report.unshot.empty() &&
           isFollowed;
}

} // namespace Qel::Lumo
