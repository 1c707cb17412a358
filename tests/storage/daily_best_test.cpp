// Today's best of the day's run: the file's text both ways, damaged files, another day's best,
// and a save that never lowers a higher best of the same day.
#include "storage/daily_best.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test gets its own fresh folder under /tmp, made by mkdtemp and removed with everything in
// it afterwards, so no daily file carries over between tests.
class DailyBestFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The pattern has to be a writable array, because mkdtemp replaces the trailing XXXXXX in
        // place.
        char pattern[] = "/tmp/fangorama_daily_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode lets the bytes reach the file unchanged. The temporary stream closes, and so
    // flushes, before the next statement runs.
    void put(const std::string& bytes) const { std::ofstream(dir + "/daily", std::ios::binary) << bytes; }
    std::string dir;
};

const CivilDate today{2026, 12, 18};
const CivilDate yesterday{2026, 12, 17};

}  // namespace

TEST(DailyBestText, ReadsWhatItWritesAndRefusesDamage) {
    DailyBest parsed;
    std::string why;
    ASSERT_TRUE(parseDailyBest(formatDailyBest({today, 4321}), parsed, why)) << why;
    EXPECT_EQ(parsed.best, 4321);
    EXPECT_EQ(parsed.date.day, 18);
    // CR LF lines, blank lines and unknown keys are fine.
    EXPECT_TRUE(parseDailyBest("date=2026-12-18\r\n\nbest=7\nlater=1\n", parsed, why)) << why;
    struct Case {
        const char* text;
        const char* why;
    } damaged[] = {
        {"", "no date"},
        {"best=5\n", "no date"},
        {"date=2026-12-18\n", "no best"},
        {"date=2026-02-30\nbest=5\n", "a bad date '2026-02-30'"},
        {"date=2026-12-18\nbest=-5\n", "a bad best '-5'"},
        {"date=2026-12-18\nbest=5x\n", "a bad best '5x'"},
        {"date=2026-12-18\nbest=99999999999\n", "a bad best '99999999999'"},
        {"date=2026-12-18\nbest=\n", "a bad best ''"},
    };
    for (const Case& c : damaged) {
        // Each case starts from yesterday's 99, so the check below can see whether a failed parse
        // wrote into the value.
        DailyBest kept{yesterday, 99};
        // Clearing the reason first means a reason left by an earlier case cannot pass for this
        // one.
        why.clear();
        EXPECT_FALSE(parseDailyBest(c.text, kept, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
        EXPECT_EQ(kept.best, 99) << "a damaged text leaves the value alone";
    }
}

TEST_F(DailyBestFile, KeepsTodaysHighestAndForgetsOtherDays) {
    EXPECT_EQ(loadDailyBest(dir, today), 0) << "no file yet";
    ASSERT_TRUE(saveDailyBest(dir, {today, 500}));
    EXPECT_EQ(loadDailyBest(dir, today), 500);
    // The save of a lower score still reports success, yet the stored best stays at 500.
    ASSERT_TRUE(saveDailyBest(dir, {today, 300}));  // another copy's lower score
    EXPECT_EQ(loadDailyBest(dir, today), 500) << "a lower score of the same day never replaces the best";
    ASSERT_TRUE(saveDailyBest(dir, {today, 800}));
    EXPECT_EQ(loadDailyBest(dir, today), 800);
    // The file still holds the 18th's 800, but asking for the 19th gives 0.
    EXPECT_EQ(loadDailyBest(dir, {2026, 12, 19}), 0) << "yesterday's best is none today";
    ASSERT_TRUE(saveDailyBest(dir, {{2026, 12, 19}, 10}));
    EXPECT_EQ(loadDailyBest(dir, {2026, 12, 19}), 10) << "a new day starts from its own first score";
}

TEST_F(DailyBestFile, ADamagedFileCountsAsNoneAndIsReplaced) {
    for (const std::string& bytes :
         {std::string("garbage"), std::string(4096, 'x'), std::string("date=2026-12-18\nbest=1e9\n")}) {
        put(bytes);
        // Stderr is captured to check that the damage is reported on exactly one line.
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadDailyBest(dir, today), 0);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The save replaces the damaged file. It is then removed, so the next case starts without
        // a file.
        ASSERT_TRUE(saveDailyBest(dir, {today, 12}));
        EXPECT_EQ(loadDailyBest(dir, today), 12);
        std::filesystem::remove(dir + "/daily");
    }
    EXPECT_EQ(loadDailyBest(dir, yesterday), 0);
}
