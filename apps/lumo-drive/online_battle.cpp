/*
 * Adapts a driven battle to a remote host: it turns the options into the game's quick start,
 * points the game at a separate gateway, and then follows the battle frame by frame. The
 * constructor notes the player's experience, Follow compares against it to tell when the results
 * have come in, and Finish turns a battle that was never joined into an error.
 */
#include "online_battle.h"

#include "battle_report.h"
#include "client/core/settings/game_settings.h"
#include "client/meta/player_facade.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/net/reliable_udp.h"
#include "platform/services/di_container.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo {
namespace {

using namespace Client;

/// The host gives the player its stored robots whatever is named here.
constexpr const char* DropTeam = "vezavid_rookies";
constexpr TimeSpan Patience = TimeSpan::FromSeconds(60);

UdpEndpoint ParseEndpoint(const std::string& text) {
    // The last colon splits the text, so colons within the address stay in it: ::1:9000 gives ::1
    // and 9000. A missing colon or a port that is no number becomes port 0, which the range check
    // refuses; an empty address is refused too.
    const std::size_t colon = text.rfind(':');
    const int port = colon == std::string::npos ? 0 : Text::TryParseInt(text.substr(colon + 1)).value_or(0);
    if (colon == 0 || port < 1 || port > 65535) {
        throw ArgumentException(Format("'{0}' is not HOST:PORT", text));
    }
    return {text.substr(0, colon), port};
}

} // namespace

QuickStart OnlineBattle::QuickStartOf(const BattleOptions& options) {
    if (Text::IsBlank(options.online.room)) {
        throw ArgumentException("the room has no name");
    }
    const UdpEndpoint server = ParseEndpoint(options.online.battleServer);
    return {.room = options.online.room,
            .server = server.address,
            .port = server.port,
            .map = options.map,
            .dropTeam = DropTeam,
            .mode = Model::GameMode::Parse(options.mode)};
}

void OnlineBattle::UseGateway(const OnlineOptions& options, SceneWorld& world) {
    const UdpEndpoint gateway = ParseEndpoint(options.gateway);
    GameSettings& settings = GameSettings::Instance(world);
    settings.environment = GameEnvironmentKind::Local;
    settings.inProcessGateway = false;
    settings.localServerHost = gateway.address;
    settings.localGatewayPort = gateway.port;
}

OnlineBattle::OnlineBattle(const OnlineOptions& options, DiContainer& services)
    : _options(options), _services(services), _experienceBefore(Experience()) {}

void OnlineBattle::Follow(BattleReport& report) {
    // Latched, so that a local player who is gone later in the battle does not bring the time
    // limit back.
    _hasJoined = _hasJoined || _services.Resolve<Contexts>().client().hasLocalPlayer();
    if (!_hasJoined && _sinceStart.Elapsed() > Patience) {
        NeverJoined();
    }
    StartWhenAllAreThere();

    const ConnectionStatistics& traffic = _services.Resolve<IClientToServerConnection>().Statistics();
    report.bytesSent = traffic.SendReliableBytes + traffic.SendUnreliableBytes;
    report.bytesReceived = traffic.ReceivedBytes;
    report.experienceGained = Experience() - _experienceBefore;
    if (report.finished) {
        _sinceEnd.Start();
    }
    // Experience gained is the sign that the results were fetched. A battle that earns none keeps
    // this true until the patience of 60 seconds runs out.
    _awaitsResults = report.finished && report.experienceGained == 0 && _sinceEnd.Elapsed() < Patience;
}

void OnlineBattle::Finish() const {
    if (!_hasJoined) {
        NeverJoined();
    }
}

void OnlineBattle::NeverJoined() const {
    throw TimeoutException(Format("could not join a room on {0}", _options.battleServer));
}

int OnlineBattle::Experience() const {
    const Model::LumoPlayer& player = _services.Resolve<IPlayerManagerHighLevel>().PlayerState();
    return player.AccountProgression[player.CurrentFaction()].TotalExp();
}

// Repeats its request on each call while enough players are online; with 4 asked for, 3 online
// start nothing. Without a number, the warm-up is left alone.
void OnlineBattle::StartWhenAllAreThere() const {
    auto& contexts = _services.Resolve<Contexts>();
    if (_options.startWith && contexts.server().GetGroup(ServerMatcher::Online).Count() >= *_options.startWith) {
        contexts.input().CreateEntity().isCheatStartGameInputEvent(true);
    }
}

} // namespace Qel::Lumo
