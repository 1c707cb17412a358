// Keyboard, clock, random numbers, strings, file streams and the embedded-file store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "scratch_dir.h"

// The fixture table of embedded files, defined elsewhere with C linkage; the Store tests add it
// and then look up its "hello.txt", whose bytes are "hello, store\n".
extern "C" const FgEmbeddedEntry fg_table_fixture[];

namespace {

// One scratch directory for every file test: the static builds it on the first call and each later
// call returns the same path.
std::string tempDir() {
    static ScratchDir dir("platform");  // removed at exit
    return dir.path;
}

// Reads the file back as raw bytes, bypassing the platform's readers, so the tests can check
// exactly what a Stream wrote; a file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(Keyboard, HitsCountPressesUntilRead) {
    // The keyboard state is global, so clear what earlier tests may have left pressed or counted.
    flushKeys();
    headlessKey(KeyUp, true);
    headlessKey(KeyUp, false);
    headlessKey(KeyUp, true);
    EXPECT_TRUE(keyDown(KeyUp));
    EXPECT_EQ(keyHit(KeyUp), 2);
    EXPECT_EQ(keyHit(KeyUp), 0);  // the read resets the count
    EXPECT_TRUE(keyDown(KeyUp));  // but not the held state
    headlessKey(KeyUp, false);
    EXPECT_FALSE(keyDown(KeyUp));
    EXPECT_EQ(keyHit(KeyUp), 0);  // a release is not a press
}

TEST(Keyboard, CountsAreKeptPerKey) {
    flushKeys();
    headlessKey(KeySpace, true);
    headlessKey(KeyEnter, true);
    EXPECT_EQ(keyHit(KeySpace), 1);
    EXPECT_TRUE(keyDown(KeyEnter));
    EXPECT_EQ(keyHit(KeyEnter), 1);
    flushKeys();
}

TEST(Keyboard, FlushForgetsHitsAndHeldKeys) {
    headlessKey(KeyLeft, true);
    headlessKey(KeyF11, true);
    flushKeys();
    EXPECT_FALSE(keyDown(KeyLeft));
    EXPECT_EQ(keyHit(KeyLeft), 0);
    EXPECT_EQ(keyHit(KeyF11), 0);
}

TEST(Keyboard, OutOfRangeCodesAreIgnored) {
    headlessKey(-1, true);
    // keyCodeCount is one past the last valid code, so this and -1 probe both ends of the range.
    headlessKey(keyCodeCount, true);
    EXPECT_FALSE(keyDown(-1));
    EXPECT_FALSE(keyDown(keyCodeCount));
    EXPECT_EQ(keyHit(keyCodeCount), 0);
}

TEST(Keyboard, CloseButtonStaysPressed) {
    headlessCloseWindow();
    EXPECT_TRUE(appTerminate());
    // Nothing in this test clears the close request afterwards.
    flushKeys();  // keys only: the close request is not a key
    EXPECT_TRUE(appTerminate());
}

TEST(Clock, HeadlessClockIsVirtual) {
    // The headless clock returns exactly the time set; no real time passes between the calls.
    headlessSetTime(1234);
    EXPECT_EQ(milliSecs(), 1234);
    headlessSetTime(1250);
    EXPECT_EQ(milliSecs(), 1250);
}

TEST(Random, StaysInRangeAndCoversIt) {
    seedRnd(7);
    int seen[7] = {};
    // 7000 draws over the seven values -3..3 average 1000 each, so more than 800 of each shows
    // both ends are reachable and the spread is not badly skewed.
    for (int i = 0; i < 7000; i++) {
        int v = rnd(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        // v + 3 maps -3..3 onto indices 0..6.
        seen[v + 3]++;
    }
    for (int count : seen) EXPECT_GT(count, 800);
    EXPECT_EQ(rnd(5, 5), 5);
    // The width of this range does not fit in an int; the call only has to return, and its value
    // is not checked.
    int wide = rnd(INT_MIN, INT_MAX);
    (void)wide;
}

TEST(Random, SameSeedSameNumbers) {
    seedRnd(42);
    std::vector<int> first;
    for (int i = 0; i < 100; i++) first.push_back(rnd(0, 1000000));
    seedRnd(42);
    for (int i = 0; i < 100; i++) EXPECT_EQ(rnd(0, 1000000), first[i]);
    seedRnd(43);
    int differences = 0;
    // With 1000001 possible values, chance matches between seeds are rare, so more than 90 of 100
    // differing still leaves room for a few.
    for (int i = 0; i < 100; i++) differences += rnd(0, 1000000) != first[i];
    EXPECT_GT(differences, 90);
}

TEST(Strings, StringToInt) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"123", 123},
        {"  \t42", 42},
        {"-17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {" - 5", 0},
        {"007", 7},
        {"3.9", 3},
        {"\r\n 55\r", 55},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    // The cases show leading blanks (tab, CR, LF) skipped, a sign taken only when digits follow it
    // at once, parsing stopping at the first non-digit, and overflow clamped to INT_MAX or
    // INT_MIN; the text is quoted so blank-only differences show in failures.
    for (const Case& c : cases) EXPECT_EQ(stringToInt(c.text), c.value) << "'" << c.text << "'";
}

