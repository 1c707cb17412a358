/*
 * Checks the replay text form and the readers and writers built on it. formatReplay and
 * parseReplay must round-trip a Replay exactly, and damaged text or files are refused with a
 * one-line reason and an empty frame list. ReplayWriter streams a recording into a temporary that
 * takes the target's name only at closeReplayWriter, and abandonReplayWriter leaves the old file.
 * The streaming ReplayReader, opened with openReplay and stepped with nextReplayFrame, can be told
 * to accept a file whose last line was cut.
 */
#include "sim/replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_dir.h"

namespace {

// The sample covers a negative seed, a frame with two events, a frame with none and the key -1, so
// the round trip checks the sign, the event order and empty event lists.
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
    // Key -1 comes back as -1 rather than being dropped or refused.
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
    // The first "1033" becomes "2033", a single changed digit that only the end line's checksum
    // can catch.
    flipped[flipped.find("1033")] = '2';
    std::string otherVersion = good;
    // The first " 1\n" in the text is the header's version number, so the header now claims
    // version 9.
    otherVersion.replace(otherVersion.find(" 1\n"), 3, " 9\n");
    // Each reason is a piece of text the error must contain, not the whole message.
    const Case cases[] = {
        {"empty", "", "empty file"},
        {"not a replay", "hello\n", "not a replay"},
        {"truncated mid-line", good.substr(0, good.size() - 3), "truncated"},
        {"truncated before end", good.substr(0, good.find("end")), "no end line"},
        {"a changed digit", flipped, "checksum"},
        {"another version", otherVersion, "version 9"},
        {"text after the end", good + "f 1 13+\n", "after the end"},
        {"bad key", "FANGORAMA-REPLAY 1\nseed 1\nstart 0\nf 5 999+\nend 1 0\n", "bad key"},
        {"no seed nor start", "FANGORAMA-REPLAY 1\nend 0 128974184\n", "no seed line"},
        {"no start", "FANGORAMA-REPLAY 1\nseed 1\nf 5\nend 1 0\n", "no start line"},
        {"a NUL inside a number", "FANGORAMA-REPLAY 1\nseed 1" + std::string(1, '\0') + "7\nstart 0\n", "NUL"},
        {"a number with a sign only", "FANGORAMA-REPLAY 1\nseed -\n", "bad seed"},
        {"a first line far too long", std::string(100000, 'A') + "\n", "not a replay"},
        {"a frame line far too long", good.substr(0, good.find("f ")) + "f 1" + std::string(maxReplayLine, ' ') + "\n",
         "too long"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, r, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refused parse must leave no frames in r, so a caller never sees a partly read replay.
        EXPECT_TRUE(r.frames.empty()) << c.what;
    }
}

// A replay on disk: damaged files are refused with the file's name and a reason, without first
// reading them whole (a huge first line is refused after its first bytes).
TEST(Replay, FilesAreCheckedAsTheyAreRead) {
    ScratchDir scratch("replay-files");
    const std::filesystem::path dir = scratch.path;
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string good = formatReplay(sampleReplay());
    Replay r;
    std::string error;
    EXPECT_TRUE(loadReplay(write("good.replay", good), r, error)) << error;
    EXPECT_EQ(r.frames.size(), 4u);

    // The file is created empty through write, then filled with one newline-free line.
    std::string huge = write("huge.replay", "");
    {
        std::ofstream out(huge, std::ios::binary);
        std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; i++) out << block;  // a 64 MiB first line
        out << "\n";
    }
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"a directory", dir.string(), "is a directory"},
        {"missing", (dir / "none.replay").string(), "cannot open"},
        {"empty", write("empty.replay", ""), "empty file"},
        {"a huge first line", huge, "not a replay"},
        {"truncated", write("cut.replay", good.substr(0, good.size() - 5)), "truncated"},
        {"text after the end", write("tail.replay", good + "x"), "after the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(loadReplay(c.path, r, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Errors must stay on a single line, whichever file or reason they report.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(r.frames.empty());
    }
}

