/*
 * Reads, checks and writes the day's best score in the two-line file dir/daily. loadDailyBest
 * reads the text with readDaily, parses it with parseDailyBest, and gives 0 for a missing, damaged
 * or other day's file. saveDailyBest formats the new value and hands it to writeFileSafely. Its
 * check step re-reads the file under the folder lock, so a higher best of the same day written
 * meanwhile by another copy is kept.
 */
#include "storage/daily_best.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "storage/safe_write.h"

namespace {

constexpr size_t dailyMaxBytes = 256;  // the file holds two short lines
constexpr int dailyLockWaitMs = 2000;  // another copy saving at the same moment
const char* const dailyName = "daily";

std::string dailyPath(const std::string& dir) { return dir + "/" + dailyName; }

bool sameDay(const CivilDate& a, const CivilDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The file's text, or false when it is missing or unreadable (why empty when missing).
bool readDaily(const std::string& dir, std::string& text, std::string& why) {
    // A null stream means one of two things. A missing file leaves why empty, so no damage is
    // reported. A file that exists but cannot be opened takes the platform's error.
    Stream* stream = readFile(dailyPath(dir));
    if (!stream) {
        if (pathExists(dailyPath(dir))) why = fileError();
        return false;
    }
    // A file over 256 bytes is not read at all: text stays empty and the size becomes the reason.
    if (streamSize(stream) > static_cast<int64_t>(dailyMaxBytes)) {
        why = "larger than " + std::to_string(dailyMaxBytes) + " bytes";
    } else {
        while (!streamEof(stream)) text += readLine(stream, dailyMaxBytes) + "\n";
    }
    closeStream(stream);
    return why.empty();
}

}  // namespace

std::string formatDailyBest(const DailyBest& daily) {
    char date[11];
    formatIsoDate(daily.date, date);
    return std::string("date=") + date + "\nbest=" + std::to_string(daily.best) + "\n";
}

// Builds into a local copy and assigns daily only once both keys are found, so on any failure the
// caller's value is untouched. A repeated key takes its last good value.
bool parseDailyBest(const std::string& text, DailyBest& daily, std::string& why) {
    DailyBest parsed;
    bool haveDate = false, haveBest = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        size_t equals = line.find('=');
        std::string key = line.substr(0, equals), value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "date") {
            haveDate = parseIsoDate(value.c_str(), parsed.date);
            if (!haveDate) {
                why = "a bad date '" + value + "'";
                return false;
            }
        } else if (key == "best") {
            char* end = nullptr;
            long best = std::strtol(value.c_str(), &end, 10);
            // strtol stops at the first non-digit, so a nonzero *end means trailing text. A sign
            // is refused outright, and values above the int range are refused before the cast. For
            // example, 'best=12x' and 'best=-3' both fail.
            if (value.empty() || *end || value[0] == '-' || value[0] == '+' || best > 2147483647L) {
                why = "a bad best '" + value + "'";
                return false;
            }
            parsed.best = static_cast<int>(best);
            haveBest = true;
        }
        // Other keys are left for a later version.
    }
    if (!haveDate || !haveBest) {
        why = haveDate ? "no best" : "no date";
        return false;
    }
    daily = parsed;
    return true;
}

int loadDailyBest(const std::string& dir, const CivilDate& today) {
    if (dir.empty()) return 0;
    std::string text, why;
    DailyBest daily;
    // why stays empty only for a missing file, so the stderr line is printed only for a file that
    // exists but cannot be read or parsed.
    if (!readDaily(dir, text, why) || !parseDailyBest(text, daily, why)) {
        if (!why.empty())
            std::fprintf(stderr, "fangorama: %s is damaged (%s); today's best starts again\n", dailyPath(dir).c_str(),
                         why.c_str());
        return 0;
    }
    // A best kept for yesterday gives 0 today: only a same-day value counts.
    return sameDay(daily.date, today) ? daily.best : 0;
}

bool saveDailyBest(const std::string& dir, const DailyBest& daily) {
    if (dir.empty()) {
        std::fprintf(stderr, "fangorama: no folder to keep today's best in\n");
        return false;
    }
    SafeWrite request;
    request.dir = dir;
    request.name = dailyName;
    request.prefix = ".daily-";
    request.lockWait = dailyLockWaitMs;
    const std::string text = formatDailyBest(daily);
    // Splits the text on newlines for writeLine. It relies on the text ending in a newline, which
    // formatDailyBest always gives.
    request.write = [&text](Stream* stream) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            writeLine(stream, text.substr(start, end - start));
            start = end + 1;
        }
    };
    // Under the folder lock: a higher best of the same day saved meanwhile stays.
    request.check = [&dir, &daily](std::string&) {
        std::string kept, why;
        DailyBest old;
        if (readDaily(dir, kept, why) && parseDailyBest(kept, old, why) && sameDay(old.date, daily.date) &&
            old.best >= daily.best)
            return Replace::KeepOld;
        return Replace::Yes;
    };
    std::string why;
    if (writeFileSafely(request, why) == Written::Yes) return true;
    std::fprintf(stderr, "fangorama: cannot save today's best in %s: %s\n", dir.c_str(), why.c_str());
    return false;
}
