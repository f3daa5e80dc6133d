/*
 * Runs a player's operations as units of work, with the player stored as events. An operation
 * starts from a writable player, rebuilt from the last committed snapshot or from the repository
 * when memory holds none, and hooks and commands record events on it. The events are stored as one
 * transaction, and only then does the committed snapshot in memory advance. When an operation
 * throws, the writable player is dropped, and after a failed commit the snapshot too, so that the
 * next operation reads the repository. Nothing here locks, so calls on one session must not
 * overlap.
 */
#include "meta_engine/server/player_session.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "meta_engine/commons/time.h"
#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

// Creation has this fixed id, while a later `GetPlayer` generates a fresh one for each call.
constexpr std::string_view InitializePlayerTransactionId = "init";
/// What begins every id of a battle server, and no id of a client.
constexpr std::string_view GameServerSpace = "battle/";
/// How much longer a packed snapshot can grow from one event than the event is packed, and from one transaction
/// besides its events. A value set, or a list's member, is packed in the snapshot as in its event, and its list's or
/// bundle's head grows by up to 2 bytes; a new item's or character's record also holds its creation time (up to 15
/// bytes) and its empty data, which its event leaves out (some 13 bytes more than the event, all told); a
/// transaction's versions grow by up to 4 bytes each.
constexpr std::size_t GrowthPerEvent = 32;
constexpr std::size_t GrowthPerTransaction = 32;

bool IsPrintedAscii(char character) {
    return character >= ' ' && character <= '~';
}

TransactionId StoredIdOf(OperationSource source, const TransactionId& transactionId) {
    return source == OperationSource::GameServer ? TransactionIds::OfGameServer(transactionId) : transactionId;
}

CommandResult ResultOf(const Transaction& transaction) {
    return {transaction.CreatedAt, transaction.GameConfigVersion, transaction.PlayerVersion, transaction.Events};
}

// Without transactions the snapshot is returned as it is, so the caller must have checked that at
// least one of the two exists. Otherwise the events are replayed in order on top of the snapshot,
// or on an empty player when there is none. The version comes from the stored data and is not
// counted here.
Versioned<PlayerSnapshot> Replay(const PlayerId& playerId, const PersistedPlayer& persisted,
                                 const Versioned<GameConfig>& config) {
    if (persisted.Transactions.empty()) {
        return *persisted.Snapshot;
    }
    const Player player(playerId, config, std::make_shared<EventsRegistry>(false),
                        persisted.Snapshot ? persisted.Snapshot->Value : PlayerSnapshot());
    for (const Transaction& transaction : persisted.Transactions) {
        player.Registry().ReplayAll(transaction.Events);
    }
    return {player.CreateSnapshot(), persisted.PlayerVersion()};
}

} // namespace

TransactionId TransactionIds::OfClient(std::string_view id) {
    // The length is in bytes, and the ASCII test makes bytes and characters the same.
    if (id.empty() || id.size() > MaxClientLength || !std::ranges::all_of(id, IsPrintedAscii)) {
        throw ArgumentException(Format("A transaction id is 1 to {0} printed ASCII characters", MaxClientLength));
    }
    // Without this a client could choose "battle/7" and take the place where a battle server's id
    // "7" is stored.
    if (id.starts_with(GameServerSpace)) {
        throw ArgumentException(Format("A transaction id that begins with '{0}' is a battle's", GameServerSpace));
    }
    return TransactionId(std::string(id));
}

TransactionId TransactionIds::OfGameServer(const TransactionId& id) {
    return TransactionId(std::string(GameServerSpace) + id.Value());
}

// The cached configuration is only a start: when the player is stored, `RestorePlayer` replaces it
// with one that is at least as new as the player's.
PlayerSession::PlayerSession(Engine::PlayerId playerId, const PlayerSessionServices& services)
    : _playerId(std::move(playerId)), _services(services),
      _publicProfileBuilder(services.Rules.PublicProfiles->CreatePlayerPublicProfileBuilder()),
      _lastGameConfig(services.GameConfigCache.GetCachedConfig()) {
    RestorePlayer();
}

Versioned<PlayerSnapshot> PlayerSession::GetPlayer(OperationSource operationSource) {
    const bool isNew = LoadPlayer();
    const auto transactionId = isNew ? TransactionId(InitializePlayerTransactionId) : TransactionId::Generate();
    // A new player goes through creation instead of the `BeforeOperation` hooks; the
    // `AfterOperation` hooks run for both. If no events come of it, nothing is committed and the
    // snapshot returned below is the one that `LoadPlayer` left.
    RunUnitOfWork(operationSource, transactionId, "GetPlayer", [&](Context& context) {
        if (isNew) {
            CreatePlayer(context);
        } else {
            _services.Rules.Hooks.Execute(HookStage::BeforeOperation, context);
        }
    });
    return *_lastSnapshot;
}

