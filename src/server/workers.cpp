/*
 * Runs replay verification in child processes of the given executable, each spawned with
 * "--verify-worker" and its CPU budget and talked to over a pair of pipes with length-prefixed
 * messages. verify() takes a free worker under the mutex, queues up to queueLimit callers on the
 * condition variable, then talks to the worker outside the lock while its busy flag keeps it
 * exclusive. A worker whose exchange fails is reaped, its death classed as over budget or failed,
 * and a fresh one spawned in its slot. On the worker side, runVerifyWorker loops reading requests,
 * resets its CPU limit per replay and answers on a duplicate of its original stdout.
 */
#include "server/workers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace {

// Requests and answers: a decimal length, a newline, then that many bytes.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, char* data, size_t size) {
    while (size > 0) {
        ssize_t n = read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 is end of input and counts as failure, like an error.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool sendMessage(int fd, const std::string& bytes) {
    std::string head = std::to_string(bytes.size()) + "\n";
    return writeAll(fd, head.data(), head.size()) && writeAll(fd, bytes.data(), bytes.size());
}

bool receiveMessage(int fd, std::string& bytes, size_t limit) {
    std::string head;
    char c = 0;
    while (true) {
        if (!readAll(fd, &c, 1)) return false;
        if (c == '\n') break;
        // At most 13 digits are taken before the newline, so stoull cannot overflow; a non-digit
        // ends the read as a failure.
        if (c < '0' || c > '9' || head.size() > 12) return false;
        head += c;
    }
    // A bare newline has no length and is refused.
    if (head.empty()) return false;
    size_t size = std::stoull(head);
    if (size > limit) return false;
    bytes.assign(size, '\0');
    return readAll(fd, bytes.data(), size);
}

double cpuSecondsUsed() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time of this process, in seconds.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

// At least one worker is made even when the config asks for none or fewer.
WorkerPool::WorkerPool(const WorkerPoolConfig& config) : config_(config), workers_(std::max(1, config.workers)) {
    for (Worker& worker : workers_) {
        if (!spawn(worker) && startError_.empty())
            startError_ = "cannot start the verifier '" + config_.executable + "': " + std::strerror(errno);
    }
}

WorkerPool::~WorkerPool() {
    for (Worker& worker : workers_) retire(worker);
}

bool WorkerPool::ready(std::string& error) const {
    error = startError_;
    return startError_.empty();
}

bool WorkerPool::spawn(Worker& worker) {
    int in[2], out[2];
    // O_CLOEXEC keeps the parent's ends out of the child; the dup2 onto 0 and 1 gives the child
    // its own descriptors without that flag.
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The server blocks its stop signals in every thread; the worker takes the defaults.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The mask and default-signal settings apply only with these flags set.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string budget = std::to_string(config_.cpuSeconds);
    char* argv[] = {const_cast<char*>(config_.executable.c_str()), const_cast<char*>("--verify-worker"), budget.data(),
                    nullptr};
    pid_t pid = -1;
    int status = posix_spawn(&pid, config_.executable.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops the child's ends so that either side sees end of input once the other
    // closes.
    close(in[0]);
    close(out[1]);
    if (status != 0) {
        close(in[1]);
        close(out[0]);
        // posix_spawn returns its error instead of setting errno.
        errno = status;
        return false;
    }
    worker.pid = pid;
    worker.toWorker = in[1];
    worker.fromWorker = out[0];
    return true;
}

void WorkerPool::retire(Worker& worker) {
    // Closing the request pipe lets a worker blocked on its read see end of input; the kill and
    // waitpid then end and reap it so no zombie is left.
    if (worker.toWorker >= 0) close(worker.toWorker);
    if (worker.fromWorker >= 0) close(worker.fromWorker);
    if (worker.pid > 0) {
        kill(worker.pid, SIGKILL);
        while (waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    worker = Worker{};
}

VerifyAnswer WorkerPool::verify(const std::string& replayText) {
    VerifyAnswer answer;
    Worker* worker = nullptr;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto freeWorker = [&]() -> Worker* {
            for (Worker& w : workers_)
                if (!w.busy) return &w;
            return nullptr;
        };
        worker = freeWorker();
        if (worker == nullptr) {
            // Callers already waiting at queueLimit are turned away at once with Busy.
            if (waiting_ >= config_.queueLimit) {
                answer.status = VerifyStatus::Busy;
                return answer;
            }
            waiting_++;
            // The predicate also assigns worker, so the free slot is known once the wait returns.
            freed_.wait(lock, [&] { return (worker = freeWorker()) != nullptr; });
            waiting_--;
        }
        // Marking busy under the lock reserves the slot before the exchange runs unlocked.
        worker->busy = true;
        // A slot left without a process by an earlier failed spawn is started here on demand.
        if (worker->pid <= 0 && !spawn(*worker)) {
            worker->busy = false;
            // The slot is freed and a waiter woken to try it; the status stays Failed.
            freed_.notify_one();
            answer.outcome.error = "the verifier could not be started";
            return answer;
        }
    }
    std::string reply;
    bool talked = sendMessage(worker->toWorker, replayText) && receiveMessage(worker->fromWorker, reply, 1 << 16);
    if (talked) {
        answer.status = VerifyStatus::Done;
        answer.outcome = outcomeFromJson(reply);
    } else {
        // Killed by its CPU budget, or crashed: the run is refused and the worker replaced.
        int status = 0;
        close(worker->toWorker);
        close(worker->fromWorker);
        while (waitpid(worker->pid, &status, 0) < 0 && errno == EINTR) {
        }
        // SIGXCPU is sent at the soft CPU limit and SIGKILL at the hard one, so both read as over
        // budget; any other end reads as a failure.
        bool overBudget = WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL);
        *worker = Worker{};
        // Worker{} cleared busy; it is set again so the slot stays reserved until released below.
        worker->busy = true;
        answer.status = VerifyStatus::Done;
        answer.outcome.ok = false;
        answer.outcome.error = overBudget ? "the replay took more than the CPU budget to verify"
                                          : "the replay could not be verified (the verifier failed)";
        // If this spawn fails, pid stays -1 and the next caller to take the slot retries it.
        spawn(*worker);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        worker->busy = false;
    }
    freed_.notify_one();
    return answer;
}

int runVerifyWorker(int cpuSeconds) {
    // A write to a closed server pipe then fails and ends the loop with 1 instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);
    // A worker stopped by its CPU budget leaves no core file behind.
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::error_code error;
    std::filesystem::path scratch = std::filesystem::temp_directory_path(error);
    if (error) scratch = "/tmp";
    // Answers go to the server on a descriptor of their own: anything the game prints goes to
    // stderr rather than into the answers.
    int answers = dup(1);
    // The saved copy of stdout carries the answers; stdout itself now points at stderr.
    dup2(2, 1);
    RunLimits limits;
    std::string request;
    while (receiveMessage(0, request, size_t{64} << 20)) {
        // The budget counts from this replay's start: the soft limit sends SIGXCPU past it.
        rlimit cpu{};
        getrlimit(RLIMIT_CPU, &cpu);
        // With 12.7 s used and a 30 s budget the soft limit is 43, about 30.3 s from now; the
        // added 1 covers the truncated fraction.
        rlim_t soft = static_cast<rlim_t>(cpuSecondsUsed()) + 1 + static_cast<rlim_t>(cpuSeconds);
        // The soft limit may not exceed the hard one, so it is left unchanged when it would.
        if (cpu.rlim_max == RLIM_INFINITY || soft < cpu.rlim_max) cpu.rlim_cur = soft;
        setrlimit(RLIMIT_CPU, &cpu);
        RunOutcome outcome = playSubmittedRun(request, limits, scratch.string());
        if (!sendMessage(answers, outcomeToJson(outcome))) return 1;
    }
    return 0;
}
