/*
 * Damages a small SQLite store in known ways and checks what opening it says. The fixture writes
 * the store and closes it, each test then spoils the file, the rows or the folder, and opening
 * must name the cause. States that look odd but are legitimate must still open. A damaged file is
 * left as it is until it is set aside, after which the next opening starts a new store.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backend/storage/sqlite_repositories.h"
#include "backend/support/store_damage.h"
#include "base/files.h"
#include "meta_engine/server/meta_server.h"
#include "meta_engine/support/test_rules.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Engine;
using namespace Testing;
using testing::HasSubstr;

/// A store with a player "p1" of a few transactions and a snapshot, and its login, closed again.
struct StoredPlayer : testing::Test {
    // The first GetPlayer stores transaction 1 and the two commands store 2 and 3. With a snapshot
    // step of 2 the snapshot is of version 2, so one transaction lies past it. The numbers in the
    // tests' expected messages rest on this. Server and store are locals, so the file is closed
    // before a test touches it.
    StoredPlayer() {
        const MetaRepositories store = OpenSqliteRepositories(folder.Path());
        store.GameConfigs->Publish({TestConfig()}, "test");
        store.Auth->AddAuthFactors(PlayerId("p1"), {InternalAuthFactor("p1's device")});
        MetaServer server(TestRules(), store, {.SavePlayerSnapshotStep = 2});
        PlayerSession& session = server.Session(PlayerId("p1"));
        session.GetPlayer(OperationSource::GameClient);
        for (int i = 0; i < 2; ++i) {
            session.ExecuteCommand(OperationSource::GameClient, TransactionId::Generate(), Earn(1));
        }
    }

    std::string Opening() const {
        return ThrownMessage<DamagedStoreException>([&] { OpenSqliteRepositories(folder.Path()); });
    }

    LogGuard log;
    TemporaryFolder folder;
    // Must stay below the folder, whose path its initializer reads.
    const std::filesystem::path file = StoreFileIn(folder.Path());
};

TEST_F(StoredPlayer, RowsThatCannotBeReadAreNamedAtTheStartAndTheFileCanBeSetAside) {
    // Each statement comes with a part of the message that it must cause. Version 1 is checked
    // although the snapshot of version 2 already covers it. Missing versions are told as a range,
    // 1 to 2, when 3 is still there. When only 1 is left there is no gap to see, and the snapshot
    // gives the loss away by being newer than the last transaction. A hash is refused for its
    // type, as with an integer, and for its length, as with 16 bytes.
    const std::pair<const char*, const char*> damages[] = {
        {"UPDATE transactions SET record = randomblob(300) WHERE version = 3", "transactions p1 3: "},
        {"UPDATE transactions SET record = X'93010203' WHERE version = 1", "transactions p1 1: "},
        {"UPDATE snapshots SET record = randomblob(300)", "snapshots p1: "},
        {"UPDATE settings SET record = X'c1'", "settings "},
        {"DROP TABLE names; CREATE TABLE names (player_id TEXT, name TEXT, nickname TEXT)",
         "table names has the columns (player_id, name, nickname)"},
        {"ALTER TABLE transactions RENAME COLUMN record TO body", "table transactions has the columns"},
        // What no record shows: nobody could log in, or would come to the player that the login was made for.
        {"DROP TABLE settings", "table settings is missing"},
        {"DELETE FROM settings", "settings AuthFactorSalt: it is missing"},
        {"UPDATE auth_factors SET hash = random()", "auth_factors 0 p1: its hash is not one"},
        {"UPDATE auth_factors SET hash = randomblob(16)", "auth_factors 0 p1: its hash is not one"},
        {"UPDATE auth_factors SET player_id = 'nobody'",
         "auth_factors 0 nobody: it names no stored player; player p1: no login leads to it"},
        // Transactions that the player's replay would go without.
        {"DELETE FROM transactions WHERE version = 2", "transactions p1 2: it is missing"},
        {"DELETE FROM transactions WHERE version < 3", "transactions p1 1 to 2: they are missing"},
        {"DELETE FROM transactions WHERE version > 1",
         "snapshots p1: it is of version 2, and the transactions end at 1"},
    };
    for (const auto& [sql, named] : damages) {
        const std::filesystem::path copy = folder.Path() / "intact";
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        RunSql(file, sql);
        // Opening runs anew for each expectation, so the second one also shows that a failed start
        // has not altered the damage.
        EXPECT_THAT(Opening(), HasSubstr(file.string() + " is damaged: it has rows that can't be read: ")) << sql;
        EXPECT_THAT(Opening(), HasSubstr(named)) << sql;
        // Puts the intact file over the spoiled one, so that the damages do not add up.
        std::filesystem::rename(copy, file);
    }

    // With every transaction unreadable both the first and the last are named: the check does not
    // stop at the first bad row.
    RunSql(file, "UPDATE transactions SET record = randomblob(300)");
    EXPECT_THAT(Opening(), HasSubstr("transactions p1 1: "));
    EXPECT_THAT(Opening(), HasSubstr("transactions p1 3: "));
    EXPECT_EQ(SetAsideDamagedStore(folder.Path()), folder.Path() / "meta.sqlite.damaged");
    EXPECT_FALSE(OpenSqliteRepositories(folder.Path()).Players->FindPlayerById(PlayerId("p1")));
}

// A new login before its player was first asked for, and the game's own player, which has no login.
TEST_F(StoredPlayer, APlayerWithoutALoginOrALoginWithoutAPlayerYetIsNoDamage) {
    // Each statement makes one half of the "nobody" damage above: a player that no login leads to,
    // or a login that names no stored player. Either alone is accepted, and only both together are
    // reported.
    for (const char* sql : {"DELETE FROM auth_factors", "INSERT INTO auth_factors VALUES (0, randomblob(32), 'new')"}) {
        const std::filesystem::path copy = folder.Path() / "intact";
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        RunSql(file, sql);
        EXPECT_TRUE(OpenSqliteRepositories(folder.Path()).Players->FindPlayerById(PlayerId("p1"))) << sql;
        std::filesystem::rename(copy, file);
    }
}

TEST_F(StoredPlayer, AnEmptyFileIsDamageAndNotANewStore) {
    // SQLite itself takes a file of no bytes for a new database, so without a check of its own the
    // opening would quietly replace a lost store with a blank one.
    std::filesystem::resize_file(file, 0);
    EXPECT_EQ(Opening(), file.string() + " is damaged: it is empty");
    EXPECT_EQ(std::filesystem::file_size(file), 0U) << "nothing is written over it";
}

/// Makes a folder read-only for as long as it lives, even for an owner that permissions do not hold back.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : _folder(std::move(folder)) {
        // The mode has to change before the flag is set, since an immutable folder refuses chmod.
        // The destructor goes the opposite way for the same reason.
        chmod(_folder.c_str(), 0555);
        SetImmutable(true);
    }
    ~ReadOnlyFolder() {
        SetImmutable(false);
        chmod(_folder.c_str(), 0755);
    }

    // Asks the system instead of trusting the two steps above, as either may have had no effect
    // for this user or file system.
    bool IsReadOnly() const { return access(_folder.c_str(), W_OK) != 0; }

private:
    void SetImmutable(bool immutable) const {
        const int descriptor = open(_folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // Reads the flags first and changes one bit, so that the folder's other flags are kept. A
        // refusal is passed over here and shows in IsReadOnly.
        if (descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
        }
        close(descriptor);
    }

    std::filesystem::path _folder;
};

TEST_F(StoredPlayer, AFolderThatCannotBeWrittenIsNamedWithTheCause) {
    const std::filesystem::path empty = folder.Path() / "empty";
    // Has to be made before the loop, which locks the parent folder first. One folder holds a
    // store and the other none, so both opening and creating are tried.
    std::filesystem::create_directories(empty);
    for (const std::filesystem::path& data : {folder.Path(), empty}) {
        // Lives for one round, so the folder is writable again before the next round and before
        // the fixture deletes it, also when the test is skipped.
        const ReadOnlyFolder readOnly(data);
        if (!readOnly.IsReadOnly()) {
            GTEST_SKIP() << "this file system lets the test's user write into any folder";
        }
        const std::string refusal = ThrownMessage<IOException>([&] { OpenSqliteRepositories(data); });
        EXPECT_THAT(refusal, HasSubstr(Format("Can't open {0}: {1} can't be written: ", StoreFileIn(data).string(),
                                              data.string())));
        // SQLite's own general text would not tell which folder is at fault or why.
        EXPECT_THAT(refusal, testing::Not(HasSubstr("unable to open database file")));
    }
}

} // namespace
} // namespace Qel::Lumo::Backend
