// The leaderboard server end to end: a real HTTP server on a free port, real worker processes
// (the built fangorama-server), and each backend: an SQLite file, and a PostgreSQL started by
// tests/server/with_postgres.sh (FANGORAMA_TEST_PG; skipped when absent, except in CI).
#include "server/board.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <random>
#include <thread>

#include "base/daily.h"
#include "platform/platform.h"
#include "server/codec.h"
#include "server/load.h"
#include "server/store.h"
#include "server/verify.h"
#include "server/workers.h"
#include "shell/shell.h"
#include "sim/autoplay.h"
#include "sim/driver.h"
#include "sim/replay.h"

using nlohmann::json;

namespace {

const long long testNow = 1797552000;  // 2026-12-18 00:00:00 UTC
const int testDailySeed = 20261218;

// A run of the automated player on seed, recorded as the runner records it.
std::string recordRun(int seed, int passes) {
    std::string scratch = std::filesystem::temp_directory_path().string() + "/fangorama-board-test-XXXXXX";
    EXPECT_NE(mkdtemp(scratch.data()), nullptr);
    appDirOverride = scratch;
    SimDriver sim;
    EXPECT_TRUE(simStart(sim, seed, 0, true));
    Autoplayer player;
    int clock = 0;
    for (int i = 0; i < passes && !sim.ended; i++) {
        clock += i % 3 == 0 ? 16 : 17;
        simStep(sim, clock, keyTransitions(sim, autoplayDecide(player)));
    }
    platformShutdown();
    platformInit(Backend::Headless);
    appDirOverride.clear();
    std::filesystem::remove_all(scratch);
    return formatReplay(sim.record);
}

// The checksum line written again for text (everything before "end").
std::string withFreshChecksum(const std::string& text) {
    std::string body = text.substr(0, text.rfind("end "));
    size_t frames = 0;
    for (size_t at = body.find("\nf "); at != std::string::npos; at = body.find("\nf ", at + 1)) frames++;
    uint32_t sum = 2166136261u;
    for (unsigned char c : body) sum = (sum ^ c) * 16777619u;
    return body + "end " + std::to_string(frames) + " " + std::to_string(sum) + "\n";
}

std::string serverExecutable() { return std::string(FANGORAMA_BINARY_DIR) + "/fangorama-server"; }

class BoardTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path().string() + "/fangorama-board-XXXXXX";
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        if (GetParam() == "sqlite") {
            where = folder + "/board.sqlite";
        } else {
            const char* url = std::getenv("FANGORAMA_TEST_PG");
            if (url == nullptr || *url == '\0') {
                if (std::getenv("FANGORAMA_REQUIRE_POSTGRES")) FAIL() << "PostgreSQL is required here (CI)";
                GTEST_SKIP() << "PostgreSQL is not installed: run through tests/server/with_postgres.sh";
            }
            // A database of its own for each test.
            pgDatabase =
                "board_" + std::to_string(std::random_device{}() & 0xffffff) + "_" + std::to_string(::getpid());
            pqxx::connection admin(url);
            pqxx::nontransaction(admin).exec("CREATE DATABASE " + pgDatabase);
            pgAdmin = url;
            where = pgAdmin.substr(0, pgAdmin.rfind('/') + 1) + pgDatabase;
        }
        std::string error;
        store = openRunStore(where, error);
        ASSERT_TRUE(store) << error;
        WorkerPoolConfig workers;
        workers.executable = serverExecutable();
        workers.workers = 2;
        workers.queueLimit = 8;
        pool = std::make_unique<WorkerPool>(workers);
        ASSERT_TRUE(pool->ready(error)) << error;
        config.port = 0;
        config.logRequests = false;
        config.submitRate = 1000;
        config.submitBurst = 1000;
        config.adminToken = "0123456789abcdef-secret";
        config.corsOrigins = {"https://play.fangorama.org"};
        config.clock = [this] { return now; };
        start();
    }

    void start() {
        server = std::make_unique<BoardServer>(config, *store, *pool);
        std::string error;
        ASSERT_TRUE(server->bind(error)) << error;
        serving = std::thread([this] { server->serve(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(60, 0);
    }

    void stopServer() {
        if (!server) return;
        server->stop();
        serving.join();
        server.reset();
    }

    void TearDown() override {
        stopServer();
        store.reset();
        pool.reset();
        if (!pgDatabase.empty()) {
            pqxx::connection admin(pgAdmin);
            pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + pgDatabase + " WITH (FORCE)");
        }
        std::filesystem::remove_all(folder);
    }

    struct Answer {
        int status = 0;
        json body;
        httplib::Headers headers;
    };

    Answer post(const std::string& body, const std::string& query = "name=Rororu&system=linux",
                const std::string& type = "text/plain", bool gzip = false) {
        httplib::Headers headers;
        if (gzip) headers.emplace("Content-Encoding", "gzip");
        auto res = client->Post(("/api/runs?" + query).c_str(), headers, gzip ? gzipBytes(body) : body, type.c_str());
        Answer a;
        if (!res) return a;
        a.status = res->status;
        a.body = json::parse(res->body, nullptr, false);
        a.headers = res->headers;
        return a;
    }

    Answer get(const std::string& path) {
        auto res = client->Get(path.c_str());
        Answer a;
        if (!res) return a;
        a.status = res->status;
        a.body = json::parse(res->body, nullptr, false);
        a.headers = res->headers;
        return a;
    }

    std::string folder, where, pgDatabase, pgAdmin;
    long long now = testNow + 3600;
    BoardConfig config;
    std::unique_ptr<RunStore> store;
    std::unique_ptr<WorkerPool> pool;
    std::unique_ptr<BoardServer> server;
    std::unique_ptr<httplib::Client> client;
    std::thread serving;
};

// One recorded run shared by the tests (recording costs a second).
const std::string& dailyRun() {
    static const std::string text = recordRun(testDailySeed, 2400);
    return text;
}
const std::string& otherRun() {
    static const std::string text = recordRun(7, 1800);
    return text;
}

RunOutcome playHere(const std::string& text) {
    RunOutcome outcome = playSubmittedRun(text, RunLimits{}, std::filesystem::temp_directory_path().string());
    platformInit(Backend::Headless);
    return outcome;
}

TEST_P(BoardTest, StoresWhatTheReplayPlaysAndRanksIt) {
    RunOutcome expected = playHere(dailyRun());
    ASSERT_TRUE(expected.ok) << expected.error;
    ASSERT_GT(expected.score, 0);

    // A claimed score is ignored; the stored one is what the keys give.
    Answer first = post(dailyRun(), "name=%20Rororu%20&system=linux&score=999999");
    ASSERT_EQ(first.status, 201) << first.body.dump();
    EXPECT_EQ(first.body["score"], expected.score);
    EXPECT_EQ(first.body["level"], expected.level);
    EXPECT_EQ(first.body["frames"], expected.frames);
    EXPECT_EQ(first.body["seed"], testDailySeed);
    EXPECT_EQ(first.body["name"], "Rororu");
    EXPECT_EQ(first.body["date"], "2026-12-18");
    EXPECT_EQ(first.body["rank_all"], 1);
    EXPECT_EQ(first.body["rank_daily"], 1);
    EXPECT_EQ(first.body["sha256"], sha256Hex(dailyRun()));

    // The same replay again (gzip-compressed this time) is the same run, not a second one.
    Answer again = post(dailyRun(), "name=Other", "text/plain", true);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["id"], first.body["id"]);
    EXPECT_EQ(again.body["name"], "Rororu");

    // Not the day's seed: on the all-time board only.
    Answer other = post(otherRun(), "name=Ghost&system=windows", "text/plain; charset=utf-8");
    ASSERT_EQ(other.status, 201) << other.body.dump();
    EXPECT_TRUE(other.body["rank_daily"].is_null());
    EXPECT_EQ(store->runCount(), 2);

    Answer all = get("/api/top?board=all&limit=100");
    ASSERT_EQ(all.status, 200);
    ASSERT_EQ(all.body.size(), 2u);
    EXPECT_GE(all.body[0]["score"], all.body[1]["score"]);
    for (const json& row : all.body)
        for (const char* key : {"name", "score", "level", "date", "system", "id", "rank"})
            EXPECT_TRUE(row.contains(key));
    Answer daily = get("/api/top?board=daily&date=2026-12-18");
    ASSERT_EQ(daily.body.size(), 1u);
    EXPECT_EQ(daily.body[0]["id"], first.body["id"]);
    EXPECT_EQ(get("/api/top?board=daily&date=2026-12-17").body.size(), 0u);
    EXPECT_EQ(get("/api/top?board=daily").body.size(), 1u);  // today, by the server's clock
    for (const char* bad :
         {"/api/top?limit=101", "/api/top?limit=0", "/api/top?board=week", "/api/top?date=2026-13-01"})
        EXPECT_EQ(get(bad).status, 400) << bad;

    Answer one = get("/api/runs/" + std::to_string(first.body["id"].get<long long>()));
    EXPECT_EQ(one.status, 200);
    EXPECT_EQ(one.body["score"], expected.score);
    auto replay = client->Get(("/api/runs/" + std::to_string(first.body["id"].get<long long>()) + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->body, dailyRun());
    EXPECT_EQ(get("/api/runs/999999").status, 404);
    EXPECT_EQ(get("/api/runs/999999/replay").status, 404);

    Answer day = get("/api/daily");
    EXPECT_EQ(day.body["date"], "2026-12-18");
    EXPECT_EQ(day.body["seed"], testDailySeed);
    EXPECT_EQ(get("/healthz").status, 200);
}

TEST_P(BoardTest, RefusesForgedAndBadSubmissions) {
    const std::string& good = dailyRun();
    ASSERT_NE(good.find(" 32+"), std::string::npos) << "the recorded run never throws";
    std::string afterHeader = good.substr(good.find("\nf ") + 1);

    // Keys edited: every press of the throw key taken out, the checksum written again. The
    // stored score is what the edited keys give, never the original's.
    std::string edited = good;
    for (size_t at; (at = edited.find(" 32+")) != std::string::npos;) edited.erase(at, 4);
    edited = withFreshChecksum(edited);
    RunOutcome editedPlays = playHere(edited);
    ASSERT_TRUE(editedPlays.ok) << editedPlays.error;

    std::string bomb;
    {
        std::string zeros(size_t{40} << 20, 'f');
        bomb = gzipBytes(zeros);
    }
    std::string tooLong = "FANGORAMA-REPLAY 1\nseed 1\nstart 0\n";
    int longFrames = RunLimits{}.maxFrames + 1;
    for (int i = 0; i < longFrames; i++) tooLong += "f " + std::to_string(16 * i + 16) + "\n";
    tooLong = withFreshChecksum(tooLong + "end 0 0\n");

    std::string gzipped = gzipBytes(good);
    std::string sixteen, seventeen;  // characters of two bytes each in UTF-8
    for (int i = 0; i < 16; i++) sixteen += "%C3%A9";
    seventeen = sixteen + "%C3%A9";

    // How the body goes: as it is, gzip-compressed by the client, or as it is but declared gzip.
    enum Send { Plain, Gzip, DeclaredGzip };
    struct Case {
        const char* what;
        std::string body;
        std::string query;
        std::string type;
        Send send;
        int status;
    };
    // 400: the request itself is bad (a body that cannot be read or inflated, a bad name);
    // 413: too large; 415: not a replay's type; 422: the body arrived whole but is no playable
    // replay of this version.
    std::string name = "name=Rororu";
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), name, "text/plain", Plain, 422},
        {"bad checksum", good.substr(0, good.rfind(' ') + 1) + "12345\n", name, "text/plain", Plain, 422},
        {"keys edited, old checksum", good.substr(0, good.find(" 32+")) + good.substr(good.find(" 32+") + 4), name,
         "text/plain", Plain, 422},
        {"other version", "FANGORAMA-REPLAY 2" + good.substr(good.find('\n')), name, "text/plain", Plain, 422},
        {"not a replay", "hello", name, "text/plain", Plain, 422},
        {"gzip bytes not declared", gzipped, name, "text/plain", Plain, 422},
        {"too long", tooLong, name, "text/plain", Gzip, 422},
        {"gzip bomb", bomb, name, "text/plain", DeclaredGzip, 413},
        {"damaged gzip", std::string("\x1f\x8b\x08\x00garbage", 12), name, "text/plain", DeclaredGzip, 400},
        {"gzip cut short", gzipped.substr(0, gzipped.size() / 2), name, "text/plain", DeclaredGzip, 400},
        {"gzip without its trailer", gzipped.substr(0, gzipped.size() - 8), name, "text/plain", DeclaredGzip, 400},
        {"empty body", "", name, "text/plain", Plain, 400},
        {"wrong content type", good, name, "application/json", Plain, 415},
        {"no name", good, "system=linux", "text/plain", Plain, 400},
        {"blank name", good, "name=%20%20", "text/plain", Plain, 400},
        {"control character", good, "name=Ro%07roru", "text/plain", Plain, 400},
        {"newline", good, "name=Ro%0Aroru", "text/plain", Plain, 400},
        {"200 characters", good, "name=" + std::string(200, 'x'), "text/plain", Plain, 400},
        {"17 characters", good, "name=" + std::string(17, 'x'), "text/plain", Plain, 400},
        {"17 characters of UTF-8", good, "name=" + seventeen, "text/plain", Plain, 400},
        {"invalid UTF-8", good, "name=Ro%C3%28", "text/plain", Plain, 400},
        {"overlong UTF-8", good, "name=%C0%BC", "text/plain", Plain, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a;
        if (c.send == DeclaredGzip) {
            httplib::Headers headers{{"Content-Encoding", "gzip"}};
            auto res = client->Post(("/api/runs?" + c.query).c_str(), headers, c.body, c.type.c_str());
            ASSERT_TRUE(res);
            a.status = res->status;
            a.body = json::parse(res->body, nullptr, false);
        } else {
            a = post(c.body, c.query, c.type, c.send == Gzip);
        }
        EXPECT_EQ(a.status, c.status) << a.body.dump();
        ASSERT_TRUE(a.body.is_object());
        ASSERT_TRUE(a.body.contains("error"));
        std::string line = a.body["error"];
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_EQ(store->runCount(), 0);

    // Accepted, as what the edited keys did; a name holding HTML is kept as text; 16 characters
    // are fine however many bytes they take, and the spaces around them are trimmed.
    Answer forged = post(edited, "name=%3Cscript%3Ealert(1)");
    ASSERT_EQ(forged.status, 201) << forged.body.dump();
    EXPECT_EQ(forged.body["score"], editedPlays.score);
    EXPECT_EQ(forged.body["name"], "<script>alert(1)");
    Answer wide = post(otherRun(), "name=%20" + sixteen + "%20");
    ASSERT_EQ(wide.status, 201) << wide.body.dump();
    std::string expectedName;
    for (int i = 0; i < 16; i++) expectedName += "\xC3\xA9";
    EXPECT_EQ(wide.body["name"], expectedName);
    EXPECT_EQ(store->runCount(), 2);
}

