#pragma once
// The leaderboard's HTTP service: the routes, the limits on what a stranger sends, the request
// log. The storage and the verification pool are given to it.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/store.h"
#include "server/workers.h"

struct BoardConfig {
    std::string listen = "127.0.0.1";
    int port = 8080;              // 0: any free port (tests)
    size_t maxBody = 4 << 20;     // bytes on the wire
    size_t maxReplay = 16 << 20;  // bytes once decompressed
    int threads = 32;
    int jobTakers = 2;      // with a store that shares jobs: threads taking them (one per worker)
    int waitingLimit = 64;  // with a store that shares jobs: requests waiting on them before 503
    // Token buckets per client address: a rate per second and a burst.
    double submitRate = 0.5, submitBurst = 20;
    double readRate = 50, readBurst = 200;
    std::vector<std::string> corsOrigins;  // origins allowed to call the API from a page
    std::string adminToken;                // empty: nothing can be removed
    bool logRequests = true;
    std::string gameLink = "/play/";  // the browser build, for the page's "watch" links
    // Unix seconds now; tests set their own day.
    std::function<long long()> clock;
};

class BoardServer {
public:
    BoardServer(const BoardConfig& config, RunStore& store, WorkerPool& pool);
    ~BoardServer();
    // Binds the address; false with the reason. The port actually bound is port().
    bool bind(std::string& error);
    int port() const;
    // Serves until stop(); requests in flight are finished first.
    void serve();
    // Safe at any moment and from any thread: before serve() (which then returns at once),
    // while it starts, or after it ended.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
