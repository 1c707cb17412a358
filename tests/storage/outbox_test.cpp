// The outbox of runs waiting for the leaderboard: a run moved in keeps its name (spaces too),
// the oldest come first, names not the outbox's own are left alone, and the folder never holds
// more than outboxMost runs (the oldest let go for a new one).
#include "storage/outbox.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Outbox : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fangorama_outbox_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A finished run beside the record, as the game leaves it.
    std::string finishedRun(const std::string& text) const {
        std::ofstream(dir + "/last-run.replay", std::ios::binary) << text;
        return dir + "/last-run.replay";
    }
    std::string dir;
};

}  // namespace

TEST_F(Outbox, KeepsRunsInOrderUnderTheirNames) {
    std::string why;
    OutboxRun later = putInOutbox(dir, finishedRun("second"), "RORO RU", 1766000100, why);
    ASSERT_FALSE(later.path.empty()) << why;
    OutboxRun first = putInOutbox(dir, finishedRun("first"), "A", 999, why);
    ASSERT_FALSE(first.path.empty()) << why;
    EXPECT_FALSE(std::filesystem::exists(dir + "/last-run.replay"));
    // Names the outbox did not write are passed over.
    for (const char* odd : {"notes.txt", "x-NAME.replay", "12-.replay", "12-lower.replay", ".12-A.replay-tmp"})
        std::ofstream(outboxFolder(dir) + "/" + odd) << "x";

    std::vector<OutboxRun> runs = outboxRuns(dir);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].name, "A");
    EXPECT_EQ(runs[1].name, "RORO RU");
    std::string bytes;
    ASSERT_TRUE(readOutboxRun(runs[1], bytes, why)) << why;
    EXPECT_EQ(bytes, "second");

    removeFromOutbox(runs[0]);
    runs = outboxRuns(dir);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "RORO RU");
}

TEST_F(Outbox, HoldsAtMostItsShareAndLetsTheOldestGo) {
    std::string why;
    for (int i = 0; i < static_cast<int>(outboxMost) + 3; i++)
        ASSERT_FALSE(
            putInOutbox(dir, finishedRun(std::to_string(i)), "P" + std::to_string(i), 1000 + i, why).path.empty())
            << why;
    std::vector<OutboxRun> runs = outboxRuns(dir);
    ASSERT_EQ(runs.size(), outboxMost);
    EXPECT_EQ(runs.front().name, "P3");
    EXPECT_EQ(runs.back().name, "P" + std::to_string(outboxMost + 2));
}

TEST_F(Outbox, AMissingRunIsAReasonNotACrash) {
    std::string why;
    EXPECT_TRUE(putInOutbox(dir, dir + "/none.replay", "A", 1, why).path.empty());
    EXPECT_FALSE(why.empty());
    std::string bytes;
    EXPECT_FALSE(readOutboxRun({dir + "/outbox/1-A.replay", "A"}, bytes, why));
    EXPECT_FALSE(why.empty());
}