CommandResult PlayerSession::ExecuteCommand(OperationSource operationSource, const TransactionId& transactionId,
                                            const AnyCommand& command) {
    const TransactionId storedId = StoredIdOf(operationSource, transactionId);
    // Looked up before anything is loaded or run, so a repeated request gets the first result and
    // has no second effect. The key is the stored id, so a client's "7" and a battle server's "7"
    // never answer for each other.
    if (Maybe<CommandResult> stored = FindStored(storedId)) {
        return *std::move(stored);
    }
    if (LoadPlayer()) {
        throw MetaEngineException("An attempt to execute a command before the player was created");
    }
    return RunUnitOfWork(operationSource, storedId, command.Type().Name(), [&](Context& context) {
        _services.Rules.Hooks.Execute(HookStage::BeforeOperation, context);
        _services.Rules.Commands.Execute(context, command);
    });
}

CommandResult PlayerSession::GetTransaction(const TransactionId& transactionId) const {
    Maybe<CommandResult> stored = FindTransaction(transactionId);
    if (!stored) {
        throw MetaEngineException("Transaction does not exist");
    }
    return *std::move(stored);
}

Maybe<CommandResult> PlayerSession::FindTransaction(const TransactionId& transactionId) const {
    // The client's own id goes first: "a1" is sought as "a1", and only when that is missing as
    // "battle/a1".
    if (Maybe<CommandResult> own = FindStored(transactionId)) {
        return own;
    }
    return FindStored(TransactionIds::OfGameServer(transactionId));
}

Maybe<CommandResult> PlayerSession::FindStored(const TransactionId& storedId) const {
    return _services.Players->FindTransaction(_playerId, storedId).Map(ResultOf);
}

PlayerPublicProfile PlayerSession::GetPlayerPublicProfile() {
    LoadPlayer();
    return _publicProfileBuilder->CreatePublicProfile(*_lastSnapshot);
}

void PlayerSession::WipeProgress() {
    _services.Players->Delete(_playerId);
    // Drops the snapshot in memory as well; otherwise the next operation would carry on from the
    // deleted player.
    Rollback(true);
}

void PlayerSession::RestorePlayer() {
    const Maybe<PersistedPlayer> persisted = _services.Players->FindPlayerById(_playerId);
    if (!persisted) {
        return;
    }
    if (!persisted->Snapshot && persisted->Transactions.empty()) {
        throw MetaEngineException("Inconsistency in persisted player detected. Persisted player should has snapshot or "
                                  "at least one transaction, but nothing was found.");
    }
    // Finding the configuration and replaying can both throw, so they come before either member is
    // assigned.
    Versioned<GameConfig> config = ConfigFor(persisted->GameConfigVersion());
    _lastSnapshot = Replay(_playerId, *persisted, config);
    _lastGameConfig = std::move(config);
}

// Accepts a configuration as new as the player's or newer. With version 5 cached and a player at
// 7, the cache is reloaded: 8 is then accepted, while 6 throws, since the player's events may rely
// on content that 6 lacks.
Versioned<GameConfig> PlayerSession::ConfigFor(Version playerConfigVersion) const {
    Versioned<GameConfig> config = _services.GameConfigCache.GetCachedConfig();
    if (config.Version < playerConfigVersion) {
        config = _services.GameConfigCache.Invalidate();
    }
    if (config.Version < playerConfigVersion) {
        throw MetaEngineException(
            Format("Restored player game config version greater then actual game config. Player session will aborted "
                   "(player_id={0},player_config_version={1},actual_config_version={2})",
                   _playerId, playerConfigVersion, config.Version));
    }
    return config;
}

bool PlayerSession::LoadPlayer() {
    if (_services.Options.InvalidateGameConfig) {
        if (auto cached = _services.GameConfigCache.GetCachedConfig(); !cached.HasSameVersionAs(_lastGameConfig)) {
            _lastGameConfig = std::move(cached);
            // Only the writable player is dropped, as it is bound to the old configuration. The
            // committed snapshot stays, and the player is built from it again below without
            // reading the repository.
            _loaded = {};
        }
    }
    if (!_lastSnapshot) {
        RestorePlayer();
    }
    if (!_lastSnapshot) {
        // Version 0 marks a player that is not stored yet. The first commit replaces it, and until
        // then every call reports the player as new.
        _lastSnapshot = Versioned<PlayerSnapshot>{{_playerId, _lastGameConfig.Version}, Version(0)};
    }
    if (!_loaded) {
        _loaded = LoadedPlayer{
            Player(_playerId, _lastGameConfig, std::make_shared<EventsRegistry>(false), _lastSnapshot->Value)};
    }
    return _lastSnapshot->Version == Version(0);
}

void PlayerSession::CreatePlayer(Context& context) const {
    const MetaRules& rules = _services.Rules;
    context.Player.Wallet().Touch();
    if (rules.Commands.HasHandlerFor<InitializePlayerCommand>()) {
        rules.Commands.Execute(context, InitializePlayerCommand());
    }
    rules.Hooks.Execute(HookStage::PlayerCreation, context);
    // Checked last, so that a name set by the command or by a hook is kept.
    if (!context.Player.IsPlayerNameSet()) {
        context.Player.SetName(_services.PlayerNameGenerator.GeneratePlayerName());
    }
}