// The game's record, written as it goes: the same bytes as saveReplay, and nothing under the
// name until the close; a recording that never began leaves the old file and no temporary.
TEST(Replay, WrittenAsItGoesIsTheSameFile) {
    ScratchDir scratch("replay-writer");
    const std::filesystem::path dir = scratch.path;
    const std::string path = (dir / "run.replay").string();
    auto readAll = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
    };
    // The target starts out holding "old", so the test can see that it stays untouched until the
    // close.
    std::ofstream(path) << "old";
    const Replay sample = sampleReplay();
    std::string error;

    ReplayWriter writer;
    ASSERT_TRUE(openReplayWriter(writer, path, error)) << error;
    writeReplayHeader(writer, sample.seed, sample.start);
    for (const ReplayFrame& f : sample.frames) writeReplayFrame(writer, f);
    EXPECT_EQ(readAll(path), "old");
    // While the writer is open, the directory holds the target and exactly one temporary.
    EXPECT_EQ(entries(), 2) << "the record and its temporary";
    ASSERT_TRUE(closeReplayWriter(writer, error)) << error;
    EXPECT_EQ(readAll(path), formatReplay(sample));
    // After the close the temporary has replaced the target, so only one entry is left.
    EXPECT_EQ(entries(), 1);

    std::ofstream(path) << "old";
    ASSERT_TRUE(openReplayWriter(writer, path, error)) << error;
    writeReplayHeader(writer, sample.seed, sample.start);
    // Abandoning after the header keeps "old" in place and removes the temporary, so the count
    // drops back to 1.
    abandonReplayWriter(writer);
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(entries(), 1);

    // The parent folder does not exist, so opening fails at once with "cannot write".
    EXPECT_FALSE(openReplayWriter(writer, (dir / "no-such-folder" / "run.replay").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// A recording cut short by a crash: the frames written reach the file as the game goes (within
// half a second of its clock), and a reader that accepts a cut file plays them to the last whole
// one; the whole-file reader still refuses it.
TEST(Replay, ACutRecordingIsReadToItsLastWholeFrame) {
    ScratchDir scratch("replay-cut");
    const std::filesystem::path dir = scratch.path;
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(openReplayWriter(writer, (dir / "run.replay").string(), error)) << error;
    writeReplayHeader(writer, 7, 1000);
    // 100 frames, 17 ms apart, from 1000 up to 2683; key 13 alternates between down and up.
    for (int i = 0; i < 100; i++) writeReplayFrame(writer, {1000 + 17 * i, {{13, i % 2 == 0}}});
    std::filesystem::path temporary;
    // The writer is still open and nothing else was created, so the single entry in the directory
    // is the temporary.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) temporary = entry.path();
    std::ifstream in(temporary, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    int lines = 0;
    // Frame lines are counted by "\nf ", which skips the header lines before them.
    for (size_t at = written.find("\nf "); at != std::string::npos; at = written.find("\nf ", at + 1)) lines++;
    // At 17 ms a pass, 30 passes is about half a second; fewer may be on disk yet.
    EXPECT_GE(lines, 100 - 30) << "at most half a second (30 passes) waits in memory";
    abandonReplayWriter(writer);

    const std::string cut = (dir / "cut.replay").string();
    // "f 2700 1" has no newline, so it is a frame line cut in the middle, 17 ms after the last
    // whole frame.
    std::ofstream(cut, std::ios::binary) << written << "f 2700 1";  // the crash cut the last line
    ReplayReader reader;
    int seed = 0, start = 0;
    ASSERT_TRUE(openReplay(cut, reader, seed, start, error)) << error;
    // Set after openReplay and before any frame is read; nextReplayFrame then ends at the last
    // whole line and sets reader.cut, rather than failing.
    reader.acceptCut = true;
    ReplayFrame frame;
    ReplayStep step;
    int frames = 0;
    while ((step = nextReplayFrame(reader, frame, error)) == ReplayStep::Frame) frames++;
    EXPECT_EQ(step, ReplayStep::End) << error;
    EXPECT_TRUE(reader.cut);
    // Every whole frame line is read back and the cut one is dropped.
    EXPECT_EQ(frames, lines);
    EXPECT_EQ(seed, 7);
    closeReplay(reader);
    Replay whole;
    // loadReplay has no such allowance and reports the same file as truncated.
    EXPECT_FALSE(loadReplay(cut, whole, error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}
