// The leaderboard server under load: the built fangorama-server as a process of its own, clients
// over loopback submitting distinct runs and then reading the top 100, on SQLite or PostgreSQL.
// Reports submissions per second, the reads' latency (p50, p99), and the verifying workers' CPU
// per minute of play; then checks that the database holds exactly the runs answered 201.
//   bench_server_load [--db sqlite|postgresql] [--clients N] [--submissions N] [--reads N]
// PostgreSQL: run through tests/server/with_postgres.sh, which names a throwaway server in
// FANGORAMA_TEST_PG; the bench makes a database of its own there.
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <pqxx/pqxx>
#include <random>

#include "server/load.h"
#include "server/store.h"

namespace {

// CPU seconds of the server's child processes (its verification workers), from /proc.
double workersCpuSeconds(pid_t server) {
    double total = 0;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return 0;
    long ticks = sysconf(_SC_CLK_TCK);
    while (dirent* entry = readdir(proc)) {
        std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
        std::string text;
        if (!std::getline(in, text)) continue;
        // Fields after the command's closing parenthesis: state ppid ... utime (14) stime (15).
        std::istringstream rest(text.substr(text.rfind(')') + 2));
        std::string field;
        std::vector<std::string> fields;
        while (rest >> field) fields.push_back(field);
        if (fields.size() < 13 || std::stol(fields[1]) != server) continue;
        total += static_cast<double>(std::stoll(fields[11]) + std::stoll(fields[12])) / ticks;
    }
    closedir(proc);
    return total;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

int fail(const std::string& what) {
    std::fprintf(stderr, "bench_server_load: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string backend = "sqlite";
    int clients = 16, submissions = 1000, reads = 10000;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--db")
            backend = value;
        else if (arg == "--clients")
            clients = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--submissions")
            submissions = std::clamp(std::atoi(value.c_str()), 1, 3600);
        else if (arg == "--reads")
            reads = std::max(1, std::atoi(value.c_str()));
        else
            return fail("unknown option " + arg);
    }
    if (backend != "sqlite" && backend != "postgresql") return fail("--db takes sqlite or postgresql");

    std::string folder = std::filesystem::temp_directory_path().string() + "/fangorama-load-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return fail("cannot make a temporary folder");
    struct Cleanup {
        std::string folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{folder};
    std::string where = folder + "/board.sqlite";
    if (backend == "postgresql") {
        const char* url = std::getenv("FANGORAMA_TEST_PG");
        if (url == nullptr || *url == '\0') return fail("run through tests/server/with_postgres.sh for PostgreSQL");
        std::string database = "load_" + std::to_string(std::random_device{}() & 0xffffff);
        pqxx::connection admin(url);
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + database);
        std::string base = url;
        where = base.substr(0, base.rfind('/') + 1) + database;
    }

    // Runs of 30 s to a minute: the demos cut at lengths a pass apart.
    std::string error;
    std::vector<std::string> replays =
        replayVariants(std::string(FANGORAMA_SOURCE_DIR) + "/data/demos", submissions, 3600, 1, error);
    if (replays.empty()) return fail(error);

    ServerProcess server;
    std::vector<std::string> args = {
        "--db",    where,   "--quiet", "--submit-rate", "1000000,1000000", "--read-rate", "1000000,1000000",
        "--queue", "100000"};
    if (!server.start(std::string(FANGORAMA_BINARY_DIR) + "/fangorama-server", args, folder + "/server.log", error))
        return fail(error);

    double cpuBefore = workersCpuSeconds(server.pid());
    auto start = std::chrono::steady_clock::now();
    std::vector<Submitted> answers = submitAll(server.port(), replays, clients);
    double submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double verifyCpu = workersCpuSeconds(server.pid()) - cpuBefore;
    int accepted = 0, others = 0;
    long long framesAccepted = 0;
    for (const Submitted& a : answers) {
        if (a.status == 201) {
            accepted++;
            framesAccepted += a.frames;
        } else {
            others++;
        }
    }

    // Reads of the all-time top 100, each timed by its client.
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> next{0}, badReads{0};
    start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; c++) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server.port());
            while (next++ < reads) {
                auto begin = std::chrono::steady_clock::now();
                auto res = client.Get("/api/top?board=all&limit=100");
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
                if (!res || res->status != 200) badReads++;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    double readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());

    int status = server.stop(SIGTERM);

    // The database after the load: exactly the runs answered 201, each under the id it was given.
    std::unique_ptr<RunStore> store = openRunStore(where, error);
    if (!store) return fail(error);
    long long stored = store->runCount();
    int missing = 0;
    for (const Submitted& a : answers) {
        if (a.status != 201) continue;
        auto run = store->findRunBySha(a.sha256);
        if (!run || run->id != a.id) missing++;
    }
    double minutesPlayed = static_cast<double>(framesAccepted) / 3600.0;

    std::printf("server load (%s, %d clients, loopback)\n", backend.c_str(), clients);
    std::printf("  submissions: %d sent, %d answered 201, %d otherwise; %.1f s, %.1f submissions/s\n", submissions,
                accepted, others, submitSeconds, submissions / submitSeconds);
    std::printf("  verification: %.2f s CPU for %.1f minutes of play: %.4f s CPU per minute, %.3f s per 10 minutes\n",
                verifyCpu, minutesPlayed, verifyCpu / minutesPlayed, 10 * verifyCpu / minutesPlayed);
    std::printf("  reads of the top 100: %d in %.1f s (%.0f/s), %d failed; p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                reads, readSeconds, reads / readSeconds, badReads.load(), percentile(all, 0.5), percentile(all, 0.99),
                percentile(all, 1.0));
    std::printf("  database: %lld runs stored, %d answered 201, %d of those missing; server exit status %d\n", stored,
                accepted, missing, status);
    bool ok = stored == accepted && missing == 0 && others == 0 && badReads == 0 && status == 0;
    if (!ok) std::printf("  FAILED: the database does not hold exactly the runs answered 201, or requests failed\n");
    store.reset();
    if (backend == "postgresql") {
        std::string url = std::getenv("FANGORAMA_TEST_PG");
        pqxx::connection admin(url);
        pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + where.substr(where.rfind('/') + 1) +
                                         " WITH (FORCE)");
    }
    return ok ? 0 : 1;
}
