/*
 * Runs client processes against a host and judges them by the reports they write. Refresh rereads
 * a client's report file, and Actor, Sees and Actors answer from that copy, so their answers are
 * as old as the last Refresh. WaitUntil drives the rest: between tries of its condition it pumps
 * the tap, if there is one, and refreshes the clients. A test edits its own copy of the content,
 * then starts the host, then the clients, which need the host's gateway port.
 */
#include "client/online/online_match.h"

#include <csignal>
#include <regex>
#include <thread>

#include "base/files.h"
#include "base/format.h"
#include "shared/netcode/net_sync_state.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Client {

namespace {

// The two ports are separate so that a relay or a tap can take the place of the battle port while
// the gateway is still reached directly.
std::vector<std::string> DrivenArguments(const std::filesystem::path& content, int gatewayPort, int battlePort,
                                         const std::filesystem::path& report, const std::string& playerId,
                                         const std::string& room) {
    std::vector<std::string> arguments{"--content",
                                       content,
                                       "battle",
                                       "--mode=tdm",
                                       "--map=Suburb_TDM",
                                       "--autopilot",
                                       "--verbose",
                                       "--room=" + room,
                                       "--start-with=2",
                                       Format("--connect=127.0.0.1:{0}", battlePort),
                                       Format("--gateway=127.0.0.1:{0}", gatewayPort),
                                       "--report",
                                       report};
    if (!playerId.empty()) {
        arguments.push_back("--player-id=" + playerId);
    }
    return arguments;
}

} // namespace

// The folder is the first base and so exists before the process does, which lets its path go into
// the arguments.
DrivenClient::DrivenClient(const std::filesystem::path& content, int gatewayPort, int battlePort,
                           const std::string& playerId, const std::string& room)
    : ChildProcess("lumo-drive",
                   DrivenArguments(content, gatewayPort, battlePort, Path() / "report.json", playerId, room)) {}

// Until the file exists the report stays null, which the queries take as a battle without players.
void DrivenClient::Refresh() {
    if (const std::filesystem::path file = Path() / "report.json"; exists(file)) {
        _report = Json::Parse(Files::ReadText(file));
    }
}

// Views the list inside the report, so it must not be kept across a Refresh, which replaces that
// report.
std::span<const Document> DrivenClient::Players() const {
    return _report.IsNull() ? std::span<const Document>() : _report.At("players").AsList();
}

int DrivenClient::Actor() const {
    const auto local =
        std::ranges::find_if(Players(), [](const Document& player) { return player.At("local").AsBool(); });
    return local == Players().end() ? 0 : static_cast<int>(local->At("actor").AsInteger());
}

double DrivenClient::Sees(int actor, std::string_view figure) const {
    for (const Document& player : Players()) {
        if (player.At("actor").AsInteger() == actor) {
            const Document& value = player.At(figure);
            return value.IsBool() ? static_cast<double>(value.AsBool()) : value.AsDouble();
        }
    }
    return 0;
}

std::vector<int> DrivenClient::Actors(std::string_view flag) const {
    std::vector<int> actors;
    for (const Document& player : Players()) {
        if (player.At(flag).AsBool()) {
            actors.push_back(static_cast<int>(player.At("actor").AsInteger()));
        }
    }
    return actors;
}

void MessageTap::Pump() {
    _front.Poll();
    // A new peer in front needs a connection of its own to the host, whose first datagram is again
    // a greeting.
    if (_client != _front.peer) {
        _client = _front.peer;
        _isGreeted = false;
        _back.Connect(_hostPort, ClientConnectionKey::Value);
    }
    for (const Bytes& datagram : std::exchange(_front.received, {})) {
        if (const MessagePtr message = rewrite(NetworkMessageFactory::CreateMessage(_map, datagram))) {
            Send(Frame(message));
        }
    }
    _back.Poll();
    for (const Bytes& datagram : std::exchange(_back.received, {})) {
        _front.Send(datagram);
        // The greeting is passed on but not decoded: the exchange gives false for the first
        // datagram of a connection and true from then on.
        if (std::exchange(_isGreeted, true)) {
            const MessagePtr message = NetworkMessageFactory::CreateMessage(_map, datagram);
            if (const auto* part = message->As<NetSyncState>()) {
                _hostFrame = part->currentFrame;
            }
            watch(*message);
        }
    }
}

