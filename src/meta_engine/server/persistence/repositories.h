#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/document.h"
#include "base/ordered_map.h"
#include "meta_engine/gateway_client/protocol/auth.h"
#include "meta_engine/model/game_config_builder.h"
#include "meta_engine/model/player.h"

namespace Qel::Meta::Engine {

/// Another writer was first.
class PersistenceConcurrencyException : public MetaEngineException {
public:
    explicit PersistenceConcurrencyException(std::string message) : MetaEngineException(std::move(message)) {}

    std::string_view TypeName() const override { return "PersistenceConcurrencyException"; }
};

/// One hit of a name search. The times are those of its first and last transaction.
struct FoundPlayer {
    PlayerId Id;
    std::string Name;
    DateTime CreatedAt;
    DateTime UpdatedAt;
};

struct PlayerTransactionsPage {
    int PageNumber = 0;
    std::vector<Transaction> Transactions;
    int TransactionsTotalCount = 0;
};

/// Keeps each player as its transactions, now and then a snapshot, and its name. Any thread may use it.
class IPlayersRepository {
public:
    virtual ~IPlayersRepository() = default;

    virtual Maybe<PlayerId> FindPlayerIdByName(const std::string& name) = 0;
    /// Those whose name contains the part, or whose id equals it, ignoring case.
    virtual std::vector<FoundPlayer> FindPlayerByNamePart(const std::string& playerNamePart, int limit) = 0;
    virtual Maybe<PersistedPlayer> FindPlayerById(const PlayerId& playerId) = 0;
    virtual Maybe<Transaction> FindTransaction(const PlayerId& playerId, const TransactionId& transactionId) = 0;
    /// Pages count from 1.
    virtual PlayerTransactionsPage FindTransactions(const PlayerId& playerId, int pageNumber, int pageSize) = 0;

    /// Stores the transaction and the name together, or neither. A player version or transaction id that is stored
    /// already throws `PersistenceConcurrencyException`.
    virtual void SaveTransaction(const PlayerId& playerId, const Transaction& transaction,
                                 const Maybe<std::string>& newPlayerName) = 0;
    /// `snapshot` is the player after `transaction`.
    virtual void SaveSnapshot(const PlayerId& playerId, const PlayerSnapshot& snapshot,
                              const Transaction& transaction) = 0;
    virtual void Delete(const PlayerId& playerId) = 0;
    virtual void DeleteAll() = 0;

protected:
    static void EnsureNotStored(const PlayerId& playerId, const Transaction& transaction, bool isVersionStored,
                                bool isIdStored);
    static std::int64_t PageStart(int pageNumber, int pageSize);
    static bool MatchesNamePart(const PlayerId& playerId, const std::string& name, const std::string& part);
};

/// The numbers are stored.
enum class GameConfigPartActionType { Added = 0, Updated = 1, Deleted = 2 };

struct GameConfigPartAction {
    std::string PartName;
    GameConfigPartActionType Action{};
};

/// What a new version of the configuration changes, and who made it.
struct GameConfigChangeSet {
    Engine::Version Version;
    DateTime Timestamp;
    std::string Author;
    std::vector<GameConfigPartAction> Actions;
};

/// One stored version of the configuration, summed up.
struct GameConfigHistoryEntry {
    DateTime CreatedAt;
    Engine::Version Version;
    std::string Author;
    std::int32_t BlueprintsCount = 0;
    /// Bytes, as the version is stored.
    std::int32_t Size = 0;
};

struct GameConfigHistoryEntryV2 {
    struct Part {
        std::string Name;
        GameConfigPartActionType Action{};
        /// The data source that the part was read from.
        Maybe<std::string> Source;
    };

    Engine::Version Version;
    DateTime Timestamp;
    std::string Author;
    std::vector<Part> Parts;
};

struct GameConfigHistoryPage {
    int TotalEntries = 0;
    std::vector<GameConfigHistoryEntryV2> Entries;
};

/// Keeps every version of the configuration, since a stored player can name any of them.
class IGameConfigRepository {
public:
    virtual ~IGameConfigRepository() = default;

    GameConfig GetGameConfig(Version configVersion);
    /// The current configuration, unless `knownVersion` is as new.
    Maybe<Versioned<GameConfig>> FindUpdateAfter(Maybe<Version> knownVersion);
    Maybe<Versioned<GameConfigWithParts>> FindCurrentGameConfigWithParts();
    /// The name ignores case.
    GameConfigPart GetPart(std::string_view partName, Version partVersion);
    /// Oldest first. A store that keeps no sizes throws `NotImplementedException`.
    virtual std::vector<GameConfigHistoryEntry> GetHistory() = 0;
    /// Newest first. Pages count from 0.
    GameConfigHistoryPage GetHistoryV2(int pageNumber, int pageSize);

