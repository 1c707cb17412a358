#pragma once
// Where the board keeps its runs: one small interface, two backends (SQLite in one file, the
// default; PostgreSQL for several processes or machines). One schema with numbered migrations,
// applied when a store opens. Every statement is prepared; nothing a client sends is pasted
// into SQL.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct StoredRun {
    long long id = 0;
    std::string name;
    std::string system;
    int score = 0;
    int level = 1;
    int livesLost = 0;
    int frames = 0;
    int seed = 0;
    std::string sha256;
    std::string submittedAt;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    std::string day;          // UTC date of the submission, "YYYY-MM-DD"
    bool daily = false;       // played on that day's seed
};

enum class Board { All, Daily };

class RunStore {
public:
    virtual ~RunStore() = default;
    // Stores the run and its compressed replay unless a run with the same SHA-256 is there;
    // either way run ends up holding the stored row. True when it was new.
    virtual bool addRun(StoredRun& run, const std::string& replayGz) = 0;
    virtual std::optional<StoredRun> findRun(long long id) = 0;
    virtual std::optional<StoredRun> findRunBySha(const std::string& sha256) = 0;
    virtual std::optional<std::string> replayOf(long long id) = 0;
    // Best first (score, then the earlier run); day only for the daily board.
    virtual std::vector<StoredRun> top(Board board, const std::string& day, int limit) = 0;
    // The run's place on the board: 1 + the runs ranked before it.
    virtual long long rankOf(const StoredRun& run, Board board) = 0;
    virtual bool removeRun(long long id) = 0;
    virtual long long runCount() = 0;

    // Verification shared between processes (PostgreSQL): a run waits in a jobs table until
    // some process takes it (FOR UPDATE SKIP LOCKED), verifies it and stores the run in the same
    // transaction that closes the job; a process killed meanwhile leaves the job to the next.
    // A store without it verifies in the process that took the request.
    virtual bool sharesJobs() const { return false; }
    // Queues the run (once per SHA-256; a second submission joins the first's job).
    virtual void addJob(const StoredRun& run, const std::string& replayGz) {}
    // Takes one waiting job, hands its replay to verify and stores what it returns. verify gives
    // true with the outcome's fields filled into the run, or false with the refusal in error.
    // False when no job was waiting.
    virtual bool runOneJob(
        const std::function<bool(const std::string& replayGz, StoredRun& run, std::string& error)>& verify) {
        return false;
    }
    // The job's end: "" while it waits; else "added", "present" or "refused: ...".
    virtual std::string jobResult(const std::string& sha256) { return ""; }
    virtual void forgetJob(const std::string& sha256) {}
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is an SQLite file.
// Null with a one-line reason in error when the database cannot be opened or migrated.
std::unique_ptr<RunStore> openRunStore(const std::string& where, std::string& error);
std::unique_ptr<RunStore> openSqliteStore(const std::string& path, std::string& error);
std::unique_ptr<RunStore> openPostgresStore(const std::string& url, std::string& error);
