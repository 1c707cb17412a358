// The high-score files: the 8-byte settings file, its validity rules, the legacy text file, the
// once-a-second save and the crash-safe write.
#include "storage/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "run/state.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes words(int word0, int word1) {
    Bytes bytes;
    for (int word : {word0, word1}) {
        uint32_t v = static_cast<uint32_t>(word);
        for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return bytes;
}

Bytes record(int value) { return words(value ^ hiScoreMask1, value ^ hiScoreMask2); }

class Storage : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fangorama_storage_XXXXXX";
        dir = mkdtemp(pattern);
        setAppDir(dir);
        // The player's own folder, where a record goes when the settings file is unusable.
        setenv("XDG_DATA_HOME", (dir + "/xdg").c_str(), 1);
        userSettings = dir + "/xdg/fangorama/settings";
        headlessSetTime(10000);
        hiScore = savedHiScore = nextSaveTime = 0;
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // One frame pass 16 ms after now (moved on); its wall time in milliseconds.
    static double timedPass(int& now) {
        now = clockAdd(now, 16);
        headlessSetTime(now);
        auto begin = std::chrono::steady_clock::now();
        framePass();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }

    void put(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void putText(const std::string& name, const std::string& text) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    Bytes get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return fs::exists(path(name)); }
    // Temporary files left in the folder (none once a save has ended, whatever its outcome).
    int leftovers() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind(".settings-", 0) == 0) count++;
        return count;
    }

    // What the next start would read.
    int readBack() {
        int keepHi = hiScore, keepSaved = savedHiScore, keepNext = nextSaveTime;
        loadHiScore();
        int value = hiScore;
        hiScore = keepHi;
        savedHiScore = keepSaved;
        nextSaveTime = keepNext;
        return value;
    }

    std::string dir;
    std::string userSettings;
};

// A file size limit makes every write past it fail, as on a full disk (root included).
struct FullDisk {
    rlimit saved;
    FullDisk() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tiny = saved;
        tiny.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved); }
};

TEST_F(Storage, SaveIsReadBackAtTheNextStart) {
    hiScore = 4321;
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 4321);
    EXPECT_EQ(get("settings"), record(4321));
    EXPECT_EQ(leftovers(), 0);

    hiScore = savedHiScore = 0;
    loadHiScore();
    EXPECT_EQ(hiScore, 4321);
    EXPECT_EQ(savedHiScore, 4321);
}

TEST_F(Storage, DamagedSettingsFilesAreIgnored) {
    std::vector<std::pair<std::string, Bytes>> damaged;
    Bytes good = record(123456);
    for (int bit = 0; bit < 64; bit++) {
        Bytes flipped = good;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        damaged.push_back({"bit " + std::to_string(bit) + " flipped", flipped});
    }
    Bytes nine = good;
    nine.push_back(0);
    damaged.push_back({"9 bytes", nine});
    damaged.push_back({"7 bytes", Bytes(good.begin(), good.end() - 1)});
    damaged.push_back({"empty", Bytes{}});
    damaged.push_back({"negative value", record(-5)});
    damaged.push_back({"all zero", Bytes(8, 0)});

    // A damaged settings file does not fall back to the legacy file.
    putText("hiscore.txt", "999\r\n");
    put("settings", good);
    loadHiScore();
    ASSERT_EQ(hiScore, 123456);
    for (const auto& [what, bytes] : damaged) {
        put("settings", bytes);
        hiScore = savedHiScore = 77;
        loadHiScore();
        EXPECT_EQ(hiScore, 0) << what;
        EXPECT_EQ(savedHiScore, 0) << what;
    }
}

TEST_F(Storage, LegacyFileIsReadOnceAndCarriedOver) {
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"12345\r\nsecond line 999\r\n", 12345}, {"  777", 777}, {"-42\n", 0}, {"letters\n", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        fs::remove(path("settings"));
        putText("hiscore.txt", c.text);
        loadHiScore();
        EXPECT_EQ(hiScore, c.expected) << c.text;
        EXPECT_EQ(savedHiScore, c.expected) << c.text;
        if (c.expected > 0) {
            EXPECT_EQ(get("settings"), record(c.expected)) << c.text;
            EXPECT_EQ(nextSaveTime, 10000 + 1000);
        } else {
            EXPECT_FALSE(exists("settings")) << c.text;
        }
        EXPECT_TRUE(exists("hiscore.txt"));  // never written or deleted
    }
}

