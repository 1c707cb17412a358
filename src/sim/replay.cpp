#include "sim/replay.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr uint32_t fnvStart = 2166136261u;

uint32_t fnv1a(uint32_t h, const char* data, size_t size) {
    for (size_t i = 0; i < size; i++) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 16777619u;
    }
    return h;
}

// Reads a whole decimal int: an optional '-' and 1 to 10 digits, nothing else, in range.
bool parseInt(const std::string& token, int& value) {
    size_t digits = token.size() - (!token.empty() && token[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 10) return false;
    if (token.find_first_not_of("0123456789", token.size() - digits) != std::string::npos) return false;
    long long v = std::strtoll(token.c_str(), nullptr, 10);
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') i++;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') j++;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// A replay being read line by line, from a string or from a file in pieces.
struct ReplayReading {
    Replay replay;
    int lineNo = 0;
    bool sawSeed = false, sawStart = false, ended = false;
    uint32_t sum = fnvStart;  // FNV-1a of every byte before the end line
    std::string error;

    bool fail(const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        replay = Replay{};
        return false;
    }
};

// The most a line may hold before the reader gives up on it: the header line is short.
size_t lineLimit(int lineNo) { return lineNo <= 1 ? 64 : maxReplayLine; }

// One whole line, without its '\n'. False (with the reason) when the file is refused.
bool readLine(ReplayReading& r, const std::string& raw) {
    r.lineNo++;
    if (r.ended) return r.fail("text after the end line");
    if (raw.size() > lineLimit(r.lineNo))
        return r.fail(r.lineNo == 1 ? "not a replay file" : "line too long for a replay (damaged file?)");
    if (raw.find('\0') != std::string::npos) return r.fail("a NUL byte (not a replay file)");
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = splitWords(line);
    Replay& replay = r.replay;
    if (r.lineNo == 1) {
        if (w.size() != 2 || w[0] != "FANGORAMA-REPLAY") return r.fail("not a replay file");
        int version = 0;
        if (!parseInt(w[1], version)) return r.fail("unreadable version");
        if (version != replayVersion) {
            return r.fail("replay version " + w[1] + " is not supported (this build reads version " +
                          std::to_string(replayVersion) + ")");
        }
    } else if (w.empty()) {
        return r.fail("empty line");
    } else if (w[0] == "seed" && w.size() == 2 && !r.sawSeed) {
        if (!parseInt(w[1], replay.seed)) return r.fail("bad seed");
        r.sawSeed = true;
    } else if (w[0] == "start" && w.size() == 2 && !r.sawStart) {
        if (!parseInt(w[1], replay.start)) return r.fail("bad start time");
        r.sawStart = true;
    } else if ((w[0] == "f" || w[0] == "end") && !r.sawSeed) {
        return r.fail("no seed line before the frames");
    } else if ((w[0] == "f" || w[0] == "end") && !r.sawStart) {
        return r.fail("no start line before the frames");
    } else if (w[0] == "f" && w.size() >= 2) {
        ReplayFrame frame;
        if (!parseInt(w[1], frame.time)) return r.fail("bad frame time");
        for (size_t i = 2; i < w.size(); i++) {
            const std::string& t = w[i];
            if (t == "close") {
                frame.events.push_back({-1, true});
                continue;
            }
            char sign = t.back();
            int key = 0;
            if ((sign != '+' && sign != '-') || !parseInt(t.substr(0, t.size() - 1), key) || key < 0 || key > 255) {
                return r.fail("bad key event '" + t.substr(0, 40) + "'");
            }
            frame.events.push_back({key, sign == '+'});
        }
        replay.frames.push_back(std::move(frame));
    } else if (w[0] == "end" && w.size() == 3) {
        int count = 0;
        if (!parseInt(w[1], count) || count != static_cast<int>(replay.frames.size())) {
            return r.fail("frame count does not match (damaged or truncated file)");
        }
        const std::string& sum = w[2];
        if (sum.size() > 10 || sum.find_first_not_of("0123456789") != std::string::npos ||
            std::strtoull(sum.c_str(), nullptr, 10) != r.sum) {
            return r.fail("checksum does not match (the file is damaged)");
        }
        r.ended = true;
        return true;
    } else {
        return r.fail("unexpected line '" + line.substr(0, 40) + "'");
    }
    r.sum = fnv1a(r.sum, raw.data(), raw.size());
    r.sum = fnv1a(r.sum, "\n", 1);
    return true;
}

// After the last byte: false unless the end line was read. partial: bytes after the last '\n'.
bool finish(ReplayReading& r, bool partial) {
    r.lineNo++;
    if (r.ended) return partial ? r.fail("text after the end line") : true;
    if (partial) return r.fail("the file ends in the middle of a line (truncated?)");
    if (r.lineNo == 1) return r.fail("empty file, not a replay");
    return r.fail("no end line (truncated file?)");
}

}  // namespace

std::string formatReplay(const Replay& replay) {
    std::string out = "FANGORAMA-REPLAY " + std::to_string(replayVersion) + "\n";
    out += "seed " + std::to_string(replay.seed) + "\n";
    out += "start " + std::to_string(replay.start) + "\n";
    for (const ReplayFrame& f : replay.frames) {
        out += "f " + std::to_string(f.time);
        for (const ReplayEvent& e : f.events) {
            if (e.key < 0) {
                out += " close";
            } else {
                out += " " + std::to_string(e.key) + (e.down ? "+" : "-");
            }
        }
        out += "\n";
    }
    uint32_t sum = fnv1a(fnvStart, out.data(), out.size());
    out += "end " + std::to_string(replay.frames.size()) + " " + std::to_string(sum) + "\n";
    return out;
}

bool parseReplay(const std::string& text, Replay& replay, std::string& error) {
    ReplayReading r;
    size_t pos = 0;
    bool ok = true;
    while (ok && pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) break;
        ok = readLine(r, text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    if (ok) ok = finish(r, pos < text.size());
    replay = ok ? std::move(r.replay) : Replay{};
    error = ok ? std::string() : r.error;
    return ok;
}

bool saveReplay(const std::string& path, const Replay& replay, std::string& error) {
    std::string text = formatReplay(replay);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

bool loadReplay(const std::string& path, Replay& replay, std::string& error) {
    replay = Replay{};
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + " is a directory, not a replay file";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Read in pieces and hand over each whole line; a line is never kept beyond its limit, so
    // a damaged or foreign file costs no more memory than a real replay of its length.
    ReplayReading r;
    std::string line;
    char buf[65536];
    size_t n = 0;
    bool ok = true;
    while (ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        for (size_t i = 0; ok && i < n;) {
            const char* nl = static_cast<const char*>(std::memchr(buf + i, '\n', n - i));
            size_t end = nl ? static_cast<size_t>(nl - buf) : n;
            line.append(buf + i, std::min(end - i, lineLimit(r.lineNo + 1) + 1 - line.size()));
            if (line.size() > lineLimit(r.lineNo + 1)) {
                ok = readLine(r, line);  // refuses the over-long line
            } else if (nl) {
                ok = readLine(r, line);
                line.clear();
            }
            i = end + 1;
        }
    }
    bool readError = std::ferror(f) != 0;
    int readErrno = errno;
    std::fclose(f);
    if (ok && readError) {
        error = "cannot read " + path + ": " + std::strerror(readErrno);
        return false;
    }
    if (ok) ok = finish(r, !line.empty());
    if (!ok) {
        error = path + ": " + r.error;
        return false;
    }
    replay = std::move(r.replay);
    return true;
}