TEST(Strings, FormattingAndCase) {
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-2500), "-2500");
    // INT_MIN has no positive counterpart in int, so formatting it cannot go through negation.
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
    EXPECT_EQ(upperCase("Fango 12x"), "FANGO 12X");
    EXPECT_EQ(lowerCase("SCHERMO Intero"), "schermo intero");
    EXPECT_TRUE(startsWith("squared.ttf", "squared"));
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_FALSE(startsWith("ab", "abc"));
}

TEST(Files, AppDirIsTheExecutablesDirectory) {
    char exe[4096];
    // readlink writes no terminating zero, hence room for one byte less and the zero set by hand.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::string dir(exe);
    // Cutting at the last slash leaves the directory without a trailing slash, the form appDir
    // returns.
    dir.resize(dir.find_last_of('/'));
    EXPECT_EQ(appDir(), dir);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The working directory is expected to be that same directory.
    EXPECT_EQ(std::string(cwd), dir);
}

TEST(Files, LinesAndIntsRoundTrip) {
    std::string path = tempDir() + "/roundtrip";
    Stream* out = writeFile(path);
    ASSERT_NE(out, nullptr);
    writeInt(out, 0x01020304);
    writeInt(out, -2);
    writeLine(out, "prima riga");
    writeLine(out, "");
    writeLine(out, "ultima");
    // Reading a write stream finds nothing and is no write error.
    EXPECT_TRUE(streamEof(out));
    // A write stream has nothing to read: the reads return their empty defaults.
    EXPECT_EQ(readInt(out), 0);
    EXPECT_EQ(readLine(out), "");
    EXPECT_TRUE(syncStream(out));
    EXPECT_EQ(streamSize(out), 8 + 12 + 2 + 8);
    EXPECT_TRUE(closeStream(out));

    std::string bytes = fileBytes(path);
    // Ints are stored little-endian: 0x01020304 as 04 03 02 01 and -2 as fe ff ff ff.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x04\x03\x02\x01\xfe\xff\xff\xff", 8));
    EXPECT_EQ(bytes.substr(8), "prima riga\r\n\r\nultima\r\n");

    Stream* in = readFile(path);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(streamSize(in), 30);
    EXPECT_EQ(readInt(in), 0x01020304);
    EXPECT_EQ(readInt(in), -2);
    EXPECT_EQ(readLine(in), "prima riga");
    EXPECT_EQ(readLine(in), "");
    // "ultima" is still unread, so the end is not reached yet.
    EXPECT_FALSE(streamEof(in));
    EXPECT_EQ(readLine(in), "ultima");
    // The end shows as soon as the last line is read, before any read fails.
    EXPECT_TRUE(streamEof(in));
    EXPECT_EQ(readLine(in), "");
    EXPECT_EQ(readInt(in), 0);
    EXPECT_TRUE(closeStream(in));
}

TEST(Files, ReadLineDropsEveryCarriageReturnAndTakesALastLineWithoutFeed) {
    std::string path = tempDir() + "/mixed";
    {
        std::ofstream f(path, std::ios::binary);
        // "a\rb\r\n" reads as "ab", every CR being dropped even mid-line; a bare LF ends "unix";
        // "last" has no line end and is still returned.
        f << "a\rb\r\nunix\nlast";
    }
    Stream* in = readFile(path);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(readLine(in), "ab");
    EXPECT_EQ(readLine(in), "unix");
    EXPECT_EQ(readLine(in), "last");
    EXPECT_TRUE(streamEof(in));
    closeStream(in);
}

