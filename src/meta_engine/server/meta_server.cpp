/*
 * Answers the requests about players, commands, transactions and configurations. The peer's
 * authorized id picks a session, which is started by the first request that needs it and then
 * reused by later ones. A command travels as bytes: it is decoded by its named type, given a
 * transaction id and run by the session, whose result goes back as a DTO. Whole configurations
 * bypass the sessions and come straight from the repository by version.
 */
#include "meta_engine/server/meta_server.h"

#include "meta_engine/gateway_client/protocol/config_rpc.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/gateway_client/protocol/player_rpc.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::size_t GeneratedNameLength = 5;

AnyCommand ReadCommand(const CommandsExecutor& commands, const ExecuteCommandRpc::Request& request) {
    const CommandType& type = commands.GetCommandTypeByName(request.CommandType);
    // Compared by address, so this holds as long as a command type has a single CommandType
    // object. It comes before decoding, so the payload of a refused command is not even read.
    if (&type == &CommandType::Of<InitializePlayerCommand>()) {
        // It hands out what a new player starts with, so only the session may run it.
        throw MetaEngineException("Player is already initialized");
    }
    const SerializationFormat format = request.CommandSerializationKind;
    // The client names the kind, so any other value can arrive here and must be refused before a
    // serializer is picked.
    if (format != SerializationFormat::Json && format != SerializationFormat::MessagePack) {
        throw ArgumentException(Format("A command is JSON or MessagePack, not of kind {0}", static_cast<int>(format)));
    }
    const ISerializer& serializer = SerializerFor(format);
    return type.Read(serializer.Decode(request.CommandBytes), serializer.Options());
}

// A blank id such as "  " counts as none. A request without an id gets a new one each time, so
// sending it twice makes two different transactions.
TransactionId TransactionIdOf(const ExecuteCommandRpc::Request& request) {
    const bool isGiven = request.TransactionId && !Text::IsBlank(*request.TransactionId);
    return isGiven ? TransactionIds::OfClient(*request.TransactionId) : TransactionId::Generate();
}

} // namespace

Versioned<GameConfig> RepositoryGameConfigCache::GetCachedConfig() {
    // No known version is passed, so whatever is current counts as an update; nothing comes back
    // only while no configuration has been stored.
    Maybe<Versioned<GameConfig>> newest = _repository.FindUpdateAfter({});
    if (!newest) {
        throw MetaEngineException("Game config does not ready yet.");
    }
    return *std::move(newest);
}

// The work is over when this returns. What run() throws goes to fail() instead of the caller.
void ImmediateWorkQueue::Submit(Work work) {
    try {
        work.run();
    } catch (...) {
        work.fail(std::current_exception());
    }
}

// The services are built from members rather than from the parameters, which have been moved from
// by then. Members are initialized in the order of their declaration, so those that the services
// use must stay declared before them.
MetaServer::MetaServer(std::shared_ptr<const MetaRules> rules, MetaRepositories repositories,
                       PlayerSessionOptions options)
    : _rules(std::move(rules)), _repositories(std::move(repositories)), _gameConfigCache(*_repositories.GameConfigs),
      _playerNameGenerator(GeneratedNameLength), _scriptEnginePool(_rules->ScriptEngines),
      _services{*_rules,           _repositories.Players, _gameConfigCache, _playerNameGenerator,
                _scriptEnginePool, _saveSnapshotsQueue,   options} {
    AddAnswers();
}

PlayerSession& MetaServer::Session(const PlayerId& playerId) {
    // The second playerId and the services are the session's constructor arguments, used only if
    // the player has no session yet. The reference survives the adding of other sessions, but not
    // EndSession for this player.
    return _sessions.try_emplace(playerId, playerId, _services).first->second;
}

Bytes MetaServer::CompressedConfig(Version version) const {
    return MsgPackSerializer::Instance().SerializeToByteArrayWithCompression(ConfigDto(version));
}

void MetaServer::AddAnswers() {
    _router.On<GetPlayerRpc>([this](const GatewayPeer& peer, const auto&) {
        const auto player = Session(peer.AuthorizedId()).GetPlayer(OperationSource::GameClient);
        return GetPlayerRpc::Response{peer.AuthorizedId().Value(),
                                      ModelToDtoConverter::CreatePlayerSnapshotDto(player)};
    });
    _router.On<ExecuteCommandRpc>([this](const GatewayPeer& peer, const auto& request) {
        PlayerSession& session = Session(peer.AuthorizedId());
        return ToDto(session.ExecuteCommand(OperationSource::GameClient, TransactionIdOf(request),
                                            ReadCommand(_rules->Commands, request)));
    });
    _router.On<GetTransactionRpc>([this](const GatewayPeer& peer, const auto& request) {
        return ToDto(Session(peer.AuthorizedId()).GetTransaction(TransactionId(request.TransactionId)));
    });
    _router.On<FindTransactionRpc>([this](const GatewayPeer& peer, const auto& request) {
        const auto found = Session(peer.AuthorizedId()).FindTransaction(TransactionId(request.TransactionId));
        // An unknown transaction is an empty response here, not an error.
        return found ? ToDto(*found) : FindTransactionRpc::Response();
    });
    _router.On<GetConfigRpc>([this](const GatewayPeer& peer, const auto& request) {
        // Building one takes long, so strangers may not ask.
        peer.AuthorizedId();
        return GetConfigRpc::Response{ConfigDto(Version(request.Version))};
    });
}

GameConfigDto MetaServer::ConfigDto(Version version) const {
    return ModelToDtoConverter::CreateGameConfigDto(_repositories.GameConfigs->GetGameConfig(version), true);
}

} // namespace Qel::Meta::Engine
