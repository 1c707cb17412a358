#pragma once
// The daily run: one seed per UTC day, the same for every player, computed the same way by the
// game (offline too) and by the leaderboard server. The published formula:
//   seed = year * 10000 + month * 100 + day      (2026-12-18 -> 20261218)

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
};

// The UTC calendar date of a Unix time in seconds (negative times count back from 1970).
CivilDate utcDateOf(long long unixSeconds);

int dailySeed(const CivilDate& date);

// "YYYY-MM-DD"
bool parseIsoDate(const char* text, CivilDate& date);
void formatIsoDate(const CivilDate& date, char out[11]);
