/*
 * Runs the HTTP leaderboard for replays: it takes submitted replays, checks and verifies them,
 * stores the runs, and serves boards, single runs, stored replays, the daily seed and a page.
 * Verification runs in the worker pool, either right away in the request or, when the store shares
 * jobs between processes, through a jobs table that job-taker threads in any process work off.
 * Per-address token buckets ration submits and reads, and a versioned cache holds board bodies
 * until a change or one second has passed. The required order is construct, bind(), then serve(),
 * which blocks; stop() may come from another thread at any time. A pre-routing hook takes the
 * Content-Encoding header off, so submit inflates gzip bodies itself.
 */
#include "server/board.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/daily.h"
#include "server/codec.h"
#include "server/names.h"
#include "server/page.h"
#include "sim/replay.h"

using nlohmann::json;

namespace {

// One address's bucket: the tokens left and when it was last refilled, in steady-clock seconds.
struct Bucket {
    double tokens = 0;
    double at = 0;  // seconds
};

// Token buckets per address, for one kind of request.
class RateLimit {
public:
    // rate is the tokens added per second and burst is the capacity; an unseen address starts with
    // a full bucket.
    RateLimit(double rate, double burst) : rate_(rate), burst_(burst) {}
    // 0 when the request may go on, else the seconds to wait.
    int take(const std::string& address) {
        // The steady clock is used so that setting the wall clock neither refills nor drains the
        // buckets.
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        std::lock_guard<std::mutex> lock(mutex_);
        if (buckets_.size() > 100000) buckets_.clear();  // bounded memory under a flood of addresses
        // try_emplace inserts only for an address not yet seen, and fresh tells whether a refill
        // is due.
        auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
        Bucket& b = it->second;
        // Example of a refill: with rate 0.5 and burst 5, 0.2 tokens plus 4 s elapsed gives 0.2 +
        // 2 = 2.2 tokens, capped at 5.
        if (!fresh) b.tokens = std::min(burst_, b.tokens + (now - b.at) * rate_);
        b.at = now;
        if (b.tokens >= 1) {
            b.tokens -= 1;
            return 0;
        }
        // Example: 0.4 tokens at rate 0.5 gives ceil(0.6 / 0.5) = 2 s. The floor of 1 keeps a
        // refusal from ever returning 0, which means allowed.
        return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / rate_)));
    }

private:
    double rate_, burst_;
    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

// The boards as last answered: the top 100 is read far more often than a run is added. An entry
// serves until this process changes the runs, and for a second at most, so that runs another
// process added (PostgreSQL) show within a second.
class BoardCache {
public:
    // An empty string is a miss, whether the key is absent, its version is old or it is over a
    // second old. Stored bodies end in a newline, so they are never empty.
    std::string find(const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.version != version_ ||
            std::chrono::steady_clock::now() - it->second.at > std::chrono::seconds(1))
            return "";
        return it->second.body;
    }
    // The version to give keep() for a body read from the store after this call.
    long long version() {
        std::lock_guard<std::mutex> lock(mutex_);
        return version_;
    }
    void keep(const std::string& key, const std::string& body, long long readAt) {
        std::lock_guard<std::mutex> lock(mutex_);
        // readAt was taken before the store was read. If changed() ran since, the body may predate
        // that change, so it is not kept.
        if (readAt != version_) return;  // the runs changed while it was read
        // Clearing everything past 1000 entries bounds memory; keys combine the board, day and
        // limit.
        if (entries_.size() > 1000) entries_.clear();
        entries_[key] = Entry{body, readAt, std::chrono::steady_clock::now()};
    }
    void changed() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Bumping the version invalidates every entry at once without walking the map.
        version_++;
    }

private:
    struct Entry {
        std::string body;
        long long version = 0;
        std::chrono::steady_clock::time_point at;
    };
    std::mutex mutex_;
    long long version_ = 0;
    std::map<std::string, Entry> entries_;
};

