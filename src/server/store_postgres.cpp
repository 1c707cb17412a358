// The PostgreSQL backend: a small pool of connections, every statement with parameters, the
// migrations taken under an advisory lock so that processes starting together apply each once.
#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>

#include "server/store.h"

namespace {

// Entry i takes the schema from version i to i + 1, so entries are only appended. The first builds
// runs with indexes in the all-time and daily board orderings; the second adds the jobs queue,
// whose partial index covers only rows still waiting.
const char* const migrations[] = {
    "CREATE TABLE runs ("
    " id BIGSERIAL PRIMARY KEY,"
    " name TEXT NOT NULL, system TEXT NOT NULL,"
    " score INTEGER NOT NULL, level INTEGER NOT NULL, lives_lost INTEGER NOT NULL,"
    " frames INTEGER NOT NULL, seed INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL UNIQUE, replay BYTEA NOT NULL,"
    " submitted_at TEXT NOT NULL, day TEXT NOT NULL, daily INTEGER NOT NULL);"
    "CREATE INDEX runs_by_score ON runs (score DESC, id);"
    "CREATE INDEX runs_by_day ON runs (daily, day, score DESC, id);",
    "CREATE TABLE jobs ("
    " id BIGSERIAL PRIMARY KEY,"
    " sha256 TEXT NOT NULL UNIQUE, replay BYTEA NOT NULL,"
    " name TEXT NOT NULL, system TEXT NOT NULL, submitted_at TEXT NOT NULL, day TEXT NOT NULL,"
    " result TEXT);"
    "CREATE INDEX jobs_waiting ON jobs (id) WHERE result IS NULL;",
};

// The order matches readRun's indexes 0 to 11; changing one means changing the other.
const std::string runColumns =
    "id, name, system, score, level, lives_lost, frames, seed, sha256, submitted_at, day, daily";

StoredRun readRun(const pqxx::row& r) {
    StoredRun run;
    run.id = r[0].as<long long>();
    run.name = r[1].as<std::string>();
    run.system = r[2].as<std::string>();
    run.score = r[3].as<int>();
    run.level = r[4].as<int>();
    run.livesLost = r[5].as<int>();
    run.frames = r[6].as<int>();
    run.seed = r[7].as<int>();
    run.sha256 = r[8].as<std::string>();
    run.submittedAt = r[9].as<std::string>();
    run.day = r[10].as<std::string>();
    run.daily = r[11].as<int>() != 0;
    return run;
}

// Each call borrows a pooled connection through a Lease for its duration; mutex_ guards only the
// idle list, so calls on different threads run on separate connections at once.
class PostgresStore : public RunStore {
public:
    explicit PostgresStore(const std::string& url) : url_(url) {}

    bool addRun(StoredRun& run, const std::string& replayGz) override {
        Lease c(*this);
        pqxx::work w(*c);
        pqxx::binarystring bytes(replayGz.data(), replayGz.size());
        // ON CONFLICT on the unique sha256 turns a second submission of the same replay into a
        // no-op; RETURNING id yields a row only when this statement inserted.
        pqxx::result added = w.exec_params(
            "INSERT INTO runs (name, system, score, level, lives_lost, frames, seed, sha256, replay, submitted_at,"
            " day, daily) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"
            " ON CONFLICT (sha256) DO NOTHING RETURNING id",
            run.name, run.system, run.score, run.level, run.livesLost, run.frames, run.seed, run.sha256, bytes,
            run.submittedAt, run.day, run.daily ? 1 : 0);
        // Read back in the same transaction, so run receives the stored row, with the id the
        // database assigned, whether it was just inserted or already there.
        pqxx::result stored = w.exec_params("SELECT " + runColumns + " FROM runs WHERE sha256 = $1", run.sha256);
        w.commit();
        if (stored.empty()) throw std::runtime_error("postgresql: the stored run cannot be read back");
        run = readRun(stored[0]);
        return !added.empty();
    }

    std::optional<StoredRun> findRun(long long id) override {
        return one("SELECT " + runColumns + " FROM runs WHERE id = $1", id);
    }

    std::optional<StoredRun> findRunBySha(const std::string& sha256) override {
        return one("SELECT " + runColumns + " FROM runs WHERE sha256 = $1", sha256);
    }

