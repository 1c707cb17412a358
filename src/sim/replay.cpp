#include "sim/replay.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t fnv1a(const char* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; i++) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 16777619u;
    }
    return h;
}

// Reads a whole decimal int from the token; false unless the token is exactly a number in range.
bool parseInt(const std::string& token, int& value) {
    if (token.empty() || token.size() > 12) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(token.c_str(), &end, 10);
    if (errno || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    if (!(token[0] == '-' || (token[0] >= '0' && token[0] <= '9'))) return false;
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
    uint32_t sum = fnv1a(out.data(), out.size());
    out += "end " + std::to_string(replay.frames.size()) + " " + std::to_string(sum) + "\n";
    return out;
}

bool parseReplay(const std::string& text, Replay& replay, std::string& error) {
    replay = Replay{};
    size_t pos = 0;
    int lineNo = 0;
    bool sawSeed = false, sawStart = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        replay = Replay{};
        return false;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            lineNo++;
            return fail("the file ends in the middle of a line (truncated?)");
        }
        std::string line = text.substr(pos, nl - pos);
        size_t lineStart = pos;
        pos = nl + 1;
        lineNo++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = splitWords(line);
        if (lineNo == 1) {
            if (w.size() != 2 || w[0] != "FANGORAMA-REPLAY") return fail("not a replay file");
            int version = 0;
            if (!parseInt(w[1], version)) return fail("unreadable version");
            if (version != replayVersion) {
                return fail("replay version " + w[1] + " is not supported (this build reads version " +
                            std::to_string(replayVersion) + ")");
            }
            continue;
        }
        if (w.empty()) return fail("empty line");
        if (w[0] == "seed" && w.size() == 2 && !sawSeed) {
            if (!parseInt(w[1], replay.seed)) return fail("bad seed");
            sawSeed = true;
        } else if (w[0] == "start" && w.size() == 2 && !sawStart) {
            if (!parseInt(w[1], replay.start)) return fail("bad start time");
            sawStart = true;
        } else if (w[0] == "f" && w.size() >= 2 && sawSeed && sawStart) {
            ReplayFrame frame;
            if (!parseInt(w[1], frame.time)) return fail("bad frame time");
            for (size_t i = 2; i < w.size(); i++) {
                const std::string& t = w[i];
                if (t == "close") {
                    frame.events.push_back({-1, true});
                    continue;
                }
                char sign = t.empty() ? 0 : t.back();
                int key = 0;
                if ((sign != '+' && sign != '-') || !parseInt(t.substr(0, t.size() - 1), key) || key < 0 ||
                    key > 255) {
                    return fail("bad key event '" + t + "'");
                }
                frame.events.push_back({key, sign == '+'});
            }
            replay.frames.push_back(std::move(frame));
        } else if (w[0] == "end" && w.size() == 3) {
            int count = 0;
            if (!parseInt(w[1], count) || count != static_cast<int>(replay.frames.size())) {
                return fail("frame count does not match (damaged or truncated file)");
            }
            const std::string& sum = w[2];
            uint32_t expect = fnv1a(text.data(), lineStart);
            if (sum.size() > 10 || sum.find_first_not_of("0123456789") != std::string::npos ||
                std::strtoull(sum.c_str(), nullptr, 10) != expect) {
                return fail("checksum does not match (the file is damaged)");
            }
            if (pos != text.size()) {
                lineNo++;
                return fail("text after the end line");
            }
            error.clear();
            return true;
        } else {
            return fail("unexpected line '" + line.substr(0, 40) + "'");
        }
    }
    lineNo++;
    return fail("no end line (truncated file?)");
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
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        if (text.size() > (256u << 20)) {
            std::fclose(f);
            error = path + " is too large to be a replay";
            return false;
        }
    }
    std::fclose(f);
    if (!parseReplay(text, replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
