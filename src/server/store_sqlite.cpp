// The SQLite backend: one file in WAL mode (readers never wait for the writer), one connection
// behind a mutex, every statement prepared.
#include <sqlite3.h>

#include <mutex>

#include "server/store.h"

namespace {

// Numbered migrations: entry i takes the schema from version i to i + 1.
const char* const migrations[] = {
    "CREATE TABLE runs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL, system TEXT NOT NULL,"
    " score INTEGER NOT NULL, level INTEGER NOT NULL, lives_lost INTEGER NOT NULL,"
    " frames INTEGER NOT NULL, seed INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL UNIQUE, replay BLOB NOT NULL,"
    " submitted_at TEXT NOT NULL, day TEXT NOT NULL, daily INTEGER NOT NULL);"
    "CREATE INDEX runs_by_score ON runs (score DESC, id);"
    "CREATE INDEX runs_by_day ON runs (daily, day, score DESC, id);",
};

// The order is fixed by readRun's column indexes 0 to 11.
const char* const runColumns =
    "id, name, system, score, level, lives_lost, frames, seed, sha256, submitted_at, day, daily";

// Owns one prepared statement and finalizes it when destroyed; copying is deleted so it is
// finalized once. A statement that failed to prepare leaves stmt_ null, and step then answers
// SQLITE_ERROR.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool valid() const { return stmt_ != nullptr; }
    Statement& bind(int i, long long v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go away before step.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int i, const std::string& v) {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    long long integer(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) {
        // Read as a blob so the value comes back whole with its byte length; NULL or empty gives
        // an empty string.
        const void* p = sqlite3_column_blob(stmt_, col);
        return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

StoredRun readRun(Statement& s) {
    StoredRun run;
    run.id = s.integer(0);
    run.name = s.text(1);
    run.system = s.text(2);
    run.score = static_cast<int>(s.integer(3));
    run.level = static_cast<int>(s.integer(4));
    run.livesLost = static_cast<int>(s.integer(5));
    run.frames = static_cast<int>(s.integer(6));
    run.seed = static_cast<int>(s.integer(7));
    run.sha256 = s.text(8);
    run.submittedAt = s.text(9);
    run.day = s.text(10);
    run.daily = s.integer(11) != 0;
    return run;
}

// Every method holds mutex_ for its whole statement, so the single connection serves one call at a
// time.
class SqliteStore : public RunStore {
public:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override { sqlite3_close(db_); }

    bool addRun(StoredRun& run, const std::string& replayGz) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement insert(db_,
                         "INSERT INTO runs (name, system, score, level, lives_lost, frames, seed, sha256, replay,"
                         " submitted_at, day, daily) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"
                         " ON CONFLICT (sha256) DO NOTHING");
        insert.bind(1, run.name).bind(2, run.system).bind(3, run.score).bind(4, run.level).bind(5, run.livesLost);
        insert.bind(6, run.frames).bind(7, run.seed).bind(8, run.sha256).bindBlob(9, replayGz);
        insert.bind(10, run.submittedAt).bind(11, run.day).bind(12, run.daily ? 1 : 0);
        // A duplicate sha256 is no error here: ON CONFLICT turns it into zero changes, and the
        // stored row is read below.
        if (insert.step() != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
        // sqlite3_changes reports the rows changed by the last statement on this connection, read
        // while the lock is still held.
        bool added = sqlite3_changes(db_) == 1;
        // findLocked rather than findRunBySha, because mutex_ is already held and std::mutex is
        // not recursive.
        auto stored = findLocked(run.sha256);
        if (!stored) throw std::runtime_error("sqlite: the stored run cannot be read back");
        run = *stored;
        return added;
    }

    std::optional<StoredRun> findRun(long long id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement s(db_, (std::string("SELECT ") + runColumns + " FROM runs WHERE id = ?1").c_str());
        s.bind(1, id);
        if (s.step() != SQLITE_ROW) return std::nullopt;
        return readRun(s);
    }

    std::optional<StoredRun> findRunBySha(const std::string& sha256) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return findLocked(sha256);
    }

    std::optional<std::string> replayOf(long long id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement s(db_, "SELECT replay FROM runs WHERE id = ?1");
        s.bind(1, id);
        if (s.step() != SQLITE_ROW) return std::nullopt;
        return s.text(0);
    }

    std::vector<StoredRun> top(Board board, const std::string& day, int limit) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the daily board adds the ?2 day filter; ?1 stays the limit in both forms, matching
        // the bindings below.
        std::string sql = std::string("SELECT ") + runColumns + " FROM runs" +
                          (board == Board::Daily ? " WHERE daily = 1 AND day = ?2" : "") +
                          " ORDER BY score DESC, id LIMIT ?1";
        Statement s(db_, sql.c_str());
        s.bind(1, limit);
        if (board == Board::Daily) s.bind(2, day);
        std::vector<StoredRun> rows;
        while (s.step() == SQLITE_ROW) rows.push_back(readRun(s));
        return rows;
    }

    long long rankOf(const StoredRun& run, Board board) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counts the runs ahead in top's order: a run with score 500 and id 9 behind one of 600
        // and one of 500 with id 4 gets rank 3.
        std::string sql = std::string("SELECT COUNT(*) FROM runs WHERE (score > ?1 OR (score = ?1 AND id < ?2))") +
                          (board == Board::Daily ? " AND daily = 1 AND day = ?3" : "");
        Statement s(db_, sql.c_str());
        s.bind(1, run.score).bind(2, run.id);
        if (board == Board::Daily) s.bind(3, run.day);
        // 0 only when the count query fails, never a real rank.
        return s.step() == SQLITE_ROW ? s.integer(0) + 1 : 0;
    }

