#pragma once
// Runs waiting to be sent to the leaderboard: a small folder "outbox" beside the record, one
// replay file per run, named outbox/<unix seconds>-<NAME>.replay (spaces in the name as '_'),
// so the name goes with the run and the oldest sorts first. A run leaves when the server has
// answered for it (taken or refused); a run the server was not reached for waits for a later
// start. The folder keeps at most outboxMost runs: the oldest is let go for a new one.
#include <string>
#include <vector>

constexpr size_t outboxMost = 20;
constexpr long long outboxRunMostBytes = 8 << 20;  // a larger file is no run this game recorded

struct OutboxRun {
    std::string path;
    std::string name;  // as it is sent: spaces back in
};

std::string outboxFolder(const std::string& dir);
// Moves the finished replay at replayPath into dir's outbox under name. The run's entry, or an
// empty path with the reason in why when it could not be kept.
OutboxRun putInOutbox(const std::string& dir, const std::string& replayPath, const std::string& name,
                      long long unixSeconds, std::string& why);
// The runs waiting, oldest first (names that are not the outbox's own are left alone).
std::vector<OutboxRun> outboxRuns(const std::string& dir);
// The file's bytes; false with the reason in why (missing, unreadable, too large).
bool readOutboxRun(const OutboxRun& run, std::string& bytes, std::string& why);
void removeFromOutbox(const OutboxRun& run);