    /// The change set's version must be above the current one.
    void SaveGameConfig(const GameConfigWithParts& gameConfig, const GameConfigChangeSet& changeSet);
    /// Makes `gameConfig` the current one: under the next version, unless it has the content of the current.
    Version Publish(const GameConfigWithParts& gameConfig, const std::string& author);

protected:
    virtual Maybe<Version> CurrentVersion() = 0;
    virtual Maybe<GameConfig> FindConfig(Version version) = 0;
    virtual Maybe<GameConfigSources> FindParts(Version version) = 0;
    /// Oldest first.
    virtual std::vector<GameConfigHistoryEntryV2> History() = 0;
    virtual void Append(const GameConfigWithParts& gameConfig, const GameConfigHistoryEntryV2& entry) = 0;
};

/// One version of a setting.
struct StoredSetting {
    std::int32_t Version = 0;
    DateTime Timestamp;
    std::string Author;
    BundleValue Value;
};

struct SettingUpdate {
    /// 0 for a new setting.
    std::int32_t LastKnownVersion = 0;
    BundleValue NewValue;
};

/// A server's own settings: plain ones, which are overwritten, and versioned ones, which keep their history.
class ISettingsRepository {
public:
    virtual ~ISettingsRepository() = default;

    Maybe<std::string> GetStringSetting(const std::string& name) { return FindPlain(name).Map(&Document::AsText); }
    Maybe<std::int32_t> GetIntegerSetting(const std::string& name);
    Maybe<std::int64_t> GetLongSetting(const std::string& name) { return FindPlain(name).Map(&Document::AsInteger); }
    Maybe<bool> GetBoolSetting(const std::string& name) { return FindPlain(name).Map(&Document::AsBool); }
    Maybe<Bytes> GetByteArraySetting(const std::string& name) { return FindPlain(name).Map(&Document::AsBytes); }

    void SetStringSetting(const std::string& name, const std::string& value) { SetPlain(name, value); }
    void SetIntegerSetting(const std::string& name, std::int32_t value) { SetPlain(name, value); }
    void SetLongSetting(const std::string& name, std::int64_t value) { SetPlain(name, value); }
    void SetBoolSetting(const std::string& name, bool value) { SetPlain(name, value); }
    void SetByteArraySetting(const std::string& name, const Bytes& value) { SetPlain(name, value); }

    /// The newest version of each. Names that are not stored are left out.
    OrderedMap<std::string, StoredSetting> GetActualSettings(const std::vector<std::string>& settingNames);
    /// Stops at the first update that is refused; those before it stay stored.
    void SaveSettings(const OrderedMap<std::string, SettingUpdate>& settings, DateTime now, const std::string& author);

protected:
    virtual Maybe<Document> FindPlain(const std::string& name) = 0;
    virtual void SetPlain(const std::string& name, const Document& value) = 0;
    /// Versions 1, 2, 3 and so on, without gaps.
    virtual std::vector<StoredSetting> VersionsOf(const std::string& name) = 0;
    virtual void Append(const std::string& name, const StoredSetting& setting) = 0;
};

/// Knows which player each authentication factor belongs to. A factor belongs to one player at most.
class IAuthRepository {
public:
    virtual ~IAuthRepository() = default;

    /// The new id is a random GUID. Throws when a factor belongs to a player already.
    AuthorizedPlayer CreateNewPlayer(const AuthFactors& factors);
    AuthorisedPlayers FindPlayersBy(const AuthFactors& factors);
    /// Adds all of them; or, when one belongs to a player already, none.
    virtual bool AddAuthFactors(const PlayerId& playerId, const AuthFactors& newAuthFactors) = 0;
    /// How many factors the player has of the kinds among `factors`.
    std::int64_t GetPlayerAuthFactorCountForTypes(const PlayerId& playerId, const AuthFactors& factors);
    virtual void DeleteAll() = 0;

protected:
    virtual Maybe<PlayerId> FindOwner(const AuthFactor& factor) = 0;
    virtual std::vector<AuthFactorKind> FactorKindsOf(const PlayerId& playerId) = 0;
};

/// All that a meta server stores.
struct MetaRepositories {
    std::shared_ptr<IPlayersRepository> Players;
    std::shared_ptr<IGameConfigRepository> GameConfigs;
    std::shared_ptr<ISettingsRepository> Settings;
    std::shared_ptr<IAuthRepository> Auth;
};

} // namespace Qel::Meta::Engine