TEST_F(Storage, NoRecordNoFile) {
    saveHiScore(true);
    saveHiScore(false);
    EXPECT_FALSE(exists("settings"));

    hiScore = savedHiScore = 300;  // nothing new since the last write
    saveHiScore(true);
    EXPECT_FALSE(exists("settings"));
}

TEST_F(Storage, UnforcedSavesAtMostOnceASecondForcedAtOnce) {
    hiScore = 100;
    saveHiScore(false);
    EXPECT_EQ(readBack(), 100);

    hiScore = 200;
    headlessSetTime(10999);
    saveHiScore(false);
    EXPECT_EQ(readBack(), 100);
    EXPECT_EQ(savedHiScore, 100);
    headlessSetTime(11000);
    saveHiScore(false);
    EXPECT_EQ(readBack(), 200);

    // Quitting right after beating the record writes it within the same second.
    hiScore = 300;
    headlessSetTime(11001);
    saveHiScore(false);
    EXPECT_EQ(readBack(), 200);
    quitSequence();
    EXPECT_EQ(readBack(), 300);
    EXPECT_EQ(savedHiScore, 300);
}

TEST_F(Storage, FailedWriteKeepsTheOldRecordAndRetriesEveryFewSeconds) {
    put("settings", record(500));
    loadHiScore();
    ASSERT_EQ(savedHiScore, 500);

    // The disk is full: the old record stays whole.
    {
        FullDisk full;
        hiScore = 900;
        saveHiScore(false);
        EXPECT_EQ(savedHiScore, 500);
        headlessSetTime(15000);
        saveHiScore(true);
        EXPECT_EQ(savedHiScore, 500);
    }
    EXPECT_EQ(get("settings"), record(500));
    EXPECT_EQ(leftovers(), 0);

    // Retried no sooner than five seconds after the failure, even when forced.
    headlessSetTime(19999);
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 500);
    headlessSetTime(20000);
    saveHiScore(false);
    EXPECT_EQ(savedHiScore, 900);
    EXPECT_EQ(readBack(), 900);

    // The settings file is a directory: left alone, the record is not taken as saved, and the
    // trouble is told once however often it is retried.
    fs::remove(path("settings"));
    fs::create_directories(path("settings/blocker"));
    hiScore = 950;
    testing::internal::CaptureStderr();
    saveHiScore(true);
    headlessSetTime(26000);
    saveHiScore(true);
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("cannot save the high score in " + dir), std::string::npos) << told;
    EXPECT_EQ(savedHiScore, 900);
    EXPECT_EQ(leftovers(), 0);
    EXPECT_TRUE(fs::is_directory(path("settings/blocker")));

    // The save before the game ends tries at once, even within the retry time.
    fs::remove_all(path("settings"));
    headlessSetTime(26001);
    saveHiScoreBeforeExit();
    EXPECT_EQ(savedHiScore, 950);
    EXPECT_EQ(readBack(), 950);
}

TEST_F(Storage, ASettingsFileThatCannotBeReadIsLeftAloneAndTheRecordGoesToTheUsersFolder) {
    struct Case {
        const char* what;
        void (*plant)(const std::string& path);
    } cases[] = {
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
        {"a directory", [](const std::string& p) { fs::create_directory(p); }},
        {"a dangling symlink", [](const std::string& p) { fs::create_symlink("/nonexistent/x", p); }},
        {"no permission",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << std::string(8, 'x');
             chmod(p.c_str(), 0);
         }},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "no permission" && geteuid() == 0) continue;  // root reads it
        fs::remove_all(path("settings"));
        fs::remove_all(dir + "/xdg");
        c.plant(path("settings"));
        putText("hiscore.txt", "999\n");
        fs::file_status before = fs::symlink_status(path("settings"));

        testing::internal::CaptureStderr();
        loadHiScore();  // returns at once, a FIFO included
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(hiScore, 0) << c.what;  // no carry-over from hiscore.txt
        EXPECT_NE(told.find("cannot read " + path("settings")), std::string::npos) << c.what << told;
        EXPECT_NE(told.find(dir + "/xdg/fangorama"), std::string::npos) << c.what << told;

        hiScore = 1234;
        saveHiScore(true);
        EXPECT_EQ(savedHiScore, 1234) << c.what;
        EXPECT_EQ(fs::symlink_status(path("settings")).type(), before.type()) << c.what;
        std::ifstream in(userSettings, std::ios::binary);
        EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), record(1234)) << c.what;

        // The next start finds the record there again.
        testing::internal::CaptureStderr();
        loadHiScore();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(hiScore, 1234) << c.what;
        chmod(path("settings").c_str(), 0600);
    }
}

