/*
 * Opens the database file, runs the statements and closes it again, and turns a failure to open or
 * to run into an IOException with SQLite's own message.
 */
#include "backend/support/store_damage.h"

#include <string>

#include <sqlite3.h>

#include "base/exceptions.h"

namespace Qel::Testing {

void RunSql(const std::filesystem::path& file, std::string_view sql) {
    sqlite3* database = nullptr;
    char* error = nullptr;
    const bool isDone = sqlite3_open(file.c_str(), &database) == SQLITE_OK &&
                        sqlite3_exec(database, std::string(sql).c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    // Copied before the two calls below, which free the memory that the message lies in.
    const std::string message = error != nullptr ? error : sqlite3_errmsg(database);
    sqlite3_free(error);
    sqlite3_close(database);
    if (!isDone) {
        throw IOException(message);
    }
}

} // namespace Qel::Testing
