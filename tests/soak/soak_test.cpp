// Long automated runs: the planning player plus random key noise plays several seeds headless,
// and every frame the run state must stay sound; the player reaches the late levels by itself
// (the noise never skips a level). FANGORAMA_SOAK_SECONDS sets the game time per seed (default
// 600 s; the long run on demand uses 3600 or more).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "soak_support.h"

TEST(Soak, AutomatedPlayerWithKeyNoise) {
    const int seconds = envSeconds("FANGORAMA_SOAK_SECONDS", 600);
    const int seeds[] = {1, 7, 20261215};
    double total = 0;
    auto started = std::chrono::steady_clock::now();
    for (int seed : seeds) {
        ScratchDir dir("soak");
        SoakReport report =
            soakRun(seed, seconds, /*keyNoise=*/20, /*drawEvery=*/120, dir.path, nullptr, AutoplayStyle::Planner);
        EXPECT_TRUE(report.ok) << "seed " << seed << ", frame " << report.frames << ": " << report.failure;
        EXPECT_GE(report.gameSeconds, seconds - 1) << "seed " << seed;
        total += report.gameSeconds;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf(
            "soak seed %d: %.0f s of game time, %d frames, %d games, %d lives lost, best level %d, best score %d, "
            "peak memory %ld MB\n",
            seed, report.gameSeconds, report.frames, report.games, report.livesLost, report.bestLevel, report.bestScore,
            usage.ru_maxrss / 1024);
        std::printf("soak seed %d met: %s\n", seed, kindNames(report.kindsMet).c_str());
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak total: %.0f s of game time in %.1f s of wall time\n", total, wall);
}

TEST(Soak, AutomatedPlayerGetsPastTheFirstBase) {
    ScratchDir dir("soak");
    SoakReport report = soakRun(3, 300, /*keyNoise=*/0, /*drawEvery=*/0, dir.path);
    ASSERT_TRUE(report.ok) << report.failure;
    EXPECT_GE(report.bestLevel, 2) << "the automated player should reach the first base in five minutes";
}
