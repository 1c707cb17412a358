#pragma once
// What the load bench and the SIGKILL test share: the built fangorama-server started as a process
// of its own on a free port, distinct replays to send it (the title's demos cut at different
// lengths, each a whole replay with its own checksum), and clients that send them from several
// threads and keep every answer.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/codec.h"
#include "sim/replay.h"

extern char** environ;

// The server as a child process; SIGTERM and a wait when it goes out of scope.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { stop(SIGTERM); }

    // Starts executable with args plus --port 0, its stderr into logPath; false with the reason
    // when it did not report its port within 20 s.
    bool start(const std::string& executable, std::vector<std::string> args, const std::string& logPath,
               std::string& error) {
        args.insert(args.begin(), executable);
        args.push_back("--port");
        args.push_back("0");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int status = posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (status != 0) {
            pid_ = -1;
            error = "cannot start " + executable;
            return false;
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream log(logPath);
            for (std::string line; std::getline(log, line);) {
                nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
                if (j.is_object() && j.value("event", "") == "listening") {
                    port_ = j.value("port", 0);
                    return true;
                }
            }
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                error = "the server ended at start: see " + logPath;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        error = "the server did not report its port: see " + logPath;
        return false;
    }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // Sends signal and waits for the process; its exit status (-1 when none ran).
    int stop(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// count distinct replays: the two demos in turn, cut after passes, passes - step, passes - 2 step...
// passes (at most 3600, a minute) sets how long the runs are.
inline std::vector<std::string> replayVariants(const std::string& demoFolder, int count, int passes, int step,
                                               std::string& error) {
    std::vector<Replay> demos;
    for (const char* name : {"demo3.replay", "demo8.replay"}) {
        std::ifstream in(demoFolder + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Replay replay;
        if (!in || !parseReplay(text.str(), replay, error)) {
            error = std::string(name) + ": " + error;
            return {};
        }
        demos.push_back(replay);
    }
    std::vector<std::string> out;
    for (int i = 0; i < count; i++) {
        Replay cut = demos[i % demos.size()];
        int length = passes - step * (i / static_cast<int>(demos.size()));
        if (length < 60 || length > static_cast<int>(cut.frames.size())) {
            error = "not enough distinct replays of that length";
            return {};
        }
        cut.frames.resize(length);
        out.push_back(formatReplay(cut));
    }
    return out;
}

// One submission's answer, as the client saw it (status 0: no answer, the connection failed).
struct Submitted {
    int status = 0;
    long long id = 0;
    int frames = 0;
    std::string sha256;
    double ms = 0;
};

// Sends every replay once, from clients threads taking them in turn; answers in the replays'
// order. onAccepted hears the count of runs answered 201 so far, after each.
inline std::vector<Submitted> submitAll(int port, const std::vector<std::string>& replays, int clients,
                                        const std::function<void(int accepted)>& onAccepted = nullptr) {
    std::vector<Submitted> answers(replays.size());
    std::atomic<size_t> next{0};
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; c++) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(300, 0);
            client.set_connection_timeout(5, 0);
            for (size_t i; (i = next++) < replays.size();) {
                Submitted& a = answers[i];
                a.sha256 = sha256Hex(replays[i]);
                std::string path = "/api/runs?name=load-" + std::to_string(i) + "&system=linux";
                auto start = std::chrono::steady_clock::now();
                auto res = client.Post(path.c_str(), replays[i], "text/plain");
                a.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                if (!res) continue;
                a.status = res->status;
                nlohmann::json body = nlohmann::json::parse(res->body, nullptr, false);
                if (body.is_object() && body.contains("id")) {
                    a.id = body.value("id", 0LL);
                    a.frames = body.value("frames", 0);
                }
                if (a.status == 201 && onAccepted) onAccepted(++accepted);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    return answers;
}