// stop() at any moment: before serve(), or while serve() is still starting its listener.
TEST_P(BoardTest, StopsAtAnyMoment) {
    stopServer();
    {
        BoardServer early(config, *store, *pool);
        std::string error;
        ASSERT_TRUE(early.bind(error)) << error;
        early.stop();
        early.serve();  // returns at once
    }
    for (int i = 0; i < 20; i++) {
        BoardServer racing(config, *store, *pool);
        std::string error;
        ASSERT_TRUE(racing.bind(error)) << error;
        std::thread serving([&] { racing.serve(); });
        if (i % 2) std::this_thread::sleep_for(std::chrono::microseconds(50 * i));
        racing.stop();
        serving.join();
    }
}

TEST_P(BoardTest, LimitsCorsAndRemoval) {
    // Rate limits per address: the burst, then 429 with Retry-After.
    stopServer();
    config.readRate = 0.01;
    config.readBurst = 3;
    start();
    for (int i = 0; i < 3; i++) EXPECT_EQ(get("/api/daily").status, 200);
    Answer limited = get("/api/daily");
    EXPECT_EQ(limited.status, 429);
    EXPECT_TRUE(limited.headers.count("Retry-After"));

    // CORS for the configured origin only.
    auto allowed = client->Get("/healthz", httplib::Headers{{"Origin", "https://play.fangorama.org"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.fangorama.org");
    auto foreign = client->Get("/healthz", httplib::Headers{{"Origin", "https://evil.example"}});
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));

    // Removing a run needs the token.
    Answer run = post(otherRun());
    ASSERT_EQ(run.status, 201);
    std::string path = "/api/runs/" + std::to_string(run.body["id"].get<long long>());
    auto refused = client->Delete(path.c_str(), httplib::Headers{{"Authorization", "Bearer wrong-token-wrong-token"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(store->runCount(), 1);
    auto removed = client->Delete(path.c_str(), httplib::Headers{{"Authorization", "Bearer " + config.adminToken}});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 200);
    EXPECT_EQ(store->runCount(), 0);
}

TEST_P(BoardTest, ThePageShowsNamesAsText) {
    auto page = client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("textContent"), std::string::npos);
    EXPECT_EQ(page->body.find("innerHTML"), std::string::npos);
}

// The server killed with SIGKILL while clients submit: every run answered 201 is in the database,
// and once restarted the server knows each of them (200, the same id); sending everything again
// stores each replay exactly once.
TEST_P(BoardTest, KeepsEveryAcceptedRunAcrossSigkill) {
    stopServer();
    std::string error;
    std::vector<std::string> replays =
        replayVariants(std::string(FANGORAMA_SOURCE_DIR) + "/data/demos", 48, 900, 7, error);
    ASSERT_EQ(replays.size(), 48u) << error;
    std::vector<std::string> args = {"--db", where, "--quiet", "--workers", "2", "--submit-rate", "1000,1000"};
    auto first = std::make_unique<ServerProcess>();
    ASSERT_TRUE(first->start(serverExecutable(), args, folder + "/first.log", error)) << error;
    std::vector<Submitted> before = submitAll(first->port(), replays, 6, [&](int accepted) {
        if (accepted == 12) first->stop(SIGKILL);
    });
    first->stop(SIGKILL);
    int accepted = 0;
    for (const Submitted& a : before) {
        if (a.status != 201) continue;
        accepted++;
        auto stored = store->findRunBySha(a.sha256);
        ASSERT_TRUE(stored) << "run " << a.id << " was answered 201 and is gone";
        EXPECT_EQ(stored->id, a.id);
    }
    EXPECT_GE(accepted, 12);
    EXPECT_LT(accepted, 48) << "the server was not killed in the middle of the load";

    ServerProcess second;
    ASSERT_TRUE(second.start(serverExecutable(), args, folder + "/second.log", error)) << error;
    std::vector<Submitted> after = submitAll(second.port(), replays, 6);
    for (size_t i = 0; i < replays.size(); i++) {
        SCOPED_TRACE(i);
        if (before[i].status == 201) {
            EXPECT_EQ(after[i].status, 200);
            EXPECT_EQ(after[i].id, before[i].id);
        } else {
            EXPECT_TRUE(after[i].status == 201 || after[i].status == 200) << after[i].status;
        }
    }
    EXPECT_EQ(store->runCount(), 48);
    EXPECT_EQ(second.stop(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
