// The track: ground profile, spawn slot positions and the scrolling camera.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "audio/audio.h"
#include "base/maths.h"
#include "platform/platform.h"
#include "run/run.h"

namespace {

// floor for the level number without a library call (this runs for every particle and piece
// of debris each step); the library handles what an int cannot hold.
float floorLevel(float f) {
    if (!(std::fabs(f) < 2.0e9f)) return std::floor(f);
    float t = static_cast<float>(static_cast<int>(f));
    return t > f ? t - 1.0f : t;
}

// The profile without ripple: 612 on the flat, a cosine ramp up to the 482 plateau and down.
float profileBase(float x) {
    float u = x - floorLevel(x * (1.0f / levelLength)) * static_cast<float>(levelLength);
    if (u >= 4900.0f && u < 5700.0f) {
        float a = (u - 4900.0f) * 0.225f;
        return static_cast<float>(612.0 - (1.0 - maths::cos(a * degToRad)) * 65.0);
    }
    if (u >= 5700.0f && u < 6200.0f) return 482.0f;
    if (u >= 6200.0f && u < 7100.0f) {
        float a = (u - 6200.0f) * 0.2f;
        return static_cast<float>(612.0 - (1.0 + maths::cos(a * degToRad)) * 65.0);
    }
    return 612.0f;
}

float computeGroundY(float x) {
    float c = profileBase(x);
    // The ripple follows the absolute x, so it does not repeat with the levels.
    float a1 = 0.7f * x;
    float a2 = 0.24333334f * x + 35.0f;
    double r1 = a1 * degToRad, r2 = a2 * degToRad;
    // The C library's sines are many times faster than the game's own. Their answer is kept when
    // the sum, give or take far more than any library's error (2^-40 of each sine, an argument
    // reduction as poor as x87's, a few roundings of the sum), rounds to one float: then the
    // game's own sines give that float too. Otherwise (rarely) they decide.
    if (std::fabs(r1) < 0x1p29 && std::fabs(r2) < 0x1p29) {
        double y = c + 2.5 * std::sin(r1) + 1.5 * std::sin(r2);
        double margin = 4.0 * 0x1p-40 + (std::fabs(r1) + std::fabs(r2)) * 0x1p-58 + std::fabs(y) * 0x1p-50;
        float low = static_cast<float>(y - margin), high = static_cast<float>(y + margin);
        if (low == high) return low;
    }
    return static_cast<float>(c + 2.5 * maths::sin(r1) + 1.5 * maths::sin(r2));
}

// Recent answers of groundY by the exact bits of x. Much of the track stands still (rocks and
// monsters at rest, falling poops) and asks for the same x step after step; the answer for the
// same x is always the same, so the sines need not be worked out again.
struct GroundMemo {
    std::uint32_t bits;
    float y;
    bool set;
};
constexpr int groundMemoBits = 10;
GroundMemo groundMemo[1 << groundMemoBits];

}  // namespace

float groundY(float x) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    GroundMemo& m = groundMemo[(bits * 2654435761u) >> (32 - groundMemoBits)];
    if (m.set && m.bits == bits) return m.y;
    float y = computeGroundY(x);
    m = {bits, y, true};
    return y;
}

float dipOffset(float x) { return profileBase(x) - 612.0f; }

bool atOrBelowGround(float x, float y) {
    // The ripple moves the ground at most 4 px from the profile (2.5 + 1.5), and c - 4 and
    // c + 4 are exact floats, so outside that band the answer needs no sines. Nothing of the
    // ground lies above the plateau's 482 - 4.
    if (y < 477.0f) return false;
    float c = profileBase(x);
    if (y < c - 4.0f) return false;
    if (y > c + 4.0f) return true;
    return y >= computeGroundY(x);  // particles seldom ask twice: kept out of the memo
}

int hashA(int a, int b) { return ((((a % 10007) * 7919 + b * 3571 + 7919) % 32749) * 251 + 13849) % 32749; }

int hashB(int a, int b) {
    int m = a % 997;
    return ((m + 1) * (b * 37 + m * 79 + 192) + b * 103) % 32749;
}

float spawnSlotX(int i) {
    int k = i % slotsPerLevel;
    int base = (i / slotsPerLevel) * levelLength + k * 265 + 1050;
    // The first four levels share one jitter pattern; later levels get their own.
    int jitter = i < 200 ? hashB(k, 1) % 101 : hashA(i, 1) % 151;
    return static_cast<float>(base + jitter);
}

void scrollStep(const StepInput& in) {
    float d = std::max(cameraX - static_cast<float>((level - 1) * levelLength), 0.0f) * 0.005f;
    float base = baseRunSpeed + std::min(d, 135.0f);

    bool left = in.left;
    bool right = in.right;
    float newX = playerX;
    if (left) {
        speedFactor = std::max(speedFactor - stepDt, 0.5f);
        newX = playerX - 4.4333334f;
    } else {
        speedFactor = std::min(speedFactor + stepDt, 1.0f);
        if (right) newX = playerX + 4.4333334f;
    }
    playerX = std::max(std::min(newX, 612.0f), 128.0f);

    runSpeed = base * speedFactor;
    if (playerX < 612.0f) {
        cameraX += runSpeed * stepDt;
        return;
    }

    // Pushing at the right limit: the run speeds up, with the running sound on the ground.
    runSpeed *= 1.3915f;
    if (speedFactor >= 0.999f && !left && std::fabs(playerY - groundY(cameraX + playerX)) <= 2.0f && playerVY == 0.0f) {
        if (clockReached(in.now, runSoundTime)) {
            playSound(correSound);
            runSoundTime = clockAdd(in.now, 500);
        }
    }
    cameraX += runSpeed * stepDt;

    if (right && !left) {
        runDistance += runSpeed * stepDt;
        while (runDistance >= 30.0f) {
            runDistance -= 30.0f;
            score += 1;
            checkExtraLives();
        }
    }
}
