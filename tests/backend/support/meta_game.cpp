/*
 * Runs one player against an in-memory server under the game's own rules. Every config that it
 * publishes is the shipped one with a small hangar and the test's own tables laid over it.
 * Commands go through JSON into the player's session, and Player builds a fresh model from a new
 * snapshot at each call, so a model taken before a command has to be asked for again to see what
 * it changed.
 */
#include "backend/support/meta_game.h"

#include "backend/host/game_meta.h"
#include "base/files.h"
#include "base/random.h"
#include "meta_engine/server/persistence/in_memory_repositories.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/support/shipped_config.h"
#include "shared/foundation/lumo_exception.h"
#include "support/throws.h"

namespace Qel::Testing {

using namespace Lumo::Model;

namespace {

/// A hangar with room to grow: two robots, an open slot, and two slots to buy.
constexpr std::string_view SmallTeam = R"(
id: vezavid_dropteam
rows:
  - {character: Spitfire, Weapon1: Vezavid_Chaingun, Weapon2: Vezavid_Chaingun}
  - {character: Scout, Weapon1: Vezavid_HomingStation, Weapon2: Vezavid_HomingStation, Weapon3: Vezavid_HeavyChaingun}
  - {}
  - {unlock/faction/name: vezavid, unlock/faction/level: 3, unlock/price/currency: soft, unlock/price/amount: 10000}
  - {unlock/faction/name: vezavid, unlock/faction/level: 6, unlock/price/currency: hard, unlock/price/amount: 150}
)";

std::shared_ptr<const MetaRules> GameRules() {
    // Loaded from the content folder once for the whole test program and shared by every MetaGame
    // after that.
    static const auto rules = Lumo::Backend::LoadGameMeta(Files::ContentFolder()).Rules;
    return rules;
}

} // namespace

MetaGame::MetaGame(std::string_view yaml)
    : _server(GameRules(), MakeInMemoryRepositories(), {.InvalidateGameConfig = true}) {
    // The seed comes before the config and the first look at the player, so that random draws made
    // from there on repeat from test to test.
    Random::Reseed(1);
    Publish(yaml);
    Player();
}

std::shared_ptr<LumoPlayer> MetaGame::Player() {
    const PlayerSnapshot snapshot = Session().GetPlayer(OperationSource::GameClient).Value;
    // The model carries the version that the snapshot names, together with the config that was
    // published last.
    const Version version = snapshot.GameConfigVersion;
    return std::make_shared<LumoPlayer>(Player::ReadOnly(snapshot, {_config->Source, version}),
                                        VersionedGameConfig{_config, version});
}

CommandResult MetaGame::Execute(const AnyCommand& command, OperationSource source) {
    // Through JSON, as every command travels.
    const AnyCommand received =
        command.Type().Read(Json::Parse(Json::Write(command.ToDocument(JsonFields))), JsonFields);
    return Session().ExecuteCommand(source, TransactionId::Generate(), received);
}

std::string MetaGame::Refusal(const AnyCommand& command, OperationSource source) {
    // Only a LumoException counts as a refusal.
    return ThrownMessage<Lumo::Shared::LumoException>([&] { return Execute(command, source); });
}

void MetaGame::Report(QuestStatisticModel statistics) {
    // The player's id is set whatever the caller gave, while the robot is filled in only when it
    // is empty. The report then goes in as the game server's and not as the player's.
    statistics.playerId = Session().PlayerId().Value();
    if (statistics.characterIdFromPlayerDropTeam.empty()) {
        statistics.characterIdFromPlayerDropTeam = "spitfire";
    }
    Execute(SaveGameResultCommand{.GameStatistics = {statistics}}, OperationSource::GameServer);
}

void MetaGame::Publish(std::string_view yaml) {
    // The text is put together from SmallTeam and this yaml alone, as two YAML documents when
    // there is any, so tables from an earlier call are not in it.
    _config = ShippedConfigWith(yaml.empty() ? std::string(SmallTeam) : Format("{0}---\n{1}", SmallTeam, yaml));
    _server.Repositories().GameConfigs->Publish({_config->Source, {}}, "test");
}

} // namespace Qel::Testing