void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump() + "\n", "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& message) {
    sendJson(res, status, json{{"error", message}});
}

// The buffer holds the ten characters of YYYY-MM-DD plus the terminator.
std::string isoDay(long long unixSeconds) {
    char day[11];
    formatIsoDate(utcDateOf(unixSeconds), day);
    return day;
}

std::string isoTime(long long unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    // gmtime_r is the reentrant UTC breakdown; requests run on several threads at once.
    gmtime_r(&t, &parts);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return out;
}

json runJson(const StoredRun& run) {
    return json{{"id", run.id},         {"name", run.name},        {"system", run.system},
                {"score", run.score},   {"level", run.level},      {"lives_lost", run.livesLost},
                {"frames", run.frames}, {"seed", run.seed},        {"sha256", run.sha256},
                {"date", run.day},      {"time", run.submittedAt}, {"daily", run.daily}};
}

// Up to 18 digits keeps id * 10 + digit within long long. Zero, signs and other characters are
// rejected. Also used for the limit parameter.
bool parseId(const std::string& text, long long& id) {
    if (text.empty() || text.size() > 18) return false;
    id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    return id > 0;
}

// Every byte is compared whatever the first mismatch, so the time taken does not depend on how
// long a prefix matches; only a length mismatch returns early.
bool sameToken(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); i++) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Set by the pre-routing hook and read by the logger on the same thread, which serves the whole
// request.
thread_local std::chrono::steady_clock::time_point requestStart;
// The request's Content-Encoding, taken off before the library reads the body: the submit route
// inflates a gzip body itself (see submit).
thread_local std::string requestEncoding;

}  // namespace

// Holds all the server's state; the store and pool are referenced, not owned, so they must outlive
// the server.
struct BoardServer::Impl {
    BoardConfig config;
    RunStore& store;
    WorkerPool& pool;
    httplib::Server http;
    // Submits and reads draw on separate budgets for each address.
    RateLimit submits, reads;
    BoardCache boards;
    int boundPort = 0;
    // Written by the socket-options callback during binding, so that bind() can lengthen the
    // listen queue.
    int listenSocket = -1;
    std::mutex logMutex;
    // stop() may come at any moment: before serve(), while serve() starts the listener, or after.
    std::mutex serveMutex;
    // stopAsked and serveEntered are read and written only under serveMutex; serveEnded is atomic
    // because stop() polls it without the lock.
    bool stopAsked = false;
    bool serveEntered = false;
    std::atomic<bool> serveEnded{false};

    Impl(const BoardConfig& c, RunStore& s, WorkerPool& p)
        : config(c), store(s), pool(p), submits(c.submitRate, c.submitBurst), reads(c.readRate, c.readBurst) {
        // The default clock is Unix seconds; an injected clock fixes the date and the daily seed.
        if (!config.clock) config.clock = [] { return static_cast<long long>(std::time(nullptr)); };
        // Routes are registered here, so bind() and serve() can follow the construction directly.
        routes();
    }

    // Returns true after writing a 429 with Retry-After; the caller must then return without
    // answering.
    bool limited(RateLimit& limit, const httplib::Request& req, httplib::Response& res) {
        int wait = limit.take(req.remote_addr);
        if (wait == 0) return false;
        res.set_header("Retry-After", std::to_string(wait));
        sendError(res, 429, "too many requests: try again in " + std::to_string(wait) + " s");
        return true;
    }

    // rank_daily is null for a run that is not a daily run.
    json withRanks(const StoredRun& run) {
        json j = runJson(run);
        j["rank_all"] = store.rankOf(run, Board::All);
        j["rank_daily"] = run.daily ? json(store.rankOf(run, Board::Daily)) : json(nullptr);
        return j;
    }