    bool removeRun(long long id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement s(db_, "DELETE FROM runs WHERE id = ?1");
        s.bind(1, id);
        // True only when the delete completed and touched exactly one row, that is when the id
        // existed.
        return s.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
    }

    long long runCount() override {
        std::lock_guard<std::mutex> lock(mutex_);
        Statement s(db_, "SELECT COUNT(*) FROM runs");
        return s.step() == SQLITE_ROW ? s.integer(0) : 0;
    }

private:
    // The lookup without locking, for callers already holding mutex_.
    std::optional<StoredRun> findLocked(const std::string& sha256) {
        Statement s(db_, (std::string("SELECT ") + runColumns + " FROM runs WHERE sha256 = ?1").c_str());
        s.bind(1, sha256);
        if (s.step() != SQLITE_ROW) return std::nullopt;
        return readRun(s);
    }

    sqlite3* db_;
    std::mutex mutex_;
};

// Runs one or more semicolon-separated statements; sqlite3_exec allocates the message, which is
// copied into error and then freed.
bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "unknown error";
    sqlite3_free(message);
    return false;
}

}  // namespace

std::unique_ptr<RunStore> openSqliteStore(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // db can be set even when opening fails, carrying the message, and is closed either way;
        // null means SQLite could not allocate it.
        error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // A write lock held by another connection or process is waited on for up to 5 seconds before
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    std::string why;
    // WAL: readers go on while a run is written; synchronous=FULL: a run answered 201 survives a
    // power cut, not only a killed process.
    bool ok = exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", why) &&
              exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", why);
    int version = 0;
    if (ok) {
        Statement s(db, "SELECT MAX(version) FROM schema_version");
        // MAX over an empty table is NULL, which reads as 0, so a new file starts at version 0.
        if (s.step() == SQLITE_ROW) version = static_cast<int>(s.integer(0));
    }
    const int latest = static_cast<int>(std::size(migrations));
    if (ok && version > latest) {
        why = "the database's schema (version " + std::to_string(version) + ") is newer than this server";
        ok = false;
    }
    for (int v = version; ok && v < latest; v++) {
        // BEGIN IMMEDIATE takes the write lock first, so a migration and its version row commit
        // together or not at all: from version 0 with one entry, migrations[0] runs and 1 is
        // recorded.
        std::string step = std::string("BEGIN IMMEDIATE;") + migrations[v] + "INSERT INTO schema_version VALUES (" +
                           std::to_string(v + 1) + "); COMMIT;";
        if (!exec(db, step.c_str(), why)) {
            // After a failed step the open transaction is rolled back so the schema stays at its
            // last committed version.
            exec(db, "ROLLBACK", error);
            ok = false;
        }
    }
    if (!ok) {
        error = "cannot prepare the database " + path + ": " + why;
        sqlite3_close(db);
        return nullptr;
    }
    return std::make_unique<SqliteStore>(db);
}

std::unique_ptr<RunStore> openRunStore(const std::string& where, std::string& error) {
    // rfind from position 0 tests only for a prefix; either URL scheme picks PostgreSQL, and any
    // other string is treated as an SQLite file path.
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return openPostgresStore(where, error);
    return openSqliteStore(where, error);
}
