// The leaderboard server: takes runs as replays, plays each through the game's own code in a
// worker process and ranks what it saw. HTTP in front, SQLite or PostgreSQL behind.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "server/board.h"
#include "server/store.h"
#include "server/workers.h"

namespace {

const char* const usage =
    "usage: fangorama-server [options]\n"
    "\n"
    "Serves the game's leaderboard: POST /api/runs takes a replay, the server plays it through\n"
    "the game's own code and stores what the run did; GET /api/top, /api/daily, /api/runs/ID,\n"
    "/api/runs/ID/replay and /healthz read; the page at / shows the boards.\n"
    "\n"
    "options:\n"
    "  --listen ADDR            address to listen on (default 127.0.0.1)\n"
    "  --port N                 port (default 8080)\n"
    "  --db WHERE               an SQLite file (default: board.sqlite in the user's data folder,\n"
    "                           $XDG_DATA_HOME/fangorama-server or ~/.local/share/fangorama-server),\n"
    "                           or postgresql://... for PostgreSQL (several processes may share it)\n"
    "  --workers N              verification processes (default: one per core)\n"
    "  --queue N                runs waiting for a worker before 503 (default 64)\n"
    "  --cpu-budget S           CPU seconds one replay may take to verify (default 30)\n"
    "  --admin-token-file FILE  the token that DELETE /api/runs/ID needs (Authorization: Bearer)\n"
    "  --cors-origin ORIGIN     a page origin allowed to call the API (repeatable)\n"
    "  --game-url URL           the browser build, for the page's watch links (default /play/)\n"
    "  --submit-rate R,B        submissions per second and burst, per address (default 0.5,20)\n"
    "  --read-rate R,B          reads per second and burst, per address (default 50,200)\n"
    "  --quiet                  no request log (one JSON line per request on stderr otherwise)\n"
    "  --help                   this text\n"
    "\n"
    "SIGTERM or SIGINT: stops taking connections, finishes the requests in flight, exits 0.\n";

// Accepts only a whole decimal string that lies within [low, high], with nothing after the digits.
// The 12-character cap keeps strtoll far from overflow. For --port, "65536" fails on the range,
// "8080x" fails on the trailing letter, and "" fails at once.
bool parseNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && out >= low && out <= high;
}

// Reads RATE,BURST. The rate must end exactly at the comma and be above zero; the !(rate > 0) form
// also turns away NaN. The burst must fill the rest and be at least 1. "0.5,20" gives 0.5 and 20,
// while "0,20" and "0.5," fail. Both outputs may be written before a failure is found.
bool parseRate(const std::string& text, double& rate, double& burst) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    char* end = nullptr;
    rate = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + comma || !(rate > 0)) return false;
    burst = std::strtod(text.c_str() + comma + 1, &end);
    return *end == '\0' && burst >= 1;
}

// XDG_DATA_HOME is used when it is set and non-empty, then $HOME/.local/share, then the current
// folder. With only HOME set, the result is $HOME/.local/share/fangorama-server/board.sqlite.
std::string defaultDatabase() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = data && *data   ? std::filesystem::path(data)
                                 : home && *home ? std::filesystem::path(home) / ".local/share"
                                                 : std::filesystem::path(".");
    return (base / "fangorama-server" / "board.sqlite").string();
}