// Copies the bytes, since a span does not own what it views.
Bytes MessageTap::Frame(const MessagePtr& message) const {
    const ByteSpan datagram = NetworkMessageFactory::Frame(_map, *message);
    return {datagram.begin(), datagram.end()};
}

OnlineMatch::OnlineMatch() {
    std::filesystem::copy(Files::ContentFolder(), _content, std::filesystem::copy_options::recursive);
    // A long warm-up leaves the start of the battle to the arrival of the second player.
    Edit("Tables/settings.yaml", R"((warmup.RegularBattlesTime,) +\w+)", "$1 10m");
}

void OnlineMatch::TearDown() {
    if (host) {
        // A test may have stopped the host with SIGSTOP, and a stopped process does not act on
        // SIGTERM until it is continued.
        host->Signal(SIGCONT);
        EXPECT_EQ(host->Stop(SIGTERM), 0);
    }
}

void OnlineMatch::Edit(const std::string& file, const std::string& pattern, const std::string& replacement) const {
    const std::string text = Files::ReadText(_content / file);
    const std::string edited = std::regex_replace(text, std::regex(pattern), replacement);
    // Also fails when the pattern matches but the replacement leaves the text as it was, such as a
    // duration that is already set.
    EXPECT_TRUE(edited != text) << file << " has no " << pattern;
    Files::WriteAtomically(_content / file, edited);
}

void OnlineMatch::SetDuration(const std::string& duration) const {
    // The space also ends the group number: "$1 45s" puts back group 1, while "$145s" would name
    // group 14.
    Edit("Tables/settings.yaml", R"((TDM.Duration,) +\w+)", "$1 " + duration);
}

void OnlineMatch::SetPlayersHealth(int health) const {
    for (const char* robot : {"spitfire", "scout"}) {
        Edit(Format("Tables/Robots/{0}.yaml", robot), R"(hp: \d+)", Format("hp: {0}", health));
    }
}

bool OnlineMatch::WaitUntil(const std::function<bool()>& condition) {
    const auto pause = [this] {
        // Without a tap this sleeps about 100 ms in all. With one, the pumping is what carries the
        // traffic of the client behind it, so a test has to keep waiting here for that client to
        // play on.
        for (int i = 0; i < 10; ++i) {
            tap ? tap->Pump() : std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ranges::for_each(_clients, &DrivenClient::Refresh);
    };
    return Testing::RepeatUntil(pause, condition);
}

// Compares sums, so one walker can make up for another who stands: from 20 and 30 it waits for a
// total above 65. With no actors the sum stays 0 and the wait cannot succeed.
bool OnlineMatch::SeesMove(const DrivenClient& watcher, const std::vector<int>& actors) {
    // Further than a robot is extrapolated when its states stop coming.
    constexpr double Metres = 15;
    const auto distance = [&] {
        return std::transform_reduce(actors.begin(), actors.end(), 0.0, std::plus(),
                                     [&](int actor) { return watcher.Sees(actor, "distance"); });
    };
    const double before = distance();
    return WaitUntil([&] { return distance() > before + Metres; });
}

bool OnlineMatch::Meet(const DrivenClient& one, const DrivenClient& other) {
    // The actors are asked for anew at each try, as they are 0 until the clients are in the room.
    return WaitUntil(
        [&] { return one.Sees(other.Actor(), "distance") > 1 && other.Sees(one.Actor(), "distance") > 1; });
}

} // namespace Qel::Lumo::Client
