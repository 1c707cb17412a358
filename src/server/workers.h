#pragma once
// The verification pool: worker processes (one per core by default), each playing one replay at
// a time through playSubmittedRun. Processes, not threads, because the game's state is global:
// one run per address space. A worker that overruns its CPU budget (RLIMIT_CPU) or dies is
// replaced and the run refused. Callers beyond the queue's limit are turned away at once.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/verify.h"

struct WorkerPoolConfig {
    std::string executable;  // a program that serves "--verify-worker" (fangorama-server)
    int workers = 2;
    int queueLimit = 64;  // callers waiting for a worker beyond which verify() answers busy
    int cpuSeconds = 30;  // CPU budget of one replay
};

enum class VerifyStatus { Done, Busy, Failed };

struct VerifyAnswer {
    VerifyStatus status = VerifyStatus::Failed;
    RunOutcome outcome;  // Done: the outcome (ok or refused); Failed: error holds why
};

class WorkerPool {
public:
    explicit WorkerPool(const WorkerPoolConfig& config);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // False with the reason when no worker could be started.
    bool ready(std::string& error) const;
    VerifyAnswer verify(const std::string& replayText);

private:
    struct Worker {
        int pid = -1;
        int toWorker = -1;
        int fromWorker = -1;
        bool busy = false;
    };
    bool spawn(Worker& worker);
    void retire(Worker& worker);

    WorkerPoolConfig config_;
    std::vector<Worker> workers_;
    std::mutex mutex_;
    std::condition_variable freed_;
    int waiting_ = 0;
    std::string startError_;
};

// The worker's side: reads requests on stdin, answers on stdout, until stdin closes.
int runVerifyWorker(int cpuSeconds);