TEST_F(Storage, OddFilesAreReadSafely) {
    // Only the first few KiB of hiscore.txt are read: a number after a huge run of blanks is
    // never reached.
    putText("hiscore.txt", std::string(1 << 20, ' ') + "77\n");
    loadHiScore();
    EXPECT_EQ(hiScore, 0);

    // A FIFO as hiscore.txt does not block the start.
    fs::remove(path("hiscore.txt"));
    mkfifo(path("hiscore.txt").c_str(), 0600);
    loadHiScore();
    EXPECT_EQ(hiScore, 0);

    // A valid record followed by 4 GiB (a sparse file) is not an 8-byte file.
    put("settings", record(4321));
    fs::resize_file(path("settings"), (uint64_t(1) << 32) + 8);
    loadHiScore();
    EXPECT_EQ(hiScore, 0);
}

TEST_F(Storage, SavesNeverFollowAPlantedLinkNorLowerAHigherRecord) {
    // A link planted under the old fixed temporary name (or any other) is never written through.
    putText("victim", "keep me");
    fs::create_symlink(path("victim"), path("settings.tmp"));
    fs::create_symlink(path("victim"), path("settings.tmp.XXXXXX"));
    hiScore = 300;
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 300);
    EXPECT_EQ(get("victim"), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_EQ(readBack(), 300);

    // Another copy of the game saved 5000 meanwhile: this copy's 400 does not replace it.
    put("settings", record(5000));
    hiScore = 400;
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 400);
    EXPECT_EQ(get("settings"), record(5000));

    // Temporary files of a copy killed mid-save are cleared by the next save.
    putText(".settings-abc123", "half");
    hiScore = 6000;
    saveHiScore(true);
    EXPECT_EQ(readBack(), 6000);
    EXPECT_EQ(leftovers(), 0);
}

// Another process holds the folder lock (a second copy mid-save, a backup tool) until told to
// let go.
struct LockHolder {
    pid_t pid = -1;
    int release = -1;  // closed by the parent: the child lets go and exits
    explicit LockHolder(const std::string& dir) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(go[1]);
            close(ready[0]);
            alarm(120);  // never outlives a stuck test
            int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            while (read(go[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        release = go[1];
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c != 'y') pid = -1;
        close(ready[0]);
    }
    void letGo() {
        if (release >= 0) close(release);
        release = -1;
        if (pid > 0) waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~LockHolder() { letGo(); }
};

TEST_F(Storage, AHeldFolderLockNeverHoldsUpAFrameAndTheRecordIsSavedOnceItIsFree) {
    appDirOverride = dir;
    ASSERT_TRUE(startUp(Backend::Headless, 3)) << platformError();
    headlessSetDrawing(false);
    int now = milliSecs();
    auto pass = [&] { return timedPass(now); };
    headlessKey(KeyEnter, true);
    headlessKey(KeyEnter, false);
    pass();
    ASSERT_EQ(titleScreen, 0);

    LockHolder holder(dir);
    ASSERT_GT(holder.pid, 0);
    // Ten seconds of game time, a new record every pass, forced saves (a death) among them.
    double longest = 0;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 600; i++) {
        hiScore = 1000 + i;
        if (i == 300) dying = 1;
        longest = std::max(longest, pass());
    }
    std::string told = testing::internal::GetCapturedStderr();
    dying = 0;
    EXPECT_FALSE(exists("settings"));
    EXPECT_EQ(told, "") << "a busy folder is no failure to report";
    std::printf("longest pass while another process holds the folder: %.2f ms\n", longest);
    // A pass is far below a frame of 16.7 ms here; the bound only allows for a loaded machine.
    EXPECT_LT(longest, 100.0);

    holder.letGo();
    for (int i = 0; i < 30; i++) pass();
    EXPECT_EQ(savedHiScore, 1599);
    EXPECT_EQ(get("settings"), record(1599));
    appDirOverride.clear();
    headlessSetDrawing(true);
}

// M and F11 pressed while another process holds the folder: no pass waits for it, and once it
// lets go the options file holds the last choices, saved before the game ends.
TEST_F(Storage, OptionsChangedWhileTheFolderIsHeldAreSavedWithoutAStall) {
    appDirOverride = dir;
    ASSERT_TRUE(startUp(Backend::Headless, 3)) << platformError();
    headlessSetDrawing(false);
    int now = milliSecs();
    auto pass = [&] { return timedPass(now); };
    auto press = [](int key) {
        headlessKey(key, true);
        headlessKey(key, false);
    };
    pass();
    LockHolder holder(dir);
    ASSERT_GT(holder.pid, 0);
    auto text = [this](const std::string& name) {
        Bytes bytes = get(name);
        return std::string(bytes.begin(), bytes.end());
    };
    double longest = 0;  // the passes but the mode switch's own (which reopens the display)
    press(KeyM);
    longest = std::max(longest, pass());
    for (int i = 0; i < 30; i++) longest = std::max(longest, pass());
    press(KeyF11);
    const double switchPass = pass();
    for (int i = 0; i < 30; i++) longest = std::max(longest, pass());
    EXPECT_FALSE(exists("options"));
    std::printf("options changed while the folder is held: longest pass %.2f ms, the switch's %.2f ms\n", longest,
                switchPass);
    // Far below a frame here (a wait for the lock took 500 ms); the bound allows for a loaded machine.
    EXPECT_LT(longest, 250.0);

    holder.letGo();
    for (int i = 0; i < 30; i++) pass();
    EXPECT_EQ(text("options"), "fullscreen=1\r\nmute=1\r\n");
    // The last choice before the end is kept too, even while the folder is held again.
    press(KeyM);
    LockHolder again(dir);
    pass();
    std::thread letGo([&again] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        again.letGo();
    });
    quitSequence();
    letGo.join();
    EXPECT_EQ(text("options"), "fullscreen=1\r\nmute=0\r\n");
    appDirOverride.clear();
    headlessSetDrawing(true);
}