// The caller must have called `LoadPlayer` first, because `_loaded` is used here without a check.
CommandResult PlayerSession::RunUnitOfWork(OperationSource operationSource, const TransactionId& transactionId,
                                           std::string_view operationName,
                                           const std::function<void(Context&)>& operation) {
    bool isCommitting = false;
    try {
        LazyScriptEngineAccessor scriptEngine(_services.ScriptEnginePool);
        Context context{operationSource, transactionId, Clock::Now(), _lastGameConfig,
                        _loaded->player, _loaded->data, scriptEngine};
        operation(context);
        _services.Rules.Hooks.Execute(HookStage::AfterOperation, context);
        // Set before the save, not after it. If the operation or a hook throws, the last snapshot
        // is still right and only the writable player goes; if the save throws, the snapshot may
        // be behind another session's commit and goes too.
        isCommitting = true;
        return SaveChanges(context, operationName);
    } catch (...) {
        // After a failed commit only the repository knows what the player is.
        Rollback(isCommitting);
        throw;
    }
}

CommandResult PlayerSession::SaveChanges(const Context& context, std::string_view operationName) {
    const Player& player = context.Player;
    // The transaction starts with the current version, which is what an operation without events
    // reports.
    Transaction transaction{
        context.TransactionId,  std::string(operationName), context.Now,
        context.Config.Version, _lastSnapshot->Version,     player.Registry().GetRegisteredEvents()};
    // No events means no new version and no stored transaction. The id is not stored either, so a
    // repeat of such a command runs it again.
    if (transaction.Events.empty()) {
        return ResultOf(transaction);
    }

    const Versioned<PlayerSnapshot> next = _lastSnapshot->NextWith(player.CreateSnapshot());
    transaction.PlayerVersion = next.Version;
    // Must come before the save, so that a player or transaction that is too long is refused while
    // the repository is still unchanged.
    const std::size_t nextLengthBound = RequireStorable(transaction, next);
    const bool isRenamed = _lastSnapshot->Value.NameOpt() != next.Value.NameOpt();
    _services.Players->SaveTransaction(_playerId, transaction, isRenamed ? next.Value.NameOpt() : std::nullopt);

    // With a step of 10, versions 10 and 20 get a snapshot and 11 does not. The task holds its own
    // copies and a share of the repository, so it does not depend on this session still being
    // there when it runs.
    if (CheckedRemainder(next.Version.Value, _services.Options.SavePlayerSnapshotStep) == 0) {
        // Nobody waits for it: a lost snapshot only makes the next restore longer.
        _services.SaveSnapshotsQueue.Execute([players = _services.Players, snapshot = next.Value, transaction] {
            players->SaveSnapshot(snapshot.Id, snapshot, transaction);
        });
    }
    // Reached only once the transaction is stored. The registry is emptied because the writable
    // player stays loaded: its old events would otherwise be saved again with the next operation.
    _lastSnapshot = next;
    _loaded->savedLengthBound = nextLengthBound;
    player.Registry().Reset();
    return ResultOf(transaction);
}

std::size_t PlayerSession::RequireStorable(const Transaction& transaction,
                                           const Versioned<PlayerSnapshot>& next) const {
    const MsgPackSerializer& serializer = MsgPackSerializer::Instance();
    const std::size_t limit = _services.Options.MaxRecordLength;
    const std::size_t transactionLength =
        serializer.SerializeToByteArray(ModelToDtoConverter::CreateTransactionDto(transaction)).size();
    if (transactionLength > limit) {
        throw InvalidOperationException(
            Format("The changes are too long to be saved (length={0},max_length={1})", transactionLength, limit));
    }
    // The player changed only by the transaction's events, so while what they can add keeps it short, the whole
    // player is not packed: that is most of a command's work.
    if (const Maybe<std::size_t>& saved = _loaded->savedLengthBound) {
        // An upper bound, not the length. With 1000 saved and a transaction of 200 bytes and 3
        // events, it is 1000 + 200 + 96 + 32 = 1328, which becomes the saved value for the next
        // commit.
        const std::size_t bound =
            *saved + transactionLength + transaction.Events.size() * GrowthPerEvent + GrowthPerTransaction;
        if (bound <= limit) {
            return bound;
        }
    }
    // Reached when the player was just loaded and has no bound, or when the bound has passed the
    // limit. A bound above the limit does not mean that the player is too long, so the real length
    // decides, and it replaces the bound that has grown over many commits.
    const std::size_t snapshotLength =
        serializer.SerializeToByteArray(ModelToDtoConverter::CreatePlayerSnapshotDto(next)).size();
    if (snapshotLength > limit) {
        throw InvalidOperationException(
            Format("The player would be too long to be saved (length={0},max_length={1})", snapshotLength, limit));
    }
    return snapshotLength;
}

void PlayerSession::Rollback(bool restoreFromDb) {
    // The writable player may hold changes and events that were never committed, so it is not
    // reused. Its length bound goes with it, and the next commit packs the whole snapshot.
    _loaded = {};
    if (restoreFromDb) {
        _lastSnapshot = {};
    }
}

} // namespace Qel::Meta::Engine