    // The cheap checks (rate, type, names, declared length, encoding) come before the body is
    // read, and the duplicate and parse checks come before any worker is used.
    void submit(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        if (limited(submits, req, res)) return;
        std::string type = req.get_header_value("Content-Type");
        // Drops parameters, so "text/plain; charset=utf-8" becomes "text/plain".
        type = type.substr(0, type.find(';'));
        while (!type.empty() && type.back() == ' ') type.pop_back();
        if (type != "text/plain") {
            sendError(res, 415, "the replay must be sent as text/plain (gzip-compressed or not)");
            return;
        }
        std::string name, system, why;
        if (!cleanPlayerName(req.get_param_value("name"), name, why) ||
            !cleanSystemName(req.get_param_value("system"), system, why)) {
            sendError(res, 400, why);
            return;
        }
        std::string length = req.get_header_value("Content-Length");
        // The 12-digit bound keeps stoull from overflowing; maxBody >> 20 gives the limit in whole
        // MB for the message.
        if (!length.empty() && (length.size() > 12 || std::stoull(length) > config.maxBody)) {
            sendError(res, 413,
                      "the body is larger than " + std::to_string(config.maxBody >> 20) +
                          " MB (send the replay gzip-compressed)");
            return;
        }
        // Filled by the pre-routing hook on this same thread before routing.
        std::string encoding = requestEncoding;
        for (char& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool gzip = encoding == "gzip" || encoding == "x-gzip";
        if (!gzip && !encoding.empty() && encoding != "identity") {
            sendError(res, 415, "the body must be plain text or gzip (Content-Encoding: gzip)");
            return;
        }
        // The body as sent, bounded; a gzip body is inflated here, where a damaged or cut-short
        // stream is told apart from a replay that does not play.
        std::string body;
        bool tooLarge = false;
        // The reader streams chunks, and returning false stops it. tooLarge tells a refused size
        // apart from a connection cut short, since both make the reader return false.
        bool read = reader([&](const char* data, size_t size) {
            if (body.size() + size > config.maxBody) {
                tooLarge = true;
                return false;
            }
            body.append(data, size);
            return true;
        });
        if (tooLarge) {
            sendError(res, 413,
                      "the body is larger than " + std::to_string(config.maxBody >> 20) +
                          " MB (send the replay gzip-compressed)");
            return;
        }
        if (!read) {
            sendError(res, 400, "the body could not be read (cut short)");
            return;
        }
        std::string text;
        if (gzip) {
            // Inflation is bounded by maxReplay rather than maxBody, because a small gzip body can
            // inflate far past it. TooLarge maps to 413 and any other failure to 400.
            Gunzip inflated = gunzipBytes(body, config.maxReplay, text, why);
            if (inflated != Gunzip::Ok) {
                sendError(res, inflated == Gunzip::TooLarge ? 413 : 400, why);
                return;
            }
        } else {
            text = std::move(body);
        }
        if (text.empty()) {
            sendError(res, 400, "the body is empty: it must hold a replay");
            return;
        }
        // The hash is taken of the inflated text, so the same replay sent gzip-compressed or plain
        // finds the same run.
        std::string sha = sha256Hex(text);
        // A replay already stored is answered with its run and a 200, without being verified
        // again.
        if (auto existing = store.findRunBySha(sha)) {
            sendJson(res, 200, withRanks(*existing));
            return;
        }
        // A body that arrived whole but is no playable replay is 422 (a request well formed, a
        // run refused); refused at once, without a worker, when it does not even parse.
        Replay parsed;
        if (!parseReplay(text, parsed, why)) {
            sendError(res, 422, why);
            return;
        }
        // The parse only gates the request; resetting releases the parsed replay before the
        // possibly long verification.
        parsed = Replay{};
        long long now = config.clock();
        StoredRun run;
        run.name = name;
        run.system = system;
        run.sha256 = sha;
        run.submittedAt = isoTime(now);
        run.day = isoDay(now);
        // With shared jobs the run is verified through the jobs table, not directly in this
        // request.
        if (store.sharesJobs()) return submitAsJob(run, text, res);
        VerifyAnswer answer = pool.verify(text);
        // Busy and Failed are server-side conditions (503); a replay that plays but fails
        // verification is refused with 422.
        if (answer.status == VerifyStatus::Busy) {
            res.set_header("Retry-After", "5");
            sendError(res, 503, "the server is busy verifying other runs: try again shortly");
            return;
        }
        if (answer.status == VerifyStatus::Failed) {
            sendError(res, 503, answer.outcome.error);
            return;
        }
        if (!answer.outcome.ok) {
            sendError(res, 422, answer.outcome.error);
            return;
        }
        fillOutcome(run, answer.outcome);
        // When addRun reports no new row, the run is answered with 200 instead of 201 and the
        // cache is left as it is.
        bool added = store.addRun(run, gzipBytes(text));
        if (added) boards.changed();
        sendJson(res, added ? 201 : 200, withRanks(run));
    }

    static void fillOutcome(StoredRun& run, const RunOutcome& outcome) {
        run.score = outcome.score;
        run.level = outcome.level;
        run.livesLost = outcome.livesLost;
        run.frames = outcome.frames;
        run.seed = outcome.seed;
        CivilDate day;
        // A run counts as daily only if its seed equals the daily seed of its UTC submission day;
        // a run played on the previous day's seed does not count.
        run.daily = parseIsoDate(run.day.c_str(), day) && run.seed == dailySeed(day);
    }

    // Several processes: the run waits in the jobs table until a process (this one or another)
    // has verified and stored it; the answer follows from the job's result.
    std::atomic<int> waitingOnJobs{0};
    void submitAsJob(StoredRun& run, const std::string& text, httplib::Response& res) {
        // fetch_add returns the earlier count, so with a limit of 8 the ninth concurrent waiter is
        // refused and its increment undone.
        if (waitingOnJobs.fetch_add(1) >= config.waitingLimit) {
            waitingOnJobs--;
            res.set_header("Retry-After", "5");
            return sendError(res, 503, "the server is busy verifying other runs: try again shortly");
        }
        // Decrements the count on every return after admission.
        struct Leave {
            std::atomic<int>& count;
            ~Leave() { count--; }
        } leave{waitingOnJobs};
        store.addJob(run, gzipBytes(text));
        std::string result;
        auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        // Polls with growing pauses of 5, 10, 20, 40, 80, then 100 ms until a result appears or
        // five minutes pass.
        for (int pause = 5; (result = store.jobResult(run.sha256)).empty(); pause = std::min(pause * 2, 100)) {
            if (std::chrono::steady_clock::now() > until) {
                res.set_header("Retry-After", "30");
                return sendError(res, 503, "the run is still waiting to be verified: send it again later");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        }
        // result is "refused: " plus a reason, "added", or anything else for a run that was
        // already stored.
        store.forgetJob(run.sha256);
        const std::string refused = "refused: ";
        if (result.rfind(refused, 0) == 0) return sendError(res, 422, result.substr(refused.size()));
        // The run is read back because the taker, possibly in another process, filled in its
        // outcome and id.
        auto stored = store.findRunBySha(run.sha256);
        if (!stored) {
            res.set_header("Retry-After", "5");
            return sendError(res, 503, "the run was not stored: send it again");
        }
        // Another process's taker bumps only its own cache; the one-second expiry covers this
        // process.
        if (result == "added") boards.changed();
        sendJson(res, result == "added" ? 201 : 200, withRanks(*stored));
    }

    // The job takers of this process: each takes a waiting job and verifies it in the pool.
    std::atomic<bool> stopping{false};
    std::vector<std::thread> takers;
    // At least one taker runs even when jobTakers is zero or negative.
    void startTakers() {
        if (!store.sharesJobs()) return;
        for (int i = 0; i < std::max(1, config.jobTakers); i++) takers.emplace_back([this] { takeJobs(); });
    }
    void stopTakers() {
        // Takers check the flag between jobs, so each join waits for at most the job in hand.
        stopping = true;
        for (std::thread& t : takers) t.join();
        takers.clear();
    }
    void takeJobs() {
        // Given to runOneJob: it inflates the stored gzip, verifies in the pool and fills the run,
        // returning false with an error on any failure.
        auto verify = [this](const std::string& gz, StoredRun& run, std::string& error) {
            std::string text;
            if (gunzipBytes(gz, config.maxReplay, text, error) != Gunzip::Ok) return false;
            VerifyAnswer answer = pool.verify(text);
            if (answer.status != VerifyStatus::Done || !answer.outcome.ok) {
                error = answer.outcome.error.empty() ? "the replay could not be verified" : answer.outcome.error;
                return false;
            }
            fillOutcome(run, answer.outcome);
            return true;
        };
        while (!stopping) {
            bool took = false;
            try {
                took = store.runOneJob(verify);
                // Any taken job bumps the cache version, including refused ones.
                if (took) boards.changed();
            } catch (const std::exception& e) {
                // Passing e.what() through json escapes it, so each log line stays valid JSON.
                std::fprintf(stderr, "{\"event\":\"job failed\",\"what\":%s}\n",
                             json(std::string(e.what())).dump().c_str());
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            // Idle takers poll every 20 ms; after an exception they have already paused a second.
            if (!took) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void routes() {
        // The library's own limit matches the one submit applies while streaming.
        http.set_payload_max_length(config.maxBody);
        // Registered with a ContentReader, so submit streams the body itself instead of the
        // library buffering it first.
        http.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& reader) { submit(req, res, reader); });
        http.Get("/api/daily", [this](const httplib::Request& req, httplib::Response& res) {
            if (limited(reads, req, res)) return;
            CivilDate today = utcDateOf(config.clock());
            char day[11];
            formatIsoDate(today, day);
            sendJson(res, 200, json{{"date", day}, {"seed", dailySeed(today)}});
        });
        http.Get("/api/top", [this](const httplib::Request& req, httplib::Response& res) {
            if (limited(reads, req, res)) return;
            // The board defaults to all.
            std::string boardName = req.has_param("board") ? req.get_param_value("board") : "all";
            if (boardName != "all" && boardName != "daily") {
                sendError(res, 400, "board must be all or daily");
                return;
            }
            int limit = 100;
            if (req.has_param("limit")) {
                long long n = 0;
                // parseId gives 1 and up, and the check above it caps the limit at 100.
                if (!parseId(req.get_param_value("limit"), n) || n > 100) {
                    sendError(res, 400, "limit must be a whole number from 1 to 100");
                    return;
                }
                limit = static_cast<int>(n);
            }
            // The day defaults to today in UTC and is part of the cache key for either board.
            std::string day = isoDay(config.clock());
            if (req.has_param("date")) {
                CivilDate date;
                if (!parseIsoDate(req.get_param_value("date").c_str(), date)) {
                    sendError(res, 400, "date must be YYYY-MM-DD");
                    return;
                }
                day = req.get_param_value("date");
            }
            Board board = boardName == "daily" ? Board::Daily : Board::All;
            // Example key: "daily YYYY-MM-DD 10" for ten rows of that day's daily board.
            std::string key = boardName + " " + day + " " + std::to_string(limit);
            std::string body = boards.find(key);
            if (body.empty()) {
                // The version is read before store.top so keep() can drop a body that a concurrent
                // change made stale.
                long long version = boards.version();
                json rows = json::array();
                int rank = 0;
                // Ranks count from 1 in the order store.top returns the runs.
                for (const StoredRun& run : store.top(board, day, limit)) {
                    json row = runJson(run);
                    row["rank"] = ++rank;
                    rows.push_back(row);
                }
                body = rows.dump() + "\n";
                boards.keep(key, body, version);
            }
            res.set_content(body, "application/json");
        });
        // The pattern allows at most 18 digits; parseId still rejects 0.
        http.Get(R"(/api/runs/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
            if (limited(reads, req, res)) return;
            long long id = 0;
            auto run = parseId(req.matches[1], id) ? store.findRun(id) : std::nullopt;
            if (!run) return sendError(res, 404, "no such run");
            sendJson(res, 200, withRanks(*run));
        });
        http.Get(R"(/api/runs/(\d{1,18})/replay)", [this](const httplib::Request& req, httplib::Response& res) {
            if (limited(reads, req, res)) return;
            long long id = 0;
            auto gz = parseId(req.matches[1], id) ? store.replayOf(id) : std::nullopt;
            if (!gz) return sendError(res, 404, "no such run");
            std::string text, why;
            // Replays are stored gzip-compressed; one that will not inflate within maxReplay is a
            // server fault, hence 500.
            if (gunzipBytes(*gz, config.maxReplay, text, why) != Gunzip::Ok)
                return sendError(res, 500, "the stored replay is damaged");
            res.set_header("Content-Disposition",
                           "attachment; filename=\"fangorama-run-" + std::to_string(id) + ".replay\"");
            res.set_content(text, "text/plain; charset=utf-8");
        });
        http.Delete(R"(/api/runs/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string auth = req.get_header_value("Authorization");
            const std::string bearer = "Bearer ";
            // With no admin token configured, every delete is refused.
            if (config.adminToken.empty() || auth.rfind(bearer, 0) != 0 ||
                !sameToken(auth.substr(bearer.size()), config.adminToken))
                return sendError(res, 403, "removing a run needs the admin token");
            long long id = 0;
            if (!parseId(req.matches[1], id) || !store.removeRun(id)) return sendError(res, 404, "no such run");
            // Invalidates cached boards so the removed run stops appearing.
            boards.changed();
            sendJson(res, 200, json{{"removed", id}});
        });
        http.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
            // Health checks are not rate-limited.
            sendJson(res, 200, json{{"status", "ok"}, {"replay_version", replayVersion}});
        });
        http.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            if (limited(reads, req, res)) return;
            res.set_header(
                "Content-Security-Policy",
                "default-src 'self'; script-src 'unsafe-inline' 'self'; style-src 'unsafe-inline'; img-src data:");
            res.set_content(boardPage(config.gameLink), "text/html; charset=utf-8");
        });
        // Preflight requests are answered 204; the CORS headers come from the post-routing
        // handler.
        http.Options(R"(/api/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

        http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
            requestStart = std::chrono::steady_clock::now();
            // The library would inflate the body before the handler sees it, and takes a gzip
            // stream cut short for a whole one. The request object is the library's own,
            // modifiable; only this hook gets it before the body is read.
            requestEncoding = req.get_header_value("Content-Encoding");
            // The hook receives a const request, hence the const_cast; erasing the header keeps
            // the library from inflating the body.
            const_cast<httplib::Request&>(req).headers.erase("Content-Encoding");
            // Unhandled lets normal routing go on.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            std::string origin = req.get_header_value("Origin");
            for (const std::string& allowed : config.corsOrigins) {
                // Only an exact match with a configured origin gets CORS headers.
                if (!origin.empty() && origin == allowed) {
                    res.set_header("Access-Control-Allow-Origin", origin);
                    res.set_header("Vary", "Origin");
                    res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                    res.set_header("Access-Control-Allow-Headers", "Content-Type, Content-Encoding");
                    res.set_header("Access-Control-Max-Age", "600");
                }
            }
        });
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // Keeps bodies the handlers wrote themselves; only errors the library produced get the
            // generic JSON body.
            if (!res.body.empty()) return;
            if (res.status == 404)
                sendError(res, 404, "not found");
            else if (res.status == 413)
                sendError(res, 413, "the body is too large");
            else
                sendError(res, res.status, "the request could not be served");
        });
        // The exception's message goes only to stderr; the client sees a generic 500.
        http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "internal error";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "{\"event\":\"exception\",\"what\":%s}\n", json(what).dump().c_str());
            sendError(res, 500, "internal error");
        });
        http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            if (!config.logRequests) return;
            // Measured from the pre-routing hook on the same thread.
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
            json line{{"time", isoTime(config.clock())},
                      {"addr", req.remote_addr},
                      {"method", req.method},
                      {"path", req.path},
                      {"status", res.status},
                      {"ms", std::round(ms * 100) / 100},
                      {"bytes", res.body.size()}};
            // Invalid UTF-8, as in a path, is replaced instead of making dump() throw.
            std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
            // Keeps lines from concurrent requests from interleaving.
            std::lock_guard<std::mutex> lock(logMutex);
            std::fputs(text.c_str(), stderr);
        });
        // Connections kept open for many requests (the library's default closes one after five,
        // and 16 clients reconnecting overran its listen queue of five: SYNs dropped, a second
        // lost each time). The listening socket is noted so that bind() can lengthen that queue.
        http.set_keep_alive_max_count(1000);
        http.set_socket_options([this](int sock) {
            int yes = 1;
            // SO_REUSEADDR lets a restart bind a port that still has connections in TIME_WAIT.
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listenSocket = sock;
        });
        int threads = config.threads;
        // The library calls this to build its task queue, sized by config.threads.
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    }
};

