// fangorama-mixlimit: runs the game's master limiter over a mix kept in a file, in the pieces the
// audio device asks for, so the sound check (tools/assetgen/audio/mix_check.py) measures the very
// chain the game plays through.
//
//     fangorama-mixlimit IN OUT GAINS
//
// IN holds 16-bit mono samples at 22050 Hz (native byte order), the channels mixed at the
// headroom volume as SDL2_mixer mixes them; OUT gets the limited samples, GAINS the limiter's
// gain on each of them (32-bit floats, 1 = none).
#include <cstdio>
#include <vector>

#include "platform/audio/limiter.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fangorama-mixlimit IN OUT GAINS (16-bit mono samples at 22050 Hz)\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    std::FILE* out = std::fopen(argv[2], "wb");
    std::FILE* gains = std::fopen(argv[3], "wb");
    if (in == nullptr || out == nullptr || gains == nullptr) {
        std::fprintf(stderr, "fangorama-mixlimit: cannot open %s\n",
                     in == nullptr    ? argv[1]
                     : out == nullptr ? argv[2]
                                      : argv[3]);
        return 2;
    }
    constexpr int piece = 512;  // the device's buffer in the game
    Limiter limiter = makeLimiter(22050, 128.0f / mixHeadroomVolume);
    std::vector<int16_t> samples(piece);
    std::vector<float> gain(piece);
    size_t got;
    bool ok = true;
    while ((got = std::fread(samples.data(), sizeof(int16_t), piece, in)) > 0) {
        limitSamples(limiter, samples.data(), samples.data(), static_cast<int>(got), gain.data());
        ok = ok && std::fwrite(samples.data(), sizeof(int16_t), got, out) == got;
        ok = ok && std::fwrite(gain.data(), sizeof(float), got, gains) == got;
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    ok = (std::fclose(out) == 0) && ok;
    ok = (std::fclose(gains) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "fangorama-mixlimit: reading or writing the samples failed\n");
        return 1;
    }
    return 0;
}