    std::optional<std::string> replayOf(long long id) override {
        Lease c(*this);
        pqxx::nontransaction w(*c);
        pqxx::result r = w.exec_params("SELECT replay FROM runs WHERE id = $1", id);
        if (r.empty()) return std::nullopt;
        return pqxx::binarystring(r[0][0]).str();
    }

    std::vector<StoredRun> top(Board board, const std::string& day, int limit) override {
        Lease c(*this);
        pqxx::nontransaction w(*c);
        // The limit is $1 in both branches and the day $2 only in the daily one; ties on score go
        // to the lower id, the earlier run.
        pqxx::result r =
            board == Board::Daily
                ? w.exec_params("SELECT " + runColumns +
                                    " FROM runs WHERE daily = 1 AND day = $2 ORDER BY score DESC, id LIMIT $1",
                                limit, day)
                : w.exec_params("SELECT " + runColumns + " FROM runs ORDER BY score DESC, id LIMIT $1", limit);
        std::vector<StoredRun> rows;
        for (const pqxx::row& row : r) rows.push_back(readRun(row));
        return rows;
    }

    long long rankOf(const StoredRun& run, Board board) override {
        Lease c(*this);
        pqxx::nontransaction w(*c);
        // Counts runs strictly ahead in top's order: scores 900, 800, 800 with ids 3, 5, 7 give
        // run 7 two runs ahead, so rank 3.
        const std::string before = "SELECT COUNT(*) FROM runs WHERE (score > $1 OR (score = $1 AND id < $2))";
        pqxx::result r = board == Board::Daily
                             ? w.exec_params(before + " AND daily = 1 AND day = $3", run.score, run.id, run.day)
                             : w.exec_params(before, run.score, run.id);
        return r[0][0].as<long long>() + 1;
    }

    bool removeRun(long long id) override {
        Lease c(*this);
        pqxx::work w(*c);
        pqxx::result r = w.exec_params("DELETE FROM runs WHERE id = $1", id);
        w.commit();
        return r.affected_rows() == 1;
    }

    long long runCount() override {
        Lease c(*this);
        pqxx::nontransaction w(*c);
        return w.exec("SELECT COUNT(*) FROM runs")[0][0].as<long long>();
    }

    bool sharesJobs() const override { return true; }

    void addJob(const StoredRun& run, const std::string& replayGz) override {
        Lease c(*this);
        pqxx::work w(*c);
        pqxx::binarystring bytes(replayGz.data(), replayGz.size());
        // A second submission of the same sha256 inserts nothing, so both submitters wait on the
        // first job and read its result.
        w.exec_params(
            "INSERT INTO jobs (sha256, replay, name, system, submitted_at, day) VALUES ($1, $2, $3, $4, $5, $6)"
            " ON CONFLICT (sha256) DO NOTHING",
            run.sha256, bytes, run.name, run.system, run.submittedAt, run.day);
        w.commit();
    }

    // The whole job is one transaction: the row lock from FOR UPDATE is held while verify runs,
    // and the run insert and the job's result commit together; if the process dies before commit,
    // the lock goes away and the job is still waiting for the next taker.
    bool runOneJob(const std::function<bool(const std::string&, StoredRun&, std::string&)>& verify) override {
        Lease c(*this);
        pqxx::work w(*c);
        pqxx::result job = w.exec(
            "SELECT id, sha256, replay, name, system, submitted_at, day FROM jobs WHERE result IS NULL"
            " ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED");
        // Empty both when nothing waits and when every waiting job is locked by another process;
        // SKIP LOCKED passes over those instead of waiting.
        if (job.empty()) return false;
        StoredRun run;
        run.sha256 = job[0][1].as<std::string>();
        run.name = job[0][3].as<std::string>();
        run.system = job[0][4].as<std::string>();
        run.submittedAt = job[0][5].as<std::string>();
        run.day = job[0][6].as<std::string>();
        std::string error;
        std::string result;
        // verify fills score, level and the other outcome fields into run; name, system, times and
        // sha256 come from the job row.
        if (!verify(pqxx::binarystring(job[0][2]).str(), run, error)) {
            result = "refused: " + error;
        } else {
            pqxx::binarystring bytes{job[0][2]};
            pqxx::result added = w.exec_params(
                "INSERT INTO runs (name, system, score, level, lives_lost, frames, seed, sha256, replay,"
                " submitted_at, day, daily) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)"
                " ON CONFLICT (sha256) DO NOTHING RETURNING id",
                run.name, run.system, run.score, run.level, run.livesLost, run.frames, run.seed, run.sha256, bytes,
                run.submittedAt, run.day, run.daily ? 1 : 0);
            // "present" when the same sha256 reached runs by another path first.
            result = added.empty() ? "present" : "added";
        }
        // A non-NULL result takes the job out of the waiting index and is what jobResult reports.
        w.exec_params("UPDATE jobs SET result = $2 WHERE id = $1", job[0][0].as<long long>(), result);
        w.commit();
        return true;
    }