BoardServer::BoardServer(const BoardConfig& config, RunStore& store, WorkerPool& pool)
    : impl_(std::make_unique<Impl>(config, store, pool)) {}

BoardServer::~BoardServer() = default;

// Must come before serve(). Port 0 takes any free port, which port() then reports.
bool BoardServer::bind(std::string& error) {
    if (impl_->config.port == 0) {
        impl_->boundPort = impl_->http.bind_to_any_port(impl_->config.listen);
    } else if (impl_->http.bind_to_port(impl_->config.listen, impl_->config.port)) {
        impl_->boundPort = impl_->config.port;
    }
    // A failed bind_to_any_port leaves a non-positive port, and a failed bind_to_port leaves 0.
    if (impl_->boundPort <= 0) {
        error = "cannot listen on " + impl_->config.listen + " port " + std::to_string(impl_->config.port);
        return false;
    }
    // Listening again on a listening socket sets its queue's length (Linux).
    if (impl_->listenSocket >= 0) ::listen(impl_->listenSocket, SOMAXCONN);
    return true;
}

int BoardServer::port() const { return impl_->boundPort; }

// Blocks until stop(); if stop() came first it returns at once, before starting anything.
void BoardServer::serve() {
    {
        std::lock_guard<std::mutex> lock(impl_->serveMutex);
        if (impl_->stopAsked) return;
        impl_->serveEntered = true;
    }
    // Takers start only when serving goes ahead, so the stopTakers() below joins every one of
    // them.
    impl_->startTakers();
    impl_->http.listen_after_bind();
    // Lets stop() quit waiting if the listener ended without ever running.
    impl_->serveEnded = true;
    // The requests in flight are answered; the jobs they waited on were taken and finished.
    impl_->stopTakers();
}

// May be called from any thread, before, during or after serve().
void BoardServer::stop() {
    {
        std::lock_guard<std::mutex> lock(impl_->serveMutex);
        impl_->stopAsked = true;
        // serve() has not started yet and will see stopAsked.
        if (!impl_->serveEntered) return;  // serve() will return at once
    }
    // The library's stop does nothing until its listener runs: wait for it to start (or to
    // have ended on its own), then stop it.
    while (!impl_->http.is_running() && !impl_->serveEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Once the listener is running, this makes listen_after_bind return in serve().
    impl_->http.stop();
}