TEST(Files, ShortIntReadKeepsTheBytesThereAre) {
    std::string path = tempDir() + "/short";
    {
        std::ofstream f(path, std::ios::binary);
        f << "\x05\x01";
    }
    Stream* in = readFile(path);
    ASSERT_NE(in, nullptr);
    // Only bytes 05 01 exist; they fill the low end little-endian and the missing high bytes stay
    // zero, giving 0x0105.
    EXPECT_EQ(readInt(in), 0x0105);
    closeStream(in);
}

TEST(Files, MissingFilesAndEmptyHandles) {
    EXPECT_EQ(readFile(tempDir() + "/does-not-exist"), nullptr);
    // The missing directory is not created, so the open fails.
    EXPECT_EQ(writeFile(tempDir() + "/no-such-dir/file"), nullptr);
    EXPECT_FALSE(closeStream(nullptr));
    EXPECT_FALSE(syncStream(nullptr));
    EXPECT_EQ(readInt(nullptr), 0);
    EXPECT_EQ(readLine(nullptr), "");
    EXPECT_TRUE(streamEof(nullptr));
    writeInt(nullptr, 1);
    writeLine(nullptr, "x");
}

TEST(Files, WriteErrorsAreReported) {
    // /dev/full accepts the open and fails every write with ENOSPC.
    Stream* out = writeFile("/dev/full");
    if (!out) GTEST_SKIP() << "no /dev/full here";
    writeLine(out, std::string(100000, 'x'));
    // The failed write surfaces at sync, with fileError set to the system's text for ENOSPC;
    // closing then reports the same failure.
    EXPECT_FALSE(syncStream(out));
    EXPECT_EQ(fileError(), std::strerror(ENOSPC));
    EXPECT_FALSE(closeStream(out));
    EXPECT_EQ(fileError(), std::strerror(ENOSPC));

    Stream* small = writeFile("/dev/full");
    writeInt(small, 7);  // stays in the buffer: the failure shows at close, with its reason
    // This failed rename sets fileError to its own reason first, so the check after close shows
    // the reason is replaced by ENOSPC rather than kept.
    EXPECT_FALSE(renameFile("/nonexistent/a", "/nonexistent/b"));  // a stale reason before
    EXPECT_FALSE(closeStream(small));
    EXPECT_EQ(fileError(), std::strerror(ENOSPC));
}

TEST(Files, RenameReplacesAndDeleteRemoves) {
    std::string a = tempDir() + "/a", b = tempDir() + "/b";
    Stream* s = writeFile(a);
    writeLine(s, "new");
    closeStream(s);
    s = writeFile(b);
    writeLine(s, "old");
    closeStream(s);
    // The rename replaces the existing b, which now holds "new".
    EXPECT_TRUE(renameFile(a, b));
    EXPECT_EQ(fileBytes(b), "new\r\n");
    EXPECT_FALSE(renameFile(a, b));  // the source is gone
    EXPECT_TRUE(deleteFile(b));
    // b was removed above, so a second delete fails.
    EXPECT_FALSE(deleteFile(b));
}

TEST(Files, SetAppDirNormalisesAndMovesTheWorkingDirectory) {
    std::string original = appDir();
    setAppDir(tempDir() + "/");
    // The trailing slash is dropped: appDir equals the path without it.
    EXPECT_EQ(appDir(), tempDir());
    // A relative path lands in the new directory, since setAppDir also moves the working
    // directory.
    Stream* s = writeFile("relative.txt");
    ASSERT_NE(s, nullptr);
    closeStream(s);
    EXPECT_TRUE(deleteFile(tempDir() + "/relative.txt"));
    // Put back so later tests see the executable's directory again.
    setAppDir(original);
    EXPECT_EQ(appDir(), original);
}

TEST(Store, FixtureTableAndLookups) {
    embeddedAddTable(fg_table_fixture);
    const EmbeddedFile* hello = embeddedFind("hello.txt");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hello->data), hello->length), "hello, store\n");
    // 13 is the byte length of "hello, store\n".
    EXPECT_EQ(embeddedLength("hello.txt"), 13);
    EXPECT_EQ(embeddedFind("Hello.txt"), nullptr);  // names are exact
    EXPECT_EQ(embeddedFind("fixtures/hello.txt"), nullptr);
    EXPECT_EQ(embeddedLength("missing.png"), 0);
    auto names = embeddedNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "hello.txt"), names.end());
}

