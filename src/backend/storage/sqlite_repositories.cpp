/*
 * Keeps players, configurations, settings and logins in one SQLite file and serves them through
 * four repositories that share one connection. Opening goes in a fixed order: the file is made if
 * it is absent, its pages, tables and rows are checked, and then the repositories are built,
 * settings before logins, because the salt of the logins is a setting. The repositories'
 * statements run as `Query` objects, which lock the connection while they live. Models are
 * converted to records, packed into blobs by `Encode` and unpacked by `Query::Record`. Damage
 * found at opening is thrown as `DamagedStoreException`, other failures as `IOException`.
 */
#include "backend/storage/sqlite_repositories.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <unistd.h>

#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/server/auth/crypto.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

namespace {

constexpr const char* FileName = "meta.sqlite";
// How long a statement waits for a lock that another connection holds before SQLite gives up and
// reports that it is busy.
constexpr int BusyTimeoutMs = 5000;

/// Times are ticks, and every blob but a hash is a MessagePack record.
constexpr const char* Schema = R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = FULL;
    CREATE TABLE IF NOT EXISTS transactions (
        player_id TEXT NOT NULL, version INTEGER NOT NULL, id TEXT NOT NULL, created_at INTEGER NOT NULL,
        record BLOB NOT NULL, PRIMARY KEY (player_id, version), UNIQUE (player_id, id));
    CREATE TABLE IF NOT EXISTS snapshots (player_id TEXT PRIMARY KEY, version INTEGER NOT NULL, record BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS names (player_id TEXT PRIMARY KEY, name TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS configs (
        version INTEGER PRIMARY KEY, created_at INTEGER NOT NULL, author TEXT NOT NULL, record BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS config_parts (
        version INTEGER NOT NULL, name TEXT NOT NULL, source TEXT NOT NULL, data BLOB NOT NULL, record BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS config_actions (
        version INTEGER NOT NULL, name TEXT NOT NULL, action INTEGER NOT NULL, source TEXT);
    CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, record BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS setting_versions (
        name TEXT NOT NULL, version INTEGER NOT NULL, created_at INTEGER NOT NULL, author TEXT NOT NULL,
        record BLOB NOT NULL, PRIMARY KEY (name, version));
    CREATE TABLE IF NOT EXISTS auth_factors (
        kind INTEGER NOT NULL, hash BLOB NOT NULL, player_id TEXT NOT NULL, PRIMARY KEY (kind, hash));
    CREATE INDEX IF NOT EXISTS auth_factors_by_player ON auth_factors (player_id);
)";

/// The columns of each table, as `Schema` makes them. A file whose tables have others was written by something else.
struct TableColumns {
    const char* table;
    // In the order of the `CREATE TABLE`: the check compares them as a list, and the `INSERT` and
    // `REPLACE` statements below name no columns, so a swapped pair would put values in the wrong
    // place.
    std::vector<std::string> columns;
};

// Must match `Schema` table for table. A table added to both is absent from the files made before,
// and `RequireNoneOrAll` would then refuse those as damaged, so they need a migration that runs
// ahead of that check.
const TableColumns Tables[] = {
    {"transactions", {"player_id", "version", "id", "created_at", "record"}},
    {"snapshots", {"player_id", "version", "record"}},
    {"names", {"player_id", "name"}},
    {"configs", {"version", "created_at", "author", "record"}},
    {"config_parts", {"version", "name", "source", "data", "record"}},
    {"config_actions", {"version", "name", "action", "source"}},
    {"settings", {"name", "record"}},
    {"setting_versions", {"name", "version", "created_at", "author", "record"}},
    {"auth_factors", {"kind", "hash", "player_id"}},
};

/// Of the rows that can't be read, so many are named.
constexpr std::size_t NamedDamagedRows = 10;

/// The setting that holds the salt of the logins' hashes.
constexpr const char* AuthFactorSaltKey = "AuthFactorSalt";

/// One statement with its parameters bound. It holds the connection for as long as it lives.
class Query {
public:
    // Binds the parameters from left to right, counting from 1 as SQLite does: with `player,
    // version` the first `?` gets the player and the second the version.
    Query(SQLite::Database& connection, std::recursive_mutex& mutex, const char* sql, const auto&... parameters)
        : _lock(mutex), _statement(connection, sql) {
        // Goes unused in a statement without parameters, where the fold below expands to nothing.
        [[maybe_unused]] int index = 0;
        (Bind(++index, parameters), ...);
    }

    /// Steps to the next row.
    bool Next() { return _statement.executeStep(); }

    // Columns count from 0, unlike parameters. This and the readers below take the row that the
    // last `Next` reached, so they need a `Next` that returned true.
    bool IsNull(int column) const { return _statement.isColumnNull(column); }
    std::int32_t Int(int column) const { return _statement.getColumn(column).getInt(); }
    DateTime Time(int column) const { return DateTime(_statement.getColumn(column).getInt64()); }
    std::string String(int column) const { return _statement.getColumn(column).getString(); }

    // Undoes `Encode`. The blob passes through a string, which carries its length, so zero bytes
    // inside it survive. What doesn't decode throws, and `CheckRecords` builds on that.
    template <class T>
    T Record(int column) const {
        return MsgPackSerializer::Instance().DeserializeWithCompression<T>(Text::AsBytes(String(column)));
    }

private:
    // Takes the narrower integers too. SQLiteCpp's `bind` copies texts and blobs, which matters in
    // the overloads below: a temporary such as the hash in `FindOwner` is gone before the first
    // `Next`.
    void Bind(int index, std::int64_t value) { _statement.bind(index, value); }
    void Bind(int index, const std::string& value) { _statement.bind(index, value); }
    void Bind(int index, const Bytes& value) { _statement.bind(index, value.data(), static_cast<int>(value.size())); }
    // An empty value is bound as NULL, which `IsNull` tells apart from an empty text when it is
    // read back.
    void Bind(int index, const Maybe<std::string>& value) { value ? Bind(index, *value) : _statement.bind(index); }

    // Declared before the statement, so that the lock is taken before the statement is prepared
    // and released only after it is finalized.
    std::scoped_lock<std::recursive_mutex> _lock;
    SQLite::Statement _statement;
};

// Packs and compresses a record for a blob column. The reader must ask `Query::Record` for a type
// that fits what was written here.
template <class T>
Bytes Encode(const T& record) {
    return MsgPackSerializer::Instance().SerializeToByteArrayWithCompression(record);
}

/// The one connection that the four repositories share.
class Database {
public:
    // Opens without the flag that creates files, so the file must be there already:
    // `CreatePrivateFile` makes it first, with the permissions it needs.
    explicit Database(const std::filesystem::path& file)
        : _connection(file.string(), SQLite::OPEN_READWRITE, BusyTimeoutMs) {
        // A file cut short opens, and fails only where the missing pages are read.
        if (const std::string verdict = _connection.execAndGet("PRAGMA quick_check").getString(); verdict != "ok") {
            // Thrown with SQLite's own code for corruption, so that `OpenSqliteRepositories`
            // reports it as damage like the corruption that SQLite finds itself.
            throw SQLite::Exception(verdict, SQLITE_CORRUPT);
        }
        // Before the schema would make them anew and empty, so that the file stays as it was found.
        RequireNoneOrAll(MissingTables());
        // Runs at every opening, since `synchronous` is set for a connection and not kept in the
        // file. Tables that exist are left alone, and a missing index is made again.
        _connection.exec(Schema);
        RequireReadableRows();
    }

    // The query is built right in the caller's variable, since its lock can be neither copied nor
    // moved. The connection stays locked until that variable goes out of scope, so keep the scope
    // short.
    Query Select(const char* sql, const auto&... parameters) { return {_connection, _mutex, sql, parameters...}; }
    // Only whether a first row comes counts, not what is in it, hence the `SELECT 1` of the
    // callers.
    bool Exists(const char* sql, const auto&... parameters) { return Select(sql, parameters...).Next(); }
    // One step is enough to carry out a statement that returns no rows. The query ends with this
    // line, and the lock with it.
    void Run(const char* sql, const auto&... parameters) { Select(sql, parameters...).Next(); }

    /// No other writer, in any process, comes between the statements of `work`; if it throws, none of them counts.
    void Atomically(const std::function<void()>& work) {
        // Keeps other threads' statements out of the transaction, which they would otherwise join,
        // since all share the connection. The queries in `work` lock the same mutex again on this
        // thread.
        const std::scoped_lock lock(_mutex);
        // Takes the write lock at the start and not at the first write, so what `work` reads still
        // holds when it writes. `work` must not call `Atomically` itself: SQLite doesn't begin a
        // transaction within another.
        SQLite::Transaction transaction(_connection, SQLite::TransactionBehavior::IMMEDIATE);
        work();
        // Reached only if `work` returned. Otherwise the destructor of `transaction` rolls
        // everything back.
        transaction.commit();
    }

private:
    // Gives ready messages instead of names, so that they can go straight to `ThrowDamaged`. Their
    // number tells a new file from a damaged one.
    std::vector<std::string> MissingTables() {
        std::vector<std::string> missing;
        for (const auto& [table, columns] : Tables) {
            // The name is wrapped in a string because `Bind` has no overload for a plain character
            // pointer.
            if (!Exists("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", std::string(table))) {
                missing.push_back(Format("table {0} is missing", table));
            }
        }
        return missing;
    }

    /// A new file has none of the tables. One that lacks only some has lost what they held: without its settings, for
    /// one, the keys of its logins would be new, and none of its players could log in again.
    void RequireNoneOrAll(const std::vector<std::string>& missing) const {
        // Of the nine tables, none missing is a store in use and nine missing is a new file. From
        // one to eight missing is a loss.
        if (!missing.empty() && missing.size() < std::size(Tables)) {
            ThrowDamaged(missing);
        }
    }

    /// Every record that a player, a configuration or a login may need is read once, and what ties them together is
    /// checked, so that damage shows at start, and not when its player comes. Throws `DamagedStoreException` that
    /// names them.
    void RequireReadableRows() {
        // Collects what is wrong from all the checks and throws once at the end, so that one start
        // shows the extent of the damage.
        std::vector<std::string> damaged;
        for (const auto& [table, columns] : Tables) {
            std::vector<std::string> found;
            // The table's name is formatted into the text, since SQLite takes no parameter there;
            // it comes from `Tables` and not from input. Column 1 of the answer is the column's
            // name.
            for (Query column = Select(Format("PRAGMA table_info({0})", table).c_str()); column.Next();) {
                found.push_back(column.String(1));
            }
            // Compares the order as well as the names.
            if (found != columns) {
                damaged.push_back(Format("table {0} has the columns ({1})", table, Join(", ", found)));
            }
        }
        // The checks below select columns by name, so on a table with other columns they would
        // fail as bad SQL instead of naming the damage.
        if (damaged.empty()) {
            // Decoding alone is not enough for transactions and snapshots: they are also converted
            // to the model, as they are when a player is loaded, and a failure there counts as
            // damage too.
            CheckRecords<TransactionDto>("transactions", "player_id || ' ' || version", damaged,
                                         [](const auto& dto) { DtoToModelConverter::CreateTransaction(dto); });
            CheckRecords<PlayerSnapshotDto>("snapshots", "player_id", damaged, [](const auto& dto) {
                DtoToModelConverter::CreateVersionedPlayerSnapshot(dto);
            });
            // From here on records are read only as generic documents, which shows that the blob
            // unpacks, not that its fields suit the type it is later read as.
            CheckRecords<Document>("settings", "name", damaged, [](const auto&) {});
            CheckRecords<Document>("setting_versions", "name || ' ' || version", damaged, [](const auto&) {});
            CheckRecords<Document>("configs", "version", damaged, [](const auto&) {});
            CheckRecords<Document>("config_parts", "version || ' ' || name", damaged, [](const auto&) {});
            CheckTransactionsFollowOn(damaged);
            CheckLogins(damaged);
        }
        if (!damaged.empty()) {
            ThrowDamaged(damaged);
        }
    }

    [[noreturn]] void ThrowDamaged(const std::vector<std::string>& damaged) const {
        // Copies at most `NamedDamagedRows` entries, so that a badly damaged file doesn't make an
        // endless message. With 13 entries the first 10 are named and "3 more" follows.
        std::vector<std::string> named(damaged.begin(), damaged.begin() + std::min(damaged.size(), NamedDamagedRows));
        if (damaged.size() > named.size()) {
            named.push_back(Format("{0} more", damaged.size() - named.size()));
        }
        throw DamagedStoreException(Format("{0} is damaged: it has rows that can't be read: {1}",
                                           _connection.getFilename(), Join("; ", named)));
    }

    /// Adds the rows of `table` whose record does not read as a `TRecord` that `check` takes.
    template <class TRecord>
    void CheckRecords(const char* table, const char* key, std::vector<std::string>& damaged,
                      const std::function<void(const TRecord&)>& check) {
        // `key` is an SQL expression that names the row in messages. With `player_id || ' ' ||
        // version`, version 7 of player p gives "transactions p 7" and the error.
        for (Query row = Select(Format("SELECT {0}, record FROM {1}", key, table).c_str()); row.Next();) {
            // The guard is around one row, so the reading goes on after a bad one. An error of
            // SQLite while stepping is not caught here and ends the check.
            try {
                check(row.Record<TRecord>(1));
            } catch (const std::exception& error) {
                damaged.push_back(Format("{0} {1}: {2}", table, row.String(0), error.what()));
            }
        }
    }

    /// A player's transactions are numbered from 1 on without a gap, and its snapshot is of one of them: what is
    /// missing would be replayed as if it had never happened.
    void CheckTransactionsFollowOn(std::vector<std::string>& damaged) {
        // Each version is compared with the one before it, or with 0 for a player's first.
        // Versions 1, 2, 5 give one row, at 5: the previous is 2, so 3 to 4 are missing. If the
        // first version is 2, then 1 is missing.
        for (Query row = Select(R"(
                 SELECT player_id, previous + 1, version - 1 FROM (
                     SELECT player_id, version,
                            LAG(version, 1, 0) OVER (PARTITION BY player_id ORDER BY version) AS previous
                     FROM transactions)
                 WHERE version <> previous + 1)");
             row.Next();) {
            const std::int32_t first = row.Int(1);
            const std::int32_t last = row.Int(2);
            // The last case is a player's first version below 1. Version 0 gives `first` 1 and
            // `last` -1, and `last + 1` is the stored version again. Later rows can't get there,
            // because versions are distinct and sorted.
            damaged.push_back(first == last ? Format("transactions {0} {1}: it is missing", row.String(0), first)
                              : first < last
                                  ? Format("transactions {0} {1} to {2}: they are missing", row.String(0), first, last)
                                  : Format("transactions {0} {1}: a version is 1 or more", row.String(0), last + 1));
        }
        // Without transactions the last version counts as 0, so a snapshot of version 1 or more
        // that stands alone is damage too. A snapshot of exactly the last version is fine.
        for (Query row = Select(R"(
                 SELECT player_id, version, (SELECT COALESCE(MAX(version), 0) FROM transactions t
                                             WHERE t.player_id = s.player_id) AS last
                 FROM snapshots s WHERE version > last)");
             row.Next();) {
            damaged.push_back(Format("snapshots {0}: it is of version {1}, and the transactions end at {2}",
                                     row.String(0), row.Int(1), row.Int(2)));
        }
    }

    /// A login is the salted hash of a factor, which the store can't check against the factor itself: only its form,
    /// and that the salt is there. A login that names no stored player is a new one, before its player was first
    /// asked for; but where a stored player is also left that no login reaches, the login was that player's.
    void CheckLogins(std::vector<std::string>& damaged) {
        // SQLite columns accept values of other types than declared, so the type is checked
        // besides the length, which for a blob counts bytes.
        for (Query row = Select("SELECT kind, player_id FROM auth_factors WHERE typeof(hash) <> 'blob' OR "
                                "length(hash) <> ?",
                                static_cast<std::int64_t>(Crypto::HmacSize));
             row.Next();) {
            damaged.push_back(Format("auth_factors {0} {1}: its hash is not one", row.Int(0), row.String(1)));
        }
        // A store without logins may lack the salt, and `SqliteAuthRepository` then makes one.
        // With logins it must not get that far: under a new salt none of the stored hashes would
        // match again.
        if (Exists("SELECT 1 FROM auth_factors") &&
            !Exists("SELECT 1 FROM settings WHERE name = ?", std::string(AuthFactorSaltKey))) {
            damaged.push_back(
                Format("settings {0}: it is missing, and the logins are hashed with it", AuthFactorSaltKey));
        }
        // Players with a snapshot or transactions whose id stands in no login. They are only
        // collected here, since this alone is not counted as damage.
        std::vector<std::string> unreached;
        for (Query row = Select(R"(
                 SELECT player_id FROM (SELECT player_id FROM snapshots UNION SELECT player_id FROM transactions) p
                 WHERE NOT EXISTS (SELECT 1 FROM auth_factors a WHERE a.player_id = p.player_id))");
             row.Next();) {
            unreached.push_back(Format("player {0}: no login leads to it", row.String(0)));
        }
        std::vector<std::string> strays;
        for (Query row = Select(R"(
                 SELECT kind, player_id FROM auth_factors a
                 WHERE NOT EXISTS (SELECT 1 FROM snapshots s WHERE s.player_id = a.player_id)
                   AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.player_id = a.player_id))");
             row.Next();) {
            strays.push_back(Format("auth_factors {0} {1}: it names no stored player", row.Int(0), row.String(1)));
        }
        // Only both together are damage. If the login of player A now reads B, then A is unreached
        // and B is a stray, and both are reported, since either may be the half that changed.
        if (!unreached.empty() && !strays.empty()) {
            std::ranges::move(strays, std::back_inserter(damaged));
            std::ranges::move(unreached, std::back_inserter(damaged));
        }
    }

    // Recursive, since one thread may hold several queries at once, as `FindPlayerByNamePart`
    // does, and runs queries inside `Atomically`.
    std::recursive_mutex _mutex;
    SQLite::Database _connection;
};

// Expects the record in column 0 and keeps the order of the query. The callers pass a temporary
// query, which holds the connection until the whole list is read.
std::vector<Transaction> ReadTransactions(Query&& rows) {
    std::vector<Transaction> transactions;
    while (rows.Next()) {
        transactions.push_back(DtoToModelConverter::CreateTransaction(rows.Record<TransactionDto>(0)));
    }
    return transactions;
}

// A player is stored as its transactions and at most one snapshot, which spares the replay of
// those up to its version. The table of names serves the searches, and is written along with the
// transaction that brings a new name.
class SqlitePlayersRepository final : public IPlayersRepository {
public:
    explicit SqlitePlayersRepository(std::shared_ptr<Database> database) : _database(std::move(database)) {}

    // Matches the exact name, letter case included. The table doesn't keep names unique: if
    // several players share one, which of them is returned is not defined.
    Maybe<PlayerId> FindPlayerIdByName(const std::string& name) override {
        Query row = _database->Select("SELECT player_id FROM names WHERE name = ?", name);
        return row.Next() ? PlayerId(row.String(0)) : Maybe<PlayerId>();
    }

    std::vector<FoundPlayer> FindPlayerByNamePart(const std::string& playerNamePart, int limit) override {
        // Matched here, since SQLite knows the case of ASCII letters only.
        std::vector<FoundPlayer> hits;
        // The limit is tested before the step, so a limit of 0 or less reads no row, and the scan
        // stops as soon as enough are found.
        for (Query row = _database->Select("SELECT player_id, name FROM names");
             std::ssize(hits) < limit && row.Next();) {
            const PlayerId id(row.String(0));
            if (MatchesNamePart(id, row.String(1), playerNamePart)) {
                Query times = _database->Select(
                    "SELECT MIN(created_at), MAX(created_at) FROM transactions WHERE player_id = ?", id.Value());
                // An aggregate without grouping returns exactly one row, so the result needs no
                // test. Without transactions both times would be NULL and read as 0 ticks.
                times.Next();
                hits.push_back({id, row.String(1), times.Time(0), times.Time(1)});
            }
        }
        return hits;
    }

    Maybe<PersistedPlayer> FindPlayerById(const PlayerId& playerId) override {
        PersistedPlayer player;
        // Stays alive until the method returns, so no other thread can save between the reading of
        // the snapshot and that of the transactions.
        Query snapshot = _database->Select("SELECT record FROM snapshots WHERE player_id = ?", playerId.Value());
        if (snapshot.Next()) {
            player.Snapshot = DtoToModelConverter::CreateVersionedPlayerSnapshot(snapshot.Record<PlayerSnapshotDto>(0));
        }
        // Only what came after the snapshot is read: with one of version 40, from 41 on. Without a
        // snapshot the bound is 0, which takes all, since versions start at 1.
        player.Transactions = ReadTransactions(
            _database->Select("SELECT record FROM transactions WHERE player_id = ? AND version > ? ORDER BY version",
                              playerId.Value(), player.Snapshot ? player.Snapshot->Version.Value : 0));
        // Neither a snapshot nor a transaction means that the player is unknown, and not that it
        // is empty.
        return player.Snapshot || !player.Transactions.empty() ? std::move(player) : Maybe<PersistedPlayer>();
    }

    Maybe<Transaction> FindTransaction(const PlayerId& playerId, const TransactionId& transactionId) override {
        // Finds one at most, since the table keeps a player's transaction ids unique.
        const auto found = ReadTransactions(_database->Select(
            "SELECT record FROM transactions WHERE player_id = ? AND id = ?", playerId.Value(), transactionId.Value()));
        return found.empty() ? Maybe<Transaction>() : found.front();
    }

    PlayerTransactionsPage FindTransactions(const PlayerId& playerId, int pageNumber, int pageSize) override {
        // Also holds the connection while the page is read, so the total and the page belong to
        // the same state.
        Query total = _database->Select("SELECT COUNT(*) FROM transactions WHERE player_id = ?", playerId.Value());
        total.Next();
        // SQLite takes a negative `LIMIT` as no limit at all, so the page size is raised to 0,
        // which gives an empty page.
        return {pageNumber,
                ReadTransactions(_database->Select(
                    "SELECT record FROM transactions WHERE player_id = ? ORDER BY version LIMIT ? OFFSET ?",
                    playerId.Value(), std::max(pageSize, 0), PageStart(pageNumber, pageSize))),
                total.Int(0)};
    }

    void SaveTransaction(const PlayerId& playerId, const Transaction& transaction,
                         const Maybe<std::string>& newPlayerName) override {
        const std::string& player = playerId.Value();
        const std::int32_t version = transaction.PlayerVersion.Value;
        const std::string& id = transaction.Id.Value();
        // The two lookups and the insert form one transaction, so nobody can take the version or
        // the id in between. The table's own keys refuse both duplicates as well.
        _database->Atomically([&] {
            EnsureNotStored(
                playerId, transaction,
                _database->Exists("SELECT 1 FROM transactions WHERE player_id = ? AND version = ?", player, version),
                _database->Exists("SELECT 1 FROM transactions WHERE player_id = ? AND id = ?", player, id));
            _database->Run("INSERT INTO transactions VALUES (?, ?, ?, ?, ?)", player, version, id,
                           transaction.CreatedAt.Ticks(),
                           Encode(ModelToDtoConverter::CreateTransactionDto(transaction)));
            // Written together with the transaction, so that the searches and the player's state
            // agree. The player's id is the key, so the new name takes the place of the old.
            if (newPlayerName) {
                _database->Run("REPLACE INTO names VALUES (?, ?)", player, *newPlayerName);
            }
        });
    }

    void SaveSnapshot(const PlayerId& playerId, const PlayerSnapshot& snapshot,
                      const Transaction& transaction) override {
        // Replaces the player's earlier snapshot. `transaction` must be stored already: a snapshot
        // of a version past the last stored one makes the next opening refuse the file as damaged.
        _database->Run("REPLACE INTO snapshots VALUES (?, ?, ?)", playerId.Value(), transaction.PlayerVersion.Value,
                       Encode(ModelToDtoConverter::CreatePlayerSnapshotDto({snapshot, transaction.PlayerVersion})));
    }

    void Delete(const PlayerId& playerId) override {
        // In one transaction, since half a deletion, a snapshot whose transactions are gone, would
        // count as damage at the next opening. The logins are not touched: they belong to
        // `SqliteAuthRepository`.
        _database->Atomically([&] {
            _database->Run("DELETE FROM transactions WHERE player_id = ?", playerId.Value());
            _database->Run("DELETE FROM snapshots WHERE player_id = ?", playerId.Value());
            _database->Run("DELETE FROM names WHERE player_id = ?", playerId.Value());
        });
    }

    void DeleteAll() override {
        _database->Atomically([&] {
            _database->Run("DELETE FROM transactions");
            _database->Run("DELETE FROM snapshots");
            _database->Run("DELETE FROM names");
        });
    }

private:
    const std::shared_ptr<Database> _database;
};

// Versions are only added here, not changed or removed, and that is what lets `FindConfig` keep
// decoded ones without ever renewing them.
class SqliteGameConfigRepository final : public IGameConfigRepository {
public:
    explicit SqliteGameConfigRepository(std::shared_ptr<Database> database) : _database(std::move(database)) {}

    std::vector<GameConfigHistoryEntry> GetHistory() override {
        std::vector<GameConfigHistoryEntry> history;
        for (Query row =
                 _database->Select("SELECT version, created_at, author, length(record) FROM configs ORDER BY version");
             row.Next();) {
            const Version version(row.Int(0));
            // The version was just read from the same table, so `FindConfig` has it. Each version
            // is decoded in full at first use to count its blueprints, so the first call is slow.
            // The last value is the size of the packed record in bytes.
            history.push_back(
                {row.Time(1), version, row.String(2), FindConfig(version)->Blueprints.Count(), row.Int(3)});
        }
        return history;
    }

private:
    Maybe<Version> CurrentVersion() override {
        // The highest number is the current version, whatever the order or time of adding. An
        // empty table gives none.
        Query row = _database->Select("SELECT version FROM configs ORDER BY version DESC LIMIT 1");
        return row.Next() ? Version(row.Int(0)) : Maybe<Version>();
    }

    Maybe<GameConfig> FindConfig(Version version) override {
        // Made even if the version is decoded already, because its lock is what guards `_decoded`
        // from other threads.
        Query row = _database->Select("SELECT record FROM configs WHERE version = ?", version.Value);
        // The statement is stepped only for a version that is not decoded yet. An unknown one adds
        // nothing, so it is looked up again the next time.
        if (!_decoded.contains(version) && row.Next()) {
            _decoded.emplace(version, DtoToModelConverter::CreateGameConfig(row.Record<GameConfigDto>(0)));
        }
        return FindBy(_decoded, version);
    }

    Maybe<GameConfigSources> FindParts(Version version) override {
        // Tells an unknown version, which gives nothing, from a known one without parts, which
        // gives an empty list.
        if (!_database->Exists("SELECT 1 FROM configs WHERE version = ?", version.Value)) {
            return {};
        }
        GameConfigSources parts;
        // The order of `rowid` is the order in which `Append` inserted the parts. The data was
        // encoded like a record, so it is read as one too.
        for (Query row = _database->Select(
                 "SELECT source, data, name, record FROM config_parts WHERE version = ? ORDER BY rowid", version.Value);
             row.Next();) {
            parts.push_back(
                {row.String(0), row.Record<Bytes>(1),
                 DtoToModelConverter::CreateGameConfigPart(row.String(2), row.Record<GameConfigPartDto>(3))});
        }
        return parts;
    }

    std::vector<GameConfigHistoryEntryV2> History() override {
        std::vector<GameConfigHistoryEntryV2> history;
        for (Query row = _database->Select("SELECT version, created_at, author FROM configs ORDER BY version");
             row.Next();) {
            history.push_back({Version(row.Int(0)), row.Time(1), row.String(2)});
            for (Query part = _database->Select(
                     "SELECT name, action, source FROM config_actions WHERE version = ? ORDER BY rowid", row.Int(0));
                 part.Next();) {
                // The action is stored as its number, so the values of the enum are part of the
                // file's format and must stay as they are.
                history.back().Parts.push_back({part.String(0), static_cast<GameConfigPartActionType>(part.Int(1)),
                                                part.IsNull(2) ? Maybe<std::string>() : part.String(2)});
            }
        }
        return history;
    }

    void Append(const GameConfigWithParts& gameConfig, const GameConfigHistoryEntryV2& entry) override {
        const std::int32_t version = entry.Version.Value;
        // The configuration, its parts and its actions are stored together or not at all, so a
        // reader can't meet a version without its parts. A version that exists already fails on
        // the primary key, and nothing is written.
        _database->Atomically([&] {
            _database->Run("INSERT INTO configs VALUES (?, ?, ?, ?)", version, entry.Timestamp.Ticks(), entry.Author,
                           Encode(ModelToDtoConverter::CreateGameConfigDto(gameConfig.Config, true)));
            for (const auto& [source, data, part] : gameConfig.Parts) {
                _database->Run("INSERT INTO config_parts VALUES (?, ?, ?, ?, ?)", version, part.Name, source,
                               Encode(data), Encode(ModelToDtoConverter::CreateGameConfigPartDto(part, true)));
            }
            for (const auto& [name, action, source] : entry.Parts) {
                _database->Run("INSERT INTO config_actions VALUES (?, ?, ?, ?)", version, name,
                               static_cast<int>(action), source);
            }
        });
    }

    const std::shared_ptr<Database> _database;
    /// A stored version never changes. Used only while a query holds the connection.
    std::map<Version, GameConfig> _decoded;
};

// Plain settings have one row that is overwritten, while versioned ones gain a row with each
// change. The two live in separate tables, so a name may be in both.
class SqliteSettingsRepository final : public ISettingsRepository {
public:
    explicit SqliteSettingsRepository(std::shared_ptr<Database> database) : _database(std::move(database)) {}

private:
    Maybe<Document> FindPlain(const std::string& name) override {
        Query row = _database->Select("SELECT record FROM settings WHERE name = ?", name);
        return row.Next() ? Some(row.Record<Document>(0)) : std::nullopt;
    }

    void SetPlain(const std::string& name, const Document& value) override {
        // Overwrites the value that the name had, of which no history is kept.
        _database->Run("REPLACE INTO settings VALUES (?, ?)", name, Encode(value));
    }

    std::vector<StoredSetting> VersionsOf(const std::string& name) override {
        std::vector<StoredSetting> versions;
        // Oldest first. A name without versions gives an empty list.
        for (Query row = _database->Select(
                 "SELECT version, created_at, author, record FROM setting_versions WHERE name = ? ORDER BY version",
                 name);
             row.Next();) {
            versions.push_back({row.Int(0), row.Time(1), row.String(2),
                                DtoToModelConverter::CreateBundleValueFromEntry(row.Record<BundleEntryDto>(3))});
        }
        return versions;
    }

    void Append(const std::string& name, const StoredSetting& setting) override {
        // A plain insert, so a version that the name already has is refused by the primary key
        // instead of being overwritten.
        _database->Run("INSERT INTO setting_versions VALUES (?, ?, ?, ?, ?)", name, setting.Version,
                       setting.Timestamp.Ticks(), setting.Author,
                       Encode(ModelToDtoConverter::CreateBundleEntryDto(setting.Value)));
    }

    const std::shared_ptr<Database> _database;
};

/// Keeps only salted hashes, so that a copy of the file logs nobody in.
class SqliteAuthRepository final : public IAuthRepository {
public:
    SqliteAuthRepository(std::shared_ptr<Database> database, ISettingsRepository& settings)
        : _database(std::move(database)) {
        // Two processes that open a new store at once can't both make a salt: the second waits,
        // and then finds the first one's. `settings` must use the same database, since its
        // statements have to run within this transaction. It is needed only here and isn't kept.
        _database->Atomically([&] {
            if (!settings.GetByteArraySetting(AuthFactorSaltKey)) {
                settings.SetByteArraySetting(AuthFactorSaltKey, Crypto::RandomBytes(Crypto::HmacSize));
            }
            _salt = *settings.GetByteArraySetting(AuthFactorSaltKey);
        });
    }

    bool AddAuthFactors(const PlayerId& playerId, const AuthFactors& newAuthFactors) override {
        bool areFree = false;
        _database->Atomically([&] {
            // All or nothing: if even one factor has an owner already, none is added. The check
            // and the inserts share a transaction, so no other login can claim a factor in
            // between.
            areFree = FindPlayersBy(newAuthFactors).empty();
            // If some factor is taken, the loop runs over an empty list, and the transaction
            // commits without a change.
            for (const AuthFactor& factor : areFree ? newAuthFactors : AuthFactors()) {
                // A factor that stands twice in the list gives the same kind and hash, and the
                // second is ignored instead of failing on the primary key.
                _database->Run("INSERT OR IGNORE INTO auth_factors VALUES (?, ?, ?)", static_cast<int>(factor.Kind),
                               Hash(factor), playerId.Value());
            }
        });
        return areFree;
    }

    // Leaves the salt, which is a setting, so the logins added later are hashed with the same one.
    void DeleteAll() override { _database->Run("DELETE FROM auth_factors"); }

private:
    Maybe<PlayerId> FindOwner(const AuthFactor& factor) override {
        // The factor is hashed anew and looked up by equality, which works because the same salt
        // and value give the same hash. The kind is not in the hash, so the same value under two
        // kinds makes two logins.
        Query row = _database->Select("SELECT player_id FROM auth_factors WHERE kind = ? AND hash = ?",
                                      static_cast<int>(factor.Kind), Hash(factor));
        return row.Next() ? PlayerId(row.String(0)) : Maybe<PlayerId>();
    }

    std::vector<AuthFactorKind> FactorKindsOf(const PlayerId& playerId) override {
        std::vector<AuthFactorKind> kinds;
        // A kind comes once for each login of that kind, so it may be repeated. The index on
        // `player_id` serves this lookup.
        for (Query row = _database->Select("SELECT kind FROM auth_factors WHERE player_id = ?", playerId.Value());
             row.Next();) {
            kinds.push_back(static_cast<AuthFactorKind>(row.Int(0)));
        }
        return kinds;
    }

    // The salt is the key of the HMAC. It is one for the whole store and not one for each row,
    // since `FindOwner` must know the hash before it finds the row.
    Bytes Hash(const AuthFactor& factor) const { return Crypto::HmacSha256(_salt, Text::AsBytes(factor.Value)); }

    const std::shared_ptr<Database> _database;
    Bytes _salt;
};

/// The file holds the keys of session tokens, so only its owner may read it. SQLite's side files follow suit. A file
/// that is there but empty was cut short: SQLite would take it for a new one, and the players would be gone unsaid.
void CreatePrivateFile(const std::filesystem::path& file) {
    if (std::filesystem::exists(file)) {
        if (std::filesystem::is_regular_file(file) && std::filesystem::file_size(file) == 0) {
            throw DamagedStoreException(Format("{0} is damaged: it is empty", file.string()));
        }
        return;
    }
    std::filesystem::create_directories(file.parent_path());
    // Opened for appending, so that a file which another process made in the meantime is not
    // emptied. The stream closes at once, and SQLite fills the file later.
    if (!std::ofstream(file, std::ios::app)) {
        throw std::system_error(errno, std::generic_category(), "the file can't be made");
    }
    // Done before SQLite opens the file, so nothing is written to it while others could still read
    // it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

/// Why SQLite can't open or write the file, which it says only as "unable to open database file": the folder, which
/// must take SQLite's side files too, or the file itself.
std::string WhyNotWritable(const std::filesystem::path& file) {
    // Empty if no cause is found here, and the callers then fall back on the text of the error
    // itself.
    const std::filesystem::path folder = file.parent_path();
    // The overload with an error code doesn't throw, which matters because this runs while another
    // error is being handled. A folder that doesn't exist gives no cause of its own.
    if (std::error_code absent; !std::filesystem::is_directory(folder, absent)) {
        return std::filesystem::exists(folder, absent) ? Format("{0} is not a folder", folder.string()) : std::string();
    }
    // The folder comes first: making side files in it takes the right to write and to enter. The
    // file itself needs reading and writing.
    for (const auto& [path, mode] : {std::pair(folder, W_OK | X_OK), std::pair(file, R_OK | W_OK)}) {
        if (::access(path.c_str(), mode) != 0) {
            return Format("{0} can't be written: {1}", path.string(), std::generic_category().message(errno));
        }
    }
    return {};
}

} // namespace

std::filesystem::path StoreFileIn(const std::filesystem::path& folder) {
    return folder / FileName;
}

// Moves the store away so that a new one can be made in its place, and returns where it went. No
// repositories of this folder may be open, since their connection would go on with the moved file.
std::filesystem::path SetAsideDamagedStore(const std::filesystem::path& folder) {
    const std::filesystem::path file = StoreFileIn(folder);
    std::filesystem::path aside = file.string() + ".damaged";
    // Looks for a free name, so that earlier damaged stores are kept: "meta.sqlite.damaged" first,
    // then "meta.sqlite.damaged-2", "meta.sqlite.damaged-3" and so on.
    for (int number = 2; std::filesystem::exists(aside); ++number) {
        aside = Format("{0}.damaged-{1}", file.string(), number);
    }
    // Throws if it fails, before any side file is touched, so the store then stays whole where it
    // was.
    std::filesystem::rename(file, aside);
    // The side files may hold the last changes of the store, so they go along under the matching
    // name. Left behind, they would lie beside the new file as if they were its own. Those that
    // don't exist are passed over.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        std::error_code absent;
        std::filesystem::rename(file.string() + journal, aside.string() + journal, absent);
    }
    return aside;
}

MetaRepositories OpenSqliteRepositories(const std::filesystem::path& folder) {
    const std::filesystem::path file = StoreFileIn(folder);
    try {
        CreatePrivateFile(file);
        // Shared by the repositories, so the connection closes when the last of them is gone.
        const auto database = std::make_shared<Database>(file);
        // Made ahead of the others, because the constructor of `SqliteAuthRepository` reads or
        // makes the salt through it.
        const auto settings = std::make_shared<SqliteSettingsRepository>(database);
        return {std::make_shared<SqlitePlayersRepository>(database),
                std::make_shared<SqliteGameConfigRepository>(database), settings,
                std::make_shared<SqliteAuthRepository>(database, *settings)};
    } catch (const DamagedStoreException&) {
        // Passed on as it is, ahead of the broader handlers below, so that the caller can tell
        // damage from a file that merely can't be opened.
        throw;
    } catch (const SQLite::Exception& error) {
        // The low byte of an extended code is the primary one: 779, a corrupt index, is 11 + 3 *
        // 256, and leaves 11, which is `SQLITE_CORRUPT`.
        if (const int code = error.getErrorCode() & 0xff; code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
            throw DamagedStoreException(Format("{0} is damaged: {1}", file.string(), error.what()));
        }
        // What is left is no sign of damage, such as a lock or missing rights, so it must not be
        // reported as such: the data may be intact.
        const std::string cause = WhyNotWritable(file);
        throw IOException(Format("Can't open {0}: {1}", file.string(), cause.empty() ? error.what() : cause));
    } catch (const std::exception& error) {
        // Takes the failures from outside SQLite, such as those of the file system in
        // `CreatePrivateFile`, and gives them the same form.
        const std::string cause = WhyNotWritable(file);
        throw IOException(Format("Can't open {0}: {1}", file.string(), cause.empty() ? error.what() : cause));
    }
}

} // namespace Qel::Lumo::Backend