int run(int argc, char** argv) {
    // A call with exactly two arguments, --verify-worker and a number, skips all server option
    // parsing. atoi gives 0 for an argument that is not a number.
    if (argc == 3 && std::string(argv[1]) == "--verify-worker") return runVerifyWorker(std::atoi(argv[2]));

    BoardConfig config;
    WorkerPoolConfig workers;
    // hardware_concurrency may report 0 when the count is unknown, so the default is at least one
    // worker.
    workers.workers = std::max(1u, std::thread::hardware_concurrency());
    std::string db, tokenFile;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        // Takes the option's argument and moves i past it. A missing argument throws
        // invalid_argument, which main turns into a message and status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        long long n = 0;
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--listen") {
            config.listen = value();
        } else if (arg == "--port") {
            // Each out-of-range value throws with the allowed range named. Port 0 passes the
            // check.
            if (!parseNumber(value(), 0, 65535, n))
                throw std::invalid_argument("--port needs a number from 0 to 65535");
            config.port = static_cast<int>(n);
        } else if (arg == "--db") {
            db = value();
        } else if (arg == "--workers") {
            if (!parseNumber(value(), 1, 256, n)) throw std::invalid_argument("--workers needs a number from 1 to 256");
            workers.workers = static_cast<int>(n);
        } else if (arg == "--queue") {
            // A queue limit of 0 is accepted. The limit reaches both the pool and, as
            // waitingLimit, the server.
            if (!parseNumber(value(), 0, 100000, n))
                throw std::invalid_argument("--queue needs a number from 0 to 100000");
            workers.queueLimit = static_cast<int>(n);
        } else if (arg == "--cpu-budget") {
            if (!parseNumber(value(), 1, 3600, n))
                throw std::invalid_argument("--cpu-budget needs seconds from 1 to 3600");
            workers.cpuSeconds = static_cast<int>(n);
        } else if (arg == "--admin-token-file") {
            tokenFile = value();
        } else if (arg == "--cors-origin") {
            config.corsOrigins.push_back(value());
        } else if (arg == "--game-url") {
            config.gameLink = value();
        } else if (arg == "--submit-rate") {
            // RATE may be fractional: 0.5,20 allows one submission every two seconds per address,
            // with bursts up to 20.
            if (!parseRate(value(), config.submitRate, config.submitBurst))
                throw std::invalid_argument("--submit-rate needs RATE,BURST (e.g. 0.5,20)");
        } else if (arg == "--read-rate") {
            if (!parseRate(value(), config.readRate, config.readBurst))
                throw std::invalid_argument("--read-rate needs RATE,BURST (e.g. 50,200)");
        } else if (arg == "--quiet") {
            config.logRequests = false;
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }

    // Trailing whitespace, such as an editor's final newline, is stripped before the length check;
    // leading whitespace is kept. A file that cannot be opened leaves in failed. An empty one
    // gives a token of length 0. Either way the server exits with status 2.
    if (!tokenFile.empty()) {
        std::ifstream in(tokenFile);
        std::stringstream text;
        text << in.rdbuf();
        config.adminToken = text.str();
        while (!config.adminToken.empty() && std::isspace(static_cast<unsigned char>(config.adminToken.back())))
            config.adminToken.pop_back();
        if (!in || config.adminToken.size() < 16) {
            std::fprintf(stderr,
                         "fangorama-server: the admin token file %s is unreadable or holds under 16 characters\n",
                         tokenFile.c_str());
            return 2;
        }
    }
    // Only the default location's folder is created, and an error creating it is ignored at this
    // point. A --db given on the command line is passed on as it stands.
    if (db.empty()) {
        db = defaultDatabase();
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(db).parent_path(), error);
    }

    // The stop signals are taken by one thread (below); every other thread, the HTTP pool's
    // included, has them blocked. A worker whose pipe closed must not kill the server.
    signal(SIGPIPE, SIG_IGN);
    // The mask is set before the store, the pool, the server or the stopper exist, so every thread
    // created afterwards inherits it. The blocked signals are then taken only by the stopper's
    // sigwait.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::string error;
    // A store that cannot be opened ends the run with status 1, before any worker or socket
    // exists.
    std::unique_ptr<RunStore> store = openRunStore(db, error);
    if (!store) {
        std::fprintf(stderr, "fangorama-server: %s\n", error.c_str());
        return 1;
    }
    // The worker executable is this program's own binary, read through /proc. If the link cannot
    // be read, read_symlink throws filesystem_error, which main reports as an internal error with
    // status 1.
    workers.executable = std::filesystem::read_symlink("/proc/self/exe").string();
    WorkerPool pool(workers);
    if (!pool.ready(error)) {
        std::fprintf(stderr, "fangorama-server: %s\n", error.c_str());
        return 1;
    }
    // Copied after parsing, so the server sees the final worker count and queue limit, defaults
    // included.
    config.jobTakers = workers.workers;
    config.waitingLimit = workers.queueLimit;
    BoardServer server(config, *store, pool);
    if (!server.bind(error)) {
        std::fprintf(stderr, "fangorama-server: %s\n", error.c_str());
        return 1;
    }
    // The port in this line is read back from the bound server, not from the option.
    std::fprintf(stderr, "{\"event\":\"listening\",\"address\":\"%s\",\"port\":%d,\"workers\":%d}\n",
                 config.listen.c_str(), server.port(), workers.workers);
    // stops is captured by value, so the thread does not depend on this frame's set. It wakes on
    // the first SIGTERM or SIGINT, logs it and calls server.stop() while the main thread is still
    // inside serve().
    std::thread stopper([&server, stops] {
        int signal = 0;
        sigwait(&stops, &signal);
        std::fprintf(stderr, "{\"event\":\"stopping\",\"signal\":%d}\n", signal);
        server.stop();
    });
    server.serve();
    // serve() returned on its own (the socket failed): let the stopper go too.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The stopper always ends in sigwait, so join returns once it has logged and called stop().
    stopper.join();
    std::fprintf(stderr, "{\"event\":\"stopped\"}\n");
    return 0;
}

}  // namespace

// Any invalid_argument, those thrown by option parsing among them, exits 2 with a --help hint.
// Every other std::exception exits 1 as an internal error.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "fangorama-server: %s (try --help)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fangorama-server: internal error: %s\n", e.what());
    }
    return 1;
}
