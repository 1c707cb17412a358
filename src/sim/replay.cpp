/*
 * Reads and writes the replay text format: a header, one line per frame, then an end line with the
 * frame count and an FNV-1a checksum of every byte before it. Writing goes either all at once
 * through formatReplay and saveReplay, or line by line through a ReplayWriter that keeps a running
 * sum and count; both end in closeDurably. Reading sends every line through readLine, which
 * enforces the order seed, start, frames, end and updates the checksum held in a ReplayReading.
 * parseReplay feeds readLine from a string, while openReplay and then nextReplayFrame feed it from
 * a file through fetchLine's bounded buffer. closeReplay releases the stream and the reading
 * state.
 */
#include "sim/replay.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

namespace {

// The starting value of every checksum here; readers and both writers must share it, or end lines
// never match.
constexpr uint32_t fnvStart = 2166136261u;

// Folds bytes into a running hash h, so hashing line by line gives the same result as hashing all
// the bytes at once; readLine and writeCounted rely on this.
uint32_t fnv1a(uint32_t h, const char* data, size_t size) {
    for (size_t i = 0; i < size; i++) {
        // The cast stops bytes above 127 from sign-extending where char is signed.
        h ^= static_cast<unsigned char>(data[i]);
        h *= 16777619u;
    }
    return h;
}

// Reads a whole decimal int: an optional '-' and 1 to 10 digits, nothing else, in range.
bool parseInt(const std::string& token, int& value) {
    // Counts the characters after an optional leading '-': "-42" gives 2, and "-" alone gives 0,
    // which is refused.
    size_t digits = token.size() - (!token.empty() && token[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 10) return false;
    // Only digits may follow the sign, so "+5", " 5" and "5x" fail here even though strtoll would
    // take or stop on them.
    if (token.find_first_not_of("0123456789", token.size() - digits) != std::string::npos) return false;
    long long v = std::strtoll(token.c_str(), nullptr, 10);
    // Ten digits can exceed int (9999999999), so the range is checked on the 64-bit value before
    // narrowing.
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// Splits on spaces only and drops runs of them; tabs stay inside words.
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

// A replay being read line by line, from a string or from a file in pieces. The header goes to
// replay; each frame line to frame, with gotFrame set.
struct ReplayReading {
    // Emptied by fail, so a refused file leaves no half-read header behind.
    Replay replay;
    ReplayFrame frame;
    // Cleared at the start of each readLine, so it describes only the line just read.
    bool gotFrame = false;
    int frameCount = 0;
    int lineNo = 0;
    bool sawSeed = false, sawStart = false, ended = false;
    uint32_t sum = fnvStart;  // FNV-1a of every byte before the end line
    std::string error;

    // Prefixes the reason with the current line number and always returns false, so callers can
    // write return r.fail(...).
    bool fail(const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        replay = Replay{};
        return false;
    }
};

namespace {

// The most a line may hold before the reader gives up on it: the header line is short.
size_t lineLimit(int lineNo) { return lineNo <= 1 ? 64 : maxReplayLine; }

// One whole line, without its '\n'. False (with the reason) when the file is refused.
bool readLine(ReplayReading& r, const std::string& raw) {
    r.lineNo++;
    r.gotFrame = false;
    // Once the end line has been accepted, any further line is refused.
    if (r.ended) return r.fail("text after the end line");
    if (raw.size() > lineLimit(r.lineNo))
        return r.fail(r.lineNo == 1 ? "not a replay file" : "line too long for a replay (damaged file?)");
    if (raw.find('\0') != std::string::npos) return r.fail("a NUL byte (not a replay file)");
    std::string line = raw;
    // A trailing '\r' from CRLF files is dropped for parsing, but the checksum below still hashes
    // raw, '\r' included.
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
            // splitWords yields no empty tokens, so back() is defined; "12+" is key 12 pressed and
            // "12-" key 12 released.
            char sign = t.back();
            int key = 0;
            // Keys must be 0 to 255; "-3+" parses as -3 and is refused by key < 0.
            if ((sign != '+' && sign != '-') || !parseInt(t.substr(0, t.size() - 1), key) || key < 0 || key > 255) {
                return r.fail("bad key event '" + t.substr(0, 40) + "'");
            }
            frame.events.push_back({key, sign == '+'});
        }
        r.frame = std::move(frame);
        r.gotFrame = true;
        r.frameCount++;
    } else if (w[0] == "end" && w.size() == 3) {
        int count = 0;
        // The stated count must equal the frame lines read: "end 3 ..." after two frames fails.
        if (!parseInt(w[1], count) || count != r.frameCount) {
            return r.fail("frame count does not match (damaged or truncated file)");
        }
        const std::string& sum = w[2];
        // Ten digits at most; a value above 32 bits can never equal r.sum.
        if (sum.size() > 10 || sum.find_first_not_of("0123456789") != std::string::npos ||
            std::strtoull(sum.c_str(), nullptr, 10) != r.sum) {
            return r.fail("checksum does not match (the file is damaged)");
        }
        // Returns before the checksum update, so the end line is not part of its own sum.
        r.ended = true;
        return true;
    } else {
        return r.fail("unexpected line '" + line.substr(0, 40) + "'");
    }
    // Each accepted line, header included, is hashed as its raw bytes plus '\n', the same bytes
    // the writers produced.
    r.sum = fnv1a(r.sum, raw.data(), raw.size());
    r.sum = fnv1a(r.sum, "\n", 1);
    return true;
}

// After the last byte: false unless the end line was read. partial: bytes after the last '\n'.
bool finish(ReplayReading& r, bool partial) {
    // Counts the missing line, so lineNo 1 here means no line was read at all.
    r.lineNo++;
    // Bytes after the end line with no final newline are refused, just like a whole extra line.
    if (r.ended) return partial ? r.fail("text after the end line") : true;
    if (partial) return r.fail("the file ends in the middle of a line (truncated?)");
    if (r.lineNo == 1) return r.fail("empty file, not a replay");
    return r.fail("no end line (truncated file?)");
}

}  // namespace

namespace {

// The first three lines, exactly the bytes both writers hash.
std::string headerLines(int seed, int start) {
    return "FANGORAMA-REPLAY " + std::to_string(replayVersion) + "\nseed " + std::to_string(seed) + "\nstart " +
           std::to_string(start) + "\n";
}

std::string frameLine(const ReplayFrame& f) {
    std::string out = "f " + std::to_string(f.time);
    for (const ReplayEvent& e : f.events) {
        // A negative key is the close button, written as the word close.
        if (e.key < 0) {
            out += " close";
        } else {
            out += " " + std::to_string(e.key) + (e.down ? "+" : "-");
        }
    }
    return out + "\n";
}

// Takes the checksum of everything written before it.
std::string endLine(size_t frames, uint32_t sum) {
    return "end " + std::to_string(frames) + " " + std::to_string(sum) + "\n";
}

}  // namespace

std::string formatReplay(const Replay& replay) {
    std::string out = headerLines(replay.seed, replay.start);
    for (const ReplayFrame& f : replay.frames) out += frameLine(f);
    // One hash over the header and the frames; because fnv1a chains, this equals the
    // ReplayWriter's line-by-line sum for the same frames.
    return out + endLine(replay.frames.size(), fnv1a(fnvStart, out.data(), out.size()));
}

namespace {

// Parent folder of path: "a/b" gives "a", "/b" gives "/", "b" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Closes a replay's temporary, renaming it over its name once its bytes are on the disk, then
// syncs the folder, as the record is saved: a power cut never leaves a replay half there.
bool closeDurably(Stream* stream, const std::string& path, std::string& error) {
    syncStream(stream);  // a failure marks the stream: the close then leaves the old file alone
    bool ok = closeStream(stream);
    // The folder is synced only after a successful close, so the rename is on disk; a failed close
    // skips it.
    if (ok && !syncFolder(folderOf(path))) {
        error = "cannot write " + path + ": the folder could not be synced: " + fileError();
        return false;
    }
    if (!ok) error = "cannot write " + path + ": " + fileError();
    return ok;
}

}  // namespace

std::vector<std::string> keepCrashedRecordings(const std::string& path) {
    constexpr size_t batch = 16;  // a folder full of them is cleared over several starts
    const size_t slash = path.find_last_of('/');
    const std::string dir = folderOf(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> kept;
    // At most batch entries of dir named ".NAME-" followed by anything, the temporaries left
    // behind by writers of path.
    for (const std::string& left : listFolder(dir, "." + name + "-", batch)) {
        const std::string from = dir + "/" + left;
        // Only regular files are moved; folders, links and devices with a matching name are
        // skipped.
        if (pathKind(from) != PathKind::Regular) continue;
        if (renameFile(from, path + ".partial")) kept.push_back(from);
    }
    return kept;
}

bool openReplayWriter(ReplayWriter& writer, const std::string& path, std::string& error) {
    // Reset first, so the frame count, flush counters and stream of an earlier recording do not
    // carry over.
    writer = ReplayWriter{};
    writer.path = path;
    writer.sum = fnvStart;
    writer.stream = replaceFile(path);
    if (!writer.stream) {
        error = "cannot write " + path + ": " + fileError();
        return false;
    }
    return true;
}

namespace {

// Hashes exactly the bytes passed to the stream, so the end line's sum matches the file.
void writeCounted(ReplayWriter& writer, const std::string& text) {
    writer.sum = fnv1a(writer.sum, text.data(), text.size());
    writeBytes(writer.stream, text.data(), text.size());
}

}  // namespace

void writeReplayHeader(ReplayWriter& writer, int seed, int start) {
    // Does nothing when the writer never opened, or was closed or abandoned.
    if (writer.stream) writeCounted(writer, headerLines(seed, start));
}

void writeReplayFrame(ReplayWriter& writer, const ReplayFrame& frame) {
    if (!writer.stream) return;
    writeCounted(writer, frameLine(frame));
    // Counts frames for the end line; the header is not counted.
    writer.frames++;
    // Twice a second by passes or by the clock (slow frames, a clock standing still in a pause).
    constexpr int flushFrames = 30;
    constexpr int64_t flushMs = 500;
    // Taken in 64 bits, so the gap between two int clock readings cannot overflow.
    const int64_t since = static_cast<int64_t>(frame.time) - writer.flushedTime;
    // A negative gap, from a clock that went back or wrapped, also flushes and resets the
    // reference; with flushedTime 1000, a frame at 1520 flushes by time even after only 20 frames.
    if (++writer.unflushedFrames >= flushFrames || since >= flushMs || since < 0) {
        flushStream(writer.stream);  // a failure stays on the stream: the close reports it
        writer.unflushedFrames = 0;
        writer.flushedTime = frame.time;
    }
}

// Clearing stream makes later writes do nothing and makes the close report not open.
void abandonReplayWriter(ReplayWriter& writer) {
    abandonStream(writer.stream);
    writer.stream = nullptr;
}

bool closeReplayWriter(ReplayWriter& writer, std::string& error) {
    if (!writer.stream) {
        error = "cannot write " + writer.path + ": not open";
        return false;
    }
    // Uses the running count and sum; the end line itself is written but not hashed.
    std::string end = endLine(static_cast<size_t>(writer.frames), writer.sum);
    writeBytes(writer.stream, end.data(), end.size());
    Stream* stream = writer.stream;
    // Cleared before closing, so a second close reports not open instead of closing the stream
    // again.
    writer.stream = nullptr;
    return closeDurably(stream, writer.path, error);
}

bool parseReplay(const std::string& text, Replay& replay, std::string& error) {
    ReplayReading r;
    size_t pos = 0;
    bool ok = true;
    // Only lines ended by '\n' reach readLine; the loop stops at the first refusal.
    while (ok && pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) break;
        ok = readLine(r, text.substr(pos, nl - pos));
        // Each frame is moved out at once, because the next frame line overwrites r.frame.
        if (ok && r.gotFrame) r.replay.frames.push_back(std::move(r.frame));
        pos = nl + 1;
    }
    // Bytes left after the last '\n' count as partial: text ending "end 2 123" with no newline is
    // refused.
    if (ok) ok = finish(r, pos < text.size());
    // On failure the caller's replay is emptied, never left half-filled.
    replay = ok ? std::move(r.replay) : Replay{};
    error = ok ? std::string() : r.error;
    return ok;
}

bool saveReplay(const std::string& path, const Replay& replay, std::string& error) {
    std::string text = formatReplay(replay);
    Stream* out = replaceFile(path);
    if (!out) {
        error = "cannot write " + path + ": " + fileError();
        return false;
    }
    writeBytes(out, text.data(), text.size());
    return closeDurably(out, path, error);
}

namespace {

// What fetchLine hands back: a line, the file's end, or a read error.
enum class Fetched { Line, Eof, Failed };

// The next whole line of the file, without its '\n'. A line longer than its limit is handed
// over cut just past the limit (readLine refuses it); Eof with partial set when the file ends
// in the middle of a line.
Fetched fetchLine(ReplayReader& reader, std::string& line, bool& partial) {
    constexpr size_t chunk = 65536;
    // The limit for the line about to be read, since lineNo counts the lines already read.
    size_t limit = lineLimit(reader.reading->lineNo + 1);
    for (;;) {
        size_t nl = reader.buffer.find('\n', reader.used);
        size_t waiting = (nl == std::string::npos ? reader.buffer.size() : nl) - reader.used;
        // A line over its limit is cut at limit+1 bytes, enough for readLine to refuse it, so
        // memory stays bounded even when no '\n' has arrived yet.
        if (waiting > limit) {
            line = reader.buffer.substr(reader.used, limit + 1);
            return Fetched::Line;
        }
        if (nl != std::string::npos) {
            line = reader.buffer.substr(reader.used, nl - reader.used);
            reader.used = nl + 1;
            return Fetched::Line;
        }
        if (reader.atEnd) {
            partial = reader.used < reader.buffer.size();
            return Fetched::Eof;
        }
        // Consumed bytes are dropped before reading more, so the buffer holds at most the unread
        // part plus one chunk.
        reader.buffer.erase(0, reader.used);
        reader.used = 0;
        size_t had = reader.buffer.size();
        reader.buffer.resize(had + chunk);
        size_t got = readBytes(reader.stream, reader.buffer.data() + had, chunk);
        reader.buffer.resize(had + got);
        if (streamReadFailed(reader.stream)) return Fetched::Failed;
        // A read of zero bytes marks the end; the next round then hands over the rest or reports
        // Eof.
        if (got == 0) reader.atEnd = true;
    }
}

}  // namespace

bool openReplay(const std::string& path, ReplayReader& reader, int& seed, int& start, std::string& error) {
    // Releases any earlier file and reading state first.
    closeReplay(reader);
    reader.path = path;
    switch (pathKind(path)) {
    case PathKind::Folder: error = path + " is a directory, not a replay file"; return false;
    case PathKind::Other:
        error = path + " is not a regular file (a FIFO or a device?), not a replay file";
        return false;
    default: break;
    }
    reader.stream = readFile(path);
    if (!reader.stream) {
        error = "cannot open " + path + ": " + fileError();
        return false;
    }
    // Owned by the reader; closeReplay deletes it.
    reader.reading = new ReplayReading;
    ReplayReading& r = *reader.reading;
    // Reads lines until both header values are seen; a frame or end line before them fails inside
    // readLine.
    while (!r.sawSeed || !r.sawStart) {
        std::string line;
        bool partial = false;
        Fetched got = fetchLine(reader, line, partial);
        // A read error gives false here too, but it is reported separately below with the system's
        // error.
        bool ok = got == Fetched::Line ? readLine(r, line) : got == Fetched::Eof ? finish(r, partial) : false;
        if (got == Fetched::Failed) {
            error = "cannot read " + path + ": " + fileError();
            closeReplay(reader);
            return false;
        }
        if (!ok || r.gotFrame) {
            if (ok) r.fail("no seed or start line before the frames");
            error = path + ": " + r.error;
            closeReplay(reader);
            return false;
        }
    }
    // Only the header values are returned; the frames are left for nextReplayFrame.
    seed = r.replay.seed;
    start = r.replay.start;
    return true;
}

ReplayStep nextReplayFrame(ReplayReader& reader, ReplayFrame& frame, std::string& error) {
    if (!reader.reading) {
        error = "no replay open";
        return ReplayStep::Failed;
    }
    ReplayReading& r = *reader.reading;
    for (;;) {
        std::string line;
        bool partial = false;
        Fetched got = fetchLine(reader, line, partial);
        if (got == Fetched::Failed) {
            error = "cannot read " + reader.path + ": " + fileError();
            return ReplayStep::Failed;
        }
        // With acceptCut, a file with no end line stops after its last whole frame, and the
        // checksum is never compared.
        if (got == Fetched::Eof && !r.ended && reader.acceptCut) {
            reader.cut = true;  // a line cut in its middle is dropped with the missing end
            return ReplayStep::End;
        }
        // At Eof this calls finish, which succeeds only after the end line.
        bool ok = got == Fetched::Line ? readLine(r, line) : finish(r, partial);
        if (!ok) {
            error = reader.path + ": " + r.error;
            return ReplayStep::Failed;
        }
        if (got == Fetched::Eof) return ReplayStep::End;
        // Header lines and the end line produce no frame, so the loop reads on; after the end
        // line, the following Eof returns End.
        if (r.gotFrame) {
            frame = std::move(r.frame);
            return ReplayStep::Frame;
        }
    }
}

void closeReplay(ReplayReader& reader) {
    if (reader.stream) closeStream(reader.stream);
    delete reader.reading;
    // Resets every field, so the same reader can be passed to openReplay again.
    reader = ReplayReader{};
}

bool loadReplay(const std::string& path, Replay& replay, std::string& error) {
    replay = Replay{};
    ReplayReader reader;
    Replay read;
    // Frames are gathered in a local, so replay stays empty unless the whole file reads and its
    // end line checks.
    if (!openReplay(path, reader, read.seed, read.start, error)) return false;
    ReplayFrame frame;
    ReplayStep step;
    while ((step = nextReplayFrame(reader, frame, error)) == ReplayStep::Frame) read.frames.push_back(std::move(frame));
    closeReplay(reader);
    if (step == ReplayStep::Failed) return false;
    replay = std::move(read);
    return true;
}
