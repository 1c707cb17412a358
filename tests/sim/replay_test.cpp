#include <gtest/gtest.h>

#include "sim/replay.h"

namespace {

Replay sampleReplay() {
    Replay r;
    r.seed = -42;
    r.start = 1000;
    r.frames.push_back({1016, {{13, true}}});
    r.frames.push_back({1033, {{13, false}, {38, true}}});
    r.frames.push_back({1050, {}});
    r.frames.push_back({1066, {{-1, true}}});
    return r;
}

}  // namespace

TEST(Replay, RoundTripKeepsEverything) {
    Replay in = sampleReplay();
    Replay out;
    std::string error;
    ASSERT_TRUE(parseReplay(formatReplay(in), out, error)) << error;
    EXPECT_EQ(out.seed, -42);
    EXPECT_EQ(out.start, 1000);
    ASSERT_EQ(out.frames.size(), 4u);
    EXPECT_EQ(out.frames[1].time, 1033);
    ASSERT_EQ(out.frames[1].events.size(), 2u);
    EXPECT_EQ(out.frames[1].events[1].key, 38);
    EXPECT_TRUE(out.frames[1].events[1].down);
    EXPECT_FALSE(out.frames[1].events[0].down);
    EXPECT_EQ(out.frames[3].events[0].key, -1);
}

TEST(Replay, DamagedFilesAreRefusedWithAReason) {
    const std::string good = formatReplay(sampleReplay());
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    std::string flipped = good;
    flipped[flipped.find("1033")] = '2';
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find(" 1\n"), 3, " 9\n");
    const Case cases[] = {
        {"empty", "", "end"},
        {"not a replay", "hello\n", "not a replay"},
        {"truncated mid-line", good.substr(0, good.size() - 3), "truncated"},
        {"truncated before end", good.substr(0, good.find("end")), "no end line"},
        {"a changed digit", flipped, "checksum"},
        {"another version", otherVersion, "version 9"},
        {"text after the end", good + "f 1 13+\n", "after the end"},
        {"bad key", "FANGORAMA-REPLAY 1\nseed 1\nstart 0\nf 5 999+\nend 1 0\n", "bad key"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, r, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(r.frames.empty()) << c.what;
    }
}