TEST(Store, HideAndRestore) {
    embeddedAddTable(fg_table_fixture);
    static const unsigned char extra[] = {1, 2, 3};
    // The store entry points into this static array, which lasts the whole run.
    embeddedAdd("extra.bin", extra, 3);
    embeddedHide("hello.txt");
    embeddedHide("extra.bin");
    EXPECT_EQ(embeddedFind("hello.txt"), nullptr);
    EXPECT_EQ(embeddedLength("extra.bin"), 0);
    auto names = embeddedNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), "hello.txt"), names.end());
    // Restoring brings back hidden entries from the table and from embeddedAdd alike.
    embeddedRestoreAll();
    EXPECT_EQ(embeddedLength("hello.txt"), 13);
    ASSERT_NE(embeddedFind("extra.bin"), nullptr);
    // The found entry points at the caller's own array, not at a copy.
    EXPECT_EQ(embeddedFind("extra.bin")->data, extra);
}

// The window at start: the canvas size when it fits the screen's free area with a frame of 16 x 48
// pixels, else the largest size of its shape that does.
TEST(Window, FitsTheScreensFreeArea) {
    struct Case {
        int areaWidth, areaHeight;
        int width, height;
    } cases[] = {
        {1920, 1040, 1366, 768},                           // a 1080p screen with a panel
        {1382, 816, 1366, 768},                            // just fits
        {1366, 728, 1209, 680},                            // a 1366 x 768 laptop with a 40-pixel panel
        {1280, 680, 1124, 632},  {1280, 720, 1195, 672},   // a 1280 x 720 screen, no panel
        {1024, 560, 910, 512},   {1200, 2000, 1184, 665},  // a tall screen: the width sets the scale
        {10, 10, 1366, 768},                               // nonsense: the canvas size
    };
    for (const Case& c : cases) {
        // For the 1366 x 728 area, the room left after the 16 x 48 frame is 1350 x 680; the scale
        // is min(1350/1366, 680/768) = 0.885, giving 1209 x 680 after rounding down.
        WindowSize size = fitWindow(canvasWidth, canvasHeight, c.areaWidth, c.areaHeight);
        EXPECT_EQ(size.width, c.width) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(size.height, c.height) << c.areaWidth << "x" << c.areaHeight;
    }
}

// Once the window shows with its real borders: moved (or shrunk) so that the whole frame lies on
// the free area, centred; left alone when it already does or when not even the borders fit.
TEST(Window, KeepsItsFrameOnTheFreeArea) {
    struct Case {
        const char* what;
        WindowPlace window;
        WindowBorders borders;
        WindowPlace area, expected;
    } cases[] = {
        {"inside", {42, 48, 1195, 672}, {0, 0, 0, 0}, {0, 0, 1280, 720}, {42, 48, 1195, 672}},
        {"frame placed where the picture was asked",
         {43, 68, 1195, 672},
         {20, 1, 5, 1},
         {0, 0, 1280, 720},
         {42, 31, 1195, 672}},
        {"borders taller than allowed for", {0, 30, 1366, 768}, {30, 8, 8, 8}, {0, 0, 1366, 728}, {69, 30, 1227, 690}},
        {"above a panel at the top", {100, 10, 800, 450}, {20, 1, 5, 1}, {0, 32, 1280, 688}, {240, 158, 800, 450}},
        {"no room even for the borders", {0, 0, 1366, 768}, {20, 1, 5, 1}, {0, 0, 10, 10}, {0, 0, 1366, 768}},
    };
    for (const Case& c : cases) {
        // As the cases bear out, the four border values are above, left, below and right. For
        // "above a panel": the frame is 802 x 475, centred in the 1280 x 688 area at y 32, so its
        // corner is (239, 32 + 106) and the picture, inside the borders, starts at (240, 158).
        WindowPlace place = keepFrameInside(c.window, c.borders, c.area, canvasWidth, canvasHeight);
        EXPECT_EQ(place.x, c.expected.x) << c.what;
        EXPECT_EQ(place.y, c.expected.y) << c.what;
        EXPECT_EQ(place.width, c.expected.width) << c.what;
        EXPECT_EQ(place.height, c.expected.height) << c.what;
    }
}