TEST_F(Storage, TheLastSaveBeforeTheGameEndsWaitsForABusyFolder) {
    hiScore = 700;
    {
        LockHolder holder(dir);
        ASSERT_GT(holder.pid, 0);
        saveHiScore(true);
        EXPECT_EQ(savedHiScore, 0);
    }
    saveHiScoreBeforeExit();
    EXPECT_EQ(readBack(), 700);
}

TEST_F(Storage, EveryFailedSaveSaysWhy) {
    struct Case {
        const char* what;
        FileFault fault;
        int error;
    } cases[] = {
        {"a full disk while writing", FileFault::Write, ENOSPC},
        {"an I/O error on the file's sync", FileFault::Sync, EIO},
        {"an I/O error on the folder's sync", FileFault::FolderSync, EIO},
    };
    put("settings", record(500));
    loadHiScore();
    int time = 10000;
    for (const Case& c : cases) {
        hiScore = savedHiScore + 100;
        int before = savedHiScore;
        time += 10000;
        headlessSetTime(time);
        injectFileFault(c.fault, c.error);
        testing::internal::CaptureStderr();
        saveHiScore(true);
        std::string told = testing::internal::GetCapturedStderr();
        injectFileFault(FileFault::None, 0);
        EXPECT_EQ(savedHiScore, before) << c.what << ": a failure never counts as saved";
        EXPECT_NE(told.find("cannot save the high score in " + dir + ": "), std::string::npos) << c.what << told;
        EXPECT_NE(told.find(std::strerror(c.error)), std::string::npos) << c.what << told;
        EXPECT_EQ(leftovers(), 0) << c.what;
        if (c.fault != FileFault::FolderSync) {
            EXPECT_EQ(get("settings"), record(before)) << c.what;
        }

        // Retried later, it succeeds.
        time += 10000;
        headlessSetTime(time);
        saveHiScore(true);
        EXPECT_EQ(savedHiScore, hiScore) << c.what;
    }
}