    std::string jobResult(const std::string& sha256) override {
        Lease c(*this);
        pqxx::nontransaction w(*c);
        pqxx::result r = w.exec_params("SELECT result FROM jobs WHERE sha256 = $1", sha256);
        // No job row for that sha256 gives "gone"; a NULL result, still waiting, gives "".
        if (r.empty()) return "gone";
        return r[0][0].is_null() ? "" : r[0][0].as<std::string>();
    }

    void forgetJob(const std::string& sha256) override {
        Lease c(*this);
        pqxx::nontransaction w(*c);
        // Only finished jobs are deleted, so one still waiting or being verified is left for its
        // taker.
        w.exec_params("DELETE FROM jobs WHERE sha256 = $1 AND result IS NOT NULL", sha256);
    }

    // Connections are opened as they are wanted and kept for the next caller; one that broke
    // (the database restarted) is dropped rather than returned.
    class Lease {
    public:
        // Takes the most recently returned idle connection under the mutex, then releases the lock
        // before connecting, so a slow connect never holds up other callers.
        explicit Lease(PostgresStore& store) : store_(store) {
            std::unique_lock<std::mutex> lock(store_.mutex_);
            if (!store_.idle_.empty()) {
                connection_ = std::move(store_.idle_.back());
                store_.idle_.pop_back();
            }
            lock.unlock();
            // No idle connection, or one that has closed, is replaced by a fresh connection to
            // url_.
            if (!connection_ || !connection_->is_open()) connection_ = std::make_unique<pqxx::connection>(store_.url_);
        }
        ~Lease() {
            if (!connection_ || !connection_->is_open()) return;
            std::lock_guard<std::mutex> lock(store_.mutex_);
            // At most 16 connections are kept idle; a surplus one is destroyed with the Lease,
            // which closes it.
            if (store_.idle_.size() < 16) store_.idle_.push_back(std::move(connection_));
        }
        pqxx::connection& operator*() { return *connection_; }

    private:
        PostgresStore& store_;
        std::unique_ptr<pqxx::connection> connection_;
    };

private:
    template <typename Key>
    std::optional<StoredRun> one(const std::string& sql, const Key& key) {
        Lease c(*this);
        pqxx::nontransaction w(*c);
        pqxx::result r = w.exec_params(sql, key);
        if (r.empty()) return std::nullopt;
        return readRun(r[0]);
    }

    std::string url_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace

// Every missing migration runs in one transaction, so a failure part way leaves the schema at its
// former version; the returned store opens its own connections afterwards.
std::unique_ptr<RunStore> openPostgresStore(const std::string& url, std::string& error) {
    try {
        pqxx::connection c(url);
        pqxx::work w(c);
        // One process migrates at a time; the others wait here and find the work done.
        w.exec("SELECT pg_advisory_xact_lock(52231834)");
        // schema_version gets one row per applied migration; MAX gives the current version, and
        // COALESCE makes a new database read as 0.
        w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int version = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
        const int latest = static_cast<int>(std::size(migrations));
        // A database migrated by a later build is refused rather than used with a schema this code
        // does not know.
        if (version > latest) {
            error = "the database's schema (version " + std::to_string(version) + ") is newer than this server";
            return nullptr;
        }
        // Each migration is followed by its version row: from version 1 with two entries, only
        // migrations[1] runs and 2 is recorded.
        for (int v = version; v < latest; v++) {
            w.exec(migrations[v]);
            w.exec_params("INSERT INTO schema_version VALUES ($1)", v + 1);
        }
        w.commit();
    } catch (const std::exception& e) {
        // Driver messages can span lines; trailing blanks are cut and inner newlines turned to
        // spaces to keep the reason on one line.
        std::string what = e.what();
        while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
        for (char& ch : what)
            if (ch == '\n') ch = ' ';
        error = "cannot open the PostgreSQL database: " + what;
        return nullptr;
    }
    return std::make_unique<PostgresStore>(url);
}
