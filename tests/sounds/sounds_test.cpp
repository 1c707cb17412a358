// The 26 embedded sound files: their format, their level, quiet ends for the one-shot sounds,
// seamless joins for the looping ones and the length of the music tracks. The samples are read
// straight from the embedded store (WAV by its RIFF chunks, Ogg Vorbis through vorbisfile), so
// the checks see exactly what the game loads.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// Effect: a one-shot sound; Loop: loops until stopped; Music: the title's tune, played once;
// Track: a level tune, which loops on the music channel. Music and tracks run 30 to 90 s.
enum class Role { Effect, Loop, Music, Track };

struct SoundCase {
    const char* name;
    int rate;
    Role role;
};

const SoundCase soundCases[] = {
    {"salto.wav", 22050, Role::Effect},      {"mortenemici.wav", 22050, Role::Effect},
    {"esplosione.wav", 22050, Role::Effect}, {"rock.wav", 22050, Role::Effect},
    {"spalt.wav", 22050, Role::Effect},      {"taradead.wav", 22050, Role::Effect},
    {"taraok.wav", 22050, Role::Effect},     {"base.wav", 22050, Role::Effect},
    {"suonocacca.wav", 22050, Role::Effect}, {"ufo.ogg", 22050, Role::Loop},
    {"ovnix.wav", 22050, Role::Loop},        {"morteplayer.wav", 22050, Role::Effect},
    {"fire.wav", 22050, Role::Effect},       {"nofango.wav", 22050, Role::Effect},
    {"spacedead.wav", 22050, Role::Effect},  {"intro.ogg", 22050, Role::Music},
    {"musica.ogg", 22050, Role::Track},      {"saints.ogg", 22050, Role::Track},
    {"popeye.ogg", 22050, Role::Track},      {"pacland.ogg", 22050, Role::Track},
    {"bonus.wav", 22050, Role::Effect},      {"corre.wav", 22050, Role::Effect},
    {"mario.wav", 44100, Role::Effect},      {"super.ogg", 22050, Role::Loop},
    {"shotgun.wav", 22050, Role::Effect},    {"rocket.wav", 22050, Role::Effect},
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

// -1 dBFS on the 16-bit scale.
const double peakLimit = 32768.0 * std::pow(10.0, -1.0 / 20.0);
// A one-shot sound must begin and end this close to silence (-40 dBFS), or it clicks.
const int edgeLimit = 328;

struct Decoded {
    bool ok = false;
    std::string error;
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

Decoded readWav(const EmbeddedFile& file) {
    Decoded out;
    const unsigned char* d = file.data;
    size_t size = static_cast<size_t>(file.length);
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        out.error = "not a RIFF/WAVE file";
        return out;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= size;) {
        uint32_t chunk = le32(d + at + 4);
        const unsigned char* body = d + at + 8;
        if (chunk > size - at - 8) {
            out.error = "chunk runs past the end";
            return out;
        }
        if (std::memcmp(d + at, "fmt ", 4) == 0 && chunk >= 16) {
            if (le16(body) != 1 || le16(body + 14) != 16) {
                out.error = "not 16-bit PCM";
                return out;
            }
            out.channels = le16(body + 2);
            out.rate = static_cast<int>(le32(body + 4));
            haveFormat = true;
        } else if (std::memcmp(d + at, "data", 4) == 0 && haveFormat) {
            out.samples.resize(chunk / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(le16(body + 2 * i));
            }
            out.ok = true;
            return out;
        }
        at += 8 + chunk + (chunk & 1);
    }
    out.error = "no fmt and data chunks";
    return out;
}

struct MemoryReader {
    const unsigned char* data;
    size_t size;
    size_t at;
};

size_t memRead(void* dst, size_t size, size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    size_t n = std::min(size * count, r->size - r->at);
    std::memcpy(dst, r->data + r->at, n);
    r->at += n;
    return size ? n / size : 0;
}

int memSeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                            : static_cast<ogg_int64_t>(r->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(r->size)) {
        return -1;
    }
    r->at = static_cast<size_t>(to);
    return 0;
}

long memTell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->at); }

Decoded readOgg(const EmbeddedFile& file) {
    Decoded out;
    const unsigned char* d = file.data;
    size_t size = static_cast<size_t>(file.length);
    // The first page carries the identification header alone: "OggS", 27 header bytes, the
    // segment table, then packet type 1, "vorbis", version, channels, rate.
    if (size < 28 || std::memcmp(d, "OggS", 4) != 0) {
        out.error = "not an Ogg stream";
        return out;
    }
    size_t packet = 27 + d[26];
    if (size < packet + 16 || d[packet] != 1 || std::memcmp(d + packet + 1, "vorbis", 6) != 0) {
        out.error = "no Vorbis identification header";
        return out;
    }
    out.channels = d[packet + 11];
    out.rate = static_cast<int>(le32(d + packet + 12));

    MemoryReader reader{d, size, 0};
    ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&reader, &vorbis, nullptr, 0, callbacks) != 0) {
        out.error = "vorbisfile cannot open it";
        return out;
    }
    char buffer[8192];
    int link = 0;
    for (;;) {
        long got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &link);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            ov_clear(&vorbis);
            out.error = "damaged Vorbis data";
            return out;
        }
        size_t old = out.samples.size();
        out.samples.resize(old + static_cast<size_t>(got) / 2);
        std::memcpy(out.samples.data() + old, buffer, static_cast<size_t>(got));
    }
    ov_clear(&vorbis);
    out.ok = true;
    return out;
}

class SoundFile : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, FormatLevelAndEnds) {
    const SoundCase& c = GetParam();
    const EmbeddedFile* file = embeddedFind(c.name);
    ASSERT_NE(file, nullptr) << c.name << " is not embedded";
    bool isOgg = std::string(c.name).ends_with(".ogg");
    Decoded s = isOgg ? readOgg(*file) : readWav(*file);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.rate, c.rate);
    ASSERT_GT(s.samples.size(), 100u);

    int peak = 0;
    double stepSum = 0.0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(s.samples[i])));
        if (i > 0) {
            stepSum += std::abs(s.samples[i] - s.samples[i - 1]);
        }
    }
    EXPECT_LE(peak, peakLimit) << "peak above -1 dBFS";
    // The saucer hums sit well under the music on purpose; this only catches a broken, near
    // silent file.
    EXPECT_GT(peak, peakLimit / 32) << "far too quiet: under -31 dBFS";

    int first = s.samples.front();
    int last = s.samples.back();
    if (c.role == Role::Loop || c.role == Role::Track) {
        // The jump from the last sample back to the first is one more neighbour step.
        double typicalStep = stepSum / static_cast<double>(s.samples.size() - 1);
        EXPECT_LE(std::abs(last - first), 3.0 * typicalStep + 2.0)
            << "loop seam jumps from " << last << " to " << first;
    } else {
        EXPECT_LE(std::abs(first), edgeLimit) << "starts with a click";
        EXPECT_LE(std::abs(last), edgeLimit) << "ends with a click";
    }
    if (c.role == Role::Music || c.role == Role::Track) {
        double seconds = static_cast<double>(s.samples.size()) / c.rate;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 90.0);
    }
}

std::string caseName(const ::testing::TestParamInfo<SoundCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (ch == '.') {
            ch = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Embedded, SoundFile, ::testing::ValuesIn(soundCases), caseName);

}  // namespace