TEST_F(Storage, TheFoldersMadeForTheRecordAreSyncedAndAFailureThereSaysWhy) {
    std::string nested = dir + "/data/deeper/fangorama";
    setAppDir(nested);
    hiScore = 42;
    injectFileFault(FileFault::FolderSync, EIO);
    testing::internal::CaptureStderr();
    saveHiScore(true);
    std::string told = testing::internal::GetCapturedStderr();
    injectFileFault(FileFault::None, 0);
    EXPECT_EQ(savedHiScore, 0);
    EXPECT_NE(told.find(std::strerror(EIO)), std::string::npos) << told;

    headlessSetTime(20000);
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 42);
    EXPECT_TRUE(fs::exists(nested + "/settings"));
}

// A new folder whose entry in its parent fails to reach the disk is made all the same: the saves
// into it say so and fail until a sync of the parent succeeds, rather than count as saved.
TEST_F(Storage, AFailedSyncOfANewFoldersParentIsReportedAndTriedAgain) {
    std::string parent = dir + "/data";
    std::string nested = parent + "/fangorama";
    setAppDir(nested);
    hiScore = 42;
    injectFileFault(FileFault::FolderSync, EIO, parent);
    int time = 10000;
    for (int attempt = 0; attempt < 2; attempt++) {
        headlessSetTime(time += 10000);
        testing::internal::CaptureStderr();
        saveHiScore(true);
        std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(savedHiScore, 0) << "attempt " << attempt;
        EXPECT_NE(told.find(std::strerror(EIO)), std::string::npos) << "attempt " << attempt << ": " << told;
    }
    EXPECT_TRUE(fs::is_directory(nested));

    injectFileFault(FileFault::None, 0);
    headlessSetTime(time += 10000);
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 42);
}

// One temporary of each kind a killed copy may leave (the record, the options, the two
// reports) is gone after the next start; the files themselves are kept.
TEST_F(Storage, EveryKindOfStaleTemporaryIsClearedAtStart) {
    const char* const kinds[] = {".settings-x1", ".options-x2", ".audio_debug.txt-x3", ".resources_debug.txt-x4"};
    for (const char* name : kinds) putText(name, "half");
    putText("options", "mute=1\n");
    put("settings", record(77));
    loadHiScore();
    EXPECT_EQ(hiScore, 77);
    for (const char* name : kinds) EXPECT_FALSE(fs::exists(path(name))) << name;
    EXPECT_TRUE(fs::exists(path("options")));
}

TEST_F(Storage, StaleTemporariesAreClearedInBatches) {
    const int stale = 1000;
    for (int i = 0; i < stale; i++) putText(".settings-stale" + std::to_string(i), "half");
    int time = 10000;
    hiScore = 1;
    saveHiScore(true);
    EXPECT_EQ(savedHiScore, 1);
    EXPECT_GT(leftovers(), 0) << "one save clears a batch, not all of them";
    EXPECT_LT(leftovers(), stale);
    for (int i = 0; i < stale && leftovers() > 0; i++) {
        hiScore++;
        headlessSetTime(time += 1000);
        saveHiScore(false);
    }
    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(readBack(), hiScore);
}

}  // namespace

// A record another copy stored (another browser tab) raises the shown and the saved record,
// never lowers either, and says whether this copy's own file must be replaced by the stored one.
TEST_F(Storage, ARecordStoredElsewhereIsTakenNeverLowered) {
    struct Case {
        const char* what;
        int fileHolds;  // -1: no settings file here
        int hi, saved, stored;
        int hiAfter, savedAfter;
        bool replaceFile;
    };
    const Case cases[] = {
        {"higher elsewhere, shown and saved at once", 34, 114, 34, 1992, 1992, 1992, true},
        {"lower elsewhere, this run's record stays to be saved", 34, 2500, 34, 1992, 2500, 1992, true},
        {"the same record", 1992, 1992, 1992, 1992, 1992, 1992, false},
        {"older elsewhere", 500, 500, 500, 120, 500, 500, false},
        {"no file here yet", -1, 0, 0, 70, 70, 70, true},
    };
    loadHiScore();  // the record kept in this test's folder
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path("settings"));
        if (c.fileHolds >= 0) put("settings", record(c.fileHolds));
        hiScore = c.hi;
        savedHiScore = c.saved;
        EXPECT_EQ(takeStoredHiScore(c.stored), c.replaceFile);
        EXPECT_EQ(hiScore, c.hiAfter);
        EXPECT_EQ(savedHiScore, c.savedAfter);
        if (c.fileHolds >= 0) {
            EXPECT_EQ(get("settings"), record(c.fileHolds));  // the caller replaces it
        }
    }
}
